/*
 * Puts four value controls and a default button into one section. Each control's moved signal is
 * passed on as a signal of this panel. initParams hands each control its camera entry, and
 * enablePanel activates just those that report support.
 */
#include "zecolorpanel.h"

#include "zebutton.h"
#include "zemaploader.h"
#include "zevaluecontrol.h"

#include <QVBoxLayout>

ZeColorPanel::ZeColorPanel(QWidget* parent) : ZePanel(parent)
{
    initPanel(ZeMapLoader::instance().value("id_color"));
}

void ZeColorPanel::initConent()
{
    const ZeMapLoader& s = ZeMapLoader::instance();
    auto* block = new QVBoxLayout;
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(0);
    m_hue = new ZeValueControl(this, s.value("id_color_hue"), block);
    m_saturation = new ZeValueControl(this, s.value("id_color_sat"), block);
    m_bright = new ZeValueControl(this, s.value("id_color_bright"), block);
    m_contrast = new ZeValueControl(this, s.value("id_color_contrast"), block);
    connect(m_hue, &ZeValueControl::moved, this, &ZeColorPanel::hueValueChanged);
    connect(m_saturation, &ZeValueControl::moved, this, &ZeColorPanel::saturationValueChanged);
    connect(m_bright, &ZeValueControl::moved, this, &ZeColorPanel::brightValueChanged);
    connect(m_contrast, &ZeValueControl::moved, this, &ZeColorPanel::contrastValueChanged);
    m_defBtn = panelButton(s.value("id_def"), QString());

    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(m_spacing);
    layout->addLayout(block);
    layout->addWidget(m_defBtn);
}

void ZeColorPanel::initParams(const CamParams& params)
{
    m_hue->setRecord(params[CAM_PARAM_HUE]);
    m_saturation->setRecord(params[CAM_PARAM_SATURATION]);
    m_bright->setRecord(params[CAM_PARAM_BRIGHTNESS]);
    m_contrast->setRecord(params[CAM_PARAM_CONTRAST]);
    // initParams may run more than once; without this flag each run would add a connection, and
    // one click would apply the defaults several times.
    if (!m_defWired) {
        connect(m_defBtn, &ZeButton::clicked, this, &ZeColorPanel::onDefBtnClicked);
        m_defWired = true;
    }
}

void ZeColorPanel::enablePanel(const bool& enable)
{
    for (ZeValueControl* v : {m_hue, m_saturation, m_bright, m_contrast})
        v->setActive(enable && v->supported());
    // The button follows enable alone; onDefBtnClicked checks the support of each control.
    m_defBtn->enableBtn(enable);
}

void ZeColorPanel::onDefBtnClicked()
{
    // Unsupported controls are left alone, so with only hue unsupported a click applies three
    // defaults.
    for (ZeValueControl* v : {m_hue, m_saturation, m_bright, m_contrast}) {
        if (v->supported())
            v->apply(v->defaultValue());
    }
}
