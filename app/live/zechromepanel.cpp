/*
 * Builds a two-button colour or grey choice, fills it from the camera parameters and reports the
 * user's changes as chromeModeChanged. initParams must run before enablePanel can turn the buttons
 * on, because it sets m_supported.
 */
#include "zechromepanel.h"

#include "zemaploader.h"

#include <QRadioButton>
#include <QVBoxLayout>

ZeChromePanel::ZeChromePanel(QWidget* parent) : ZePanel(parent)
{
    initPanel(ZeMapLoader::instance().value("id_chrome"));
}

void ZeChromePanel::initConent()
{
    const ZeMapLoader& s = ZeMapLoader::instance();
    // Siblings under the content area, so the two exclude each other.
    m_colorBtn = panelRadioButton(s.value("id_chrome_color"));
    m_grayBtn = panelRadioButton(s.value("id_chrome_gray"));
    m_colorBtn->setEnabled(false);
    m_grayBtn->setEnabled(false);

    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(m_spacing);
    layout->addWidget(m_colorBtn);
    layout->addWidget(m_grayBtn);
}

void ZeChromePanel::initParams(const CamParams& params)
{
    const CamParamEntry& chrome = params[CAM_PARAM_CHROME];
    m_supported = chrome.supported;
    if (!m_supported)
        return;
    // Zero selects m_colorBtn and any other value m_grayBtn. setChecked does not emit clicked, so
    // loading the parameters never sends a mode back.
    m_current = chrome.value != 0 ? m_grayBtn : m_colorBtn;
    m_current->setChecked(true);
    if (!m_wired) {
        connect(m_colorBtn, &QRadioButton::clicked, this, &ZeChromePanel::onRadioBtnClicked);
        connect(m_grayBtn, &QRadioButton::clicked, this, &ZeChromePanel::onRadioBtnClicked);
        m_wired = true;
    }
}

void ZeChromePanel::enablePanel(const bool& enable)
{
    m_colorBtn->setEnabled(enable && m_supported);
    m_grayBtn->setEnabled(enable && m_supported);
}

void ZeChromePanel::onRadioBtnClicked()
{
    // Both buttons share this slot, so sender() tells them apart. Clicking the button already
    // chosen still emits clicked and is dropped here.
    auto* button = qobject_cast<QRadioButton*>(sender());
    if (!button || button == m_current)
        return;
    m_current = button;
    emit chromeModeChanged(button == m_colorBtn ? 0 : 1);
}
