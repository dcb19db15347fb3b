#include "zemiscpanel.h"

#include "zebutton.h"
#include "zemaploader.h"
#include "zevaluecontrol.h"

#include <QVBoxLayout>

ZeMiscPanel::ZeMiscPanel(QWidget* parent) : ZePanel(parent)
{
    initPanel(ZeMapLoader::instance().value("id_misc"));
}

void ZeMiscPanel::initConent()
{
    const ZeMapLoader& s = ZeMapLoader::instance();
    auto* block = new QVBoxLayout;
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(0);
    m_sharp = new ZeValueControl(this, s.value("id_misc_sharp"), block);
    m_denoise = new ZeValueControl(this, s.value("id_misc_denoise"), block);
    connect(m_sharp, &ZeValueControl::moved, this, &ZeMiscPanel::sharpnessValueChanged);
    connect(m_denoise, &ZeValueControl::moved, this, &ZeMiscPanel::denoiseValueChanged);
    m_defBtn = panelButton(s.value("id_def"), QString());

    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(m_spacing);
    layout->addLayout(block);
    layout->addWidget(m_defBtn);
}

void ZeMiscPanel::initParams(const CamParams& params)
{
    m_sharp->setRecord(params[CAM_PARAM_SHARPNESS]);
    m_denoise->setRecord(params[CAM_PARAM_DENOISE]);
    if (!m_defWired) {
        connect(m_defBtn, &ZeButton::clicked, this, &ZeMiscPanel::onDefBtnClicked);
        m_defWired = true;
    }
}

void ZeMiscPanel::enablePanel(const bool& enable)
{
    for (ZeValueControl* v : {m_sharp, m_denoise})
        v->setActive(enable && v->supported());
    m_defBtn->enableBtn(enable);
}

void ZeMiscPanel::onDefBtnClicked()
{
    for (ZeValueControl* v : {m_sharp, m_denoise}) {
        if (v->supported())
            v->apply(v->defaultValue());
    }
}
