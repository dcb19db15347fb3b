#include "zeflippanel.h"

#include "zemaploader.h"

#include <QCheckBox>
#include <QVBoxLayout>

ZeFlipPanel::ZeFlipPanel(QWidget* parent) : ZePanel(parent)
{
    initPanel(ZeMapLoader::instance().value("id_flip"));
}

void ZeFlipPanel::initConent()
{
    const ZeMapLoader& s = ZeMapLoader::instance();
    m_vFlipCkb = panelCheckBox(s.value("id_flip_ver"));
    m_hFlipCkb = panelCheckBox(s.value("id_flip_hor"));
    m_vFlipCkb->setEnabled(false);
    m_hFlipCkb->setEnabled(false);

    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(m_spacing);
    layout->addWidget(m_hFlipCkb);
    layout->addWidget(m_vFlipCkb);
}

void ZeFlipPanel::initParams(const CamParams& params)
{
    m_vSupported = params[CAM_PARAM_VFLIP].supported;
    m_hSupported = params[CAM_PARAM_HFLIP].supported;
    // The state is set before the first wiring, so a new camera's stored
    // flip reaches it only when the box was already wired.
    if (m_vSupported) {
        m_vFlipCkb->setChecked(params[CAM_PARAM_VFLIP].value != 0);
        if (!m_vWired) {
            connect(m_vFlipCkb, &QCheckBox::toggled, this, &ZeFlipPanel::onVFlipCkbToggled);
            m_vWired = true;
        }
    }
    if (m_hSupported) {
        m_hFlipCkb->setChecked(params[CAM_PARAM_HFLIP].value != 0);
        if (!m_hWired) {
            connect(m_hFlipCkb, &QCheckBox::toggled, this, &ZeFlipPanel::onHFlipCkbToggled);
            m_hWired = true;
        }
    }
}

void ZeFlipPanel::enablePanel(const bool& enable)
{
    m_vFlipCkb->setEnabled(enable && m_vSupported);
    m_hFlipCkb->setEnabled(enable && m_hSupported);
}

void ZeFlipPanel::onVFlipCkbToggled(bool checked)
{
    emit vFliped(checked);
}

void ZeFlipPanel::onHFlipCkbToggled(bool checked)
{
    emit hFliped(checked);
}
