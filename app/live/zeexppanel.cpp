#include "zeexppanel.h"

#include "zebutton.h"
#include "zemaploader.h"
#include "zepanelwidget.h"
#include "zevaluecontrol.h"

#include <QCheckBox>
#include <QVBoxLayout>

ZeExpPanel::ZeExpPanel(QWidget* parent) : ZePanel(parent)
{
    initPanel(ZeMapLoader::instance().value("id_exp"));
    m_panelWidget = qobject_cast<ZePanelWidget*>(parent);
    m_time->useTimeScale(m_panelWidget);
}

void ZeExpPanel::initConent()
{
    const ZeMapLoader& s = ZeMapLoader::instance();
    m_aeCkb = panelCheckBox(s.value("id_exp_auto"));
    m_llCkb = panelCheckBox(s.value("id_exp_ll"));
    m_llCkb->hide();

    auto* block = new QVBoxLayout;
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(0);
    m_tgt = new ZeValueControl(this, s.value("id_exp_tgt"), block);
    m_time = new ZeValueControl(this, s.value("id_exp_time"), block);
    m_gain = new ZeValueControl(this, s.value("id_exp_gain"), block);
    connect(m_tgt, &ZeValueControl::moved, this, &ZeExpPanel::expTargetValueChanged);
    connect(m_time, &ZeValueControl::moved, this, &ZeExpPanel::expTimeValueChanged);
    connect(m_gain, &ZeValueControl::moved, this, &ZeExpPanel::expGainValueChanged);

    m_defBtn = panelButton(s.value("id_def"), QString());
    m_aeCkb->setEnabled(false);
    m_llCkb->setEnabled(false);

    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(m_spacing);
    layout->addWidget(m_aeCkb);
    layout->addWidget(m_llCkb);
    layout->addLayout(block);
    layout->addWidget(m_defBtn);
}

void ZeExpPanel::setExpTime(long us)
{
    m_time->showReading(us);
}

void ZeExpPanel::setExpGain(long value)
{
    m_gain->showReading(value);
}

void ZeExpPanel::setLLMode(const bool& on)
{
    m_llMode = on;
    m_llCkb->setVisible(on);
    m_tgt->setShown(!on);
}

void ZeExpPanel::enableByAuto(bool page)
{
    const bool a = m_aeCkb->isChecked();
    m_llCkb->setEnabled(page && a && m_llSupported);
    m_tgt->setActive(page && a && m_tgt->supported());
    m_time->setActive(page && !a && m_time->supported());
    m_gain->setActive(page && !a && m_gain->supported());
}

void ZeExpPanel::initParams(const CamParams& params)
{
    m_aeSupported = params[CAM_PARAM_AE].supported;
    m_llSupported = params[CAM_PARAM_LOWLIGHT].supported;

    if (m_aeSupported) {
        m_aeCkb->setChecked(params[CAM_PARAM_AE].value != 0);
        if (!m_aeWired) {
            connect(m_aeCkb, &QCheckBox::clicked, this, &ZeExpPanel::onExpCkbClicked);
            m_aeWired = true;
        }
    }
    if (m_llSupported) {
        m_llCkb->setChecked(params[CAM_PARAM_LOWLIGHT].value == 1);
        if (!m_llWired) {
            connect(m_llCkb, &QCheckBox::clicked, this, &ZeExpPanel::onLLCkbClicked);
            m_llWired = true;
        }
    }
    m_tgt->setRecord(params[CAM_PARAM_EXPTARGET]);
    m_time->setRecord(params[CAM_PARAM_EXPTIME]);
    m_gain->setRecord(params[CAM_PARAM_EXPGAIN]);
    // After the records, so that the enabling sees this camera's flags.
    if (m_aeSupported)
        enableByAuto(true);

    if (!m_defWired) {
        connect(m_defBtn, &ZeButton::clicked, this, &ZeExpPanel::onDefBtnClicked);
        m_defWired = true;
    }
}

void ZeExpPanel::enablePanel(const bool& enable)
{
    m_aeCkb->setEnabled(enable && m_aeSupported);
    enableByAuto(enable);
    m_defBtn->enableBtn(enable);
}

void ZeExpPanel::onExpCkbClicked()
{
    enableByAuto(true);
    emit aeStateChanged(m_aeCkb->isChecked() ? 1 : 0);
}

void ZeExpPanel::onLLCkbClicked()
{
    emit lowLightChanged(2 - (m_llCkb->isChecked() ? 1 : 0));
}

void ZeExpPanel::onDefBtnClicked()
{
    if (m_aeCkb->isChecked()) {
        if (m_tgt->supported())
            m_tgt->apply(m_tgt->defaultValue());
        return;
    }
    if (m_time->supported())
        m_time->apply(m_time->defaultValue());
    if (m_gain->supported())
        m_gain->apply(m_gain->defaultValue());
}
