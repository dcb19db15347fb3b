/*
 * Implements three white-balance sections that turn user actions into the base class's signals and
 * camera readings into quiet updates of the controls. Each works in the same order: initConent
 * builds the controls, initParams feeds them the camera's records and wires the buttons once, and
 * enablePanel switches them on or off. User changes leave through ZeValueControl::moved, connected
 * straight to the base signals, while readings enter through the setWb functions and emit nothing.
 * Where there is an automatic checkbox, its state also decides whether the values can be edited.
 */
#include "zewbpanel.h"
#include "zeglobal.h"

#include "zebutton.h"
#include "zemaploader.h"
#include "zevaluecontrol.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

// The block has no parent yet; it gets one when initConent adds it to the content layout with
// addLayout.
QVBoxLayout* valueBlock()
{
    auto* block = new QVBoxLayout;
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(0);
    return block;
}

// Constructing the layout with content installs it there. A widget takes only one layout, so this
// may run once per panel.
QVBoxLayout* contentBox(QWidget* content, int spacing)
{
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// With automatic white balance on, the camera sets the values itself.
void enableValues(const QList<ZeValueControl*>& values, bool on, bool autoChecked)
{
    // All three conditions must hold: a value the camera lacks stays disabled even with the panel
    // on and automatic off.
    for (ZeValueControl* v : values)
        v->setActive(on && !autoChecked && v->supported());
}

} // namespace

ZeWbPanel::ZeWbPanel(QWidget* parent) : ZePanel(parent) {}

// The base drops each reading; a section overrides only those it has a control for.
void ZeWbPanel::setWbTemp(long) {}
void ZeWbPanel::setWbTint(long) {}
void ZeWbPanel::setWbR(long) {}
void ZeWbPanel::setWbG(long) {}
void ZeWbPanel::setWbB(long) {}

// ---- automatic white balance and temperature ----

ZeAWbPanel::ZeAWbPanel(QWidget* parent) : ZeWbPanel(parent)
{
    initPanel(ZeMapLoader::instance().value("id_wb"));
}

void ZeAWbPanel::initConent()
{
    const ZeMapLoader& s = ZeMapLoader::instance();
    m_awbCkb = panelCheckBox(s.value("id_wb_auto"));
    // Stays disabled until enablePanel finds both the panel on and automatic balance supported.
    m_awbCkb->setEnabled(false);
    QVBoxLayout* block = valueBlock();
    m_temp = new ZeValueControl(this, s.value("id_wb_temp"), block);
    connect(m_temp, &ZeValueControl::moved, this, &ZeWbPanel::wbTempValueChanged);
    m_defBtn = panelButton(s.value("id_def"), QString());

    QVBoxLayout* layout = contentBox(m_content, m_spacing);
    layout->addWidget(m_awbCkb);
    layout->addLayout(block);
    layout->addWidget(m_defBtn);
}

void ZeAWbPanel::setWbTemp(long value)
{
    // showReading rather than apply, which would emit moved and send the camera's own reading back
    // to it as a change.
    m_temp->showReading(value);
}

void ZeAWbPanel::initParams(const CamParams& params)
{
    m_awbSupported = params[CAM_PARAM_AWB].supported;
    // Must come before enableValues, which asks the control whether its value is supported;
    // setRecord is what updates that answer.
    m_temp->setRecord(params[CAM_PARAM_WBTEMP]);
    if (m_awbSupported) {
        // setChecked does not emit clicked, so taking over the camera's state raises no
        // awbStateChanged.
        m_awbCkb->setChecked(params[CAM_PARAM_AWB].value != 0);
        enableValues({m_temp}, true, m_awbCkb->isChecked());
        // initParams may run again with new records. Without the flag each run would add a
        // connection, and after two runs one click would emit awbStateChanged twice.
        if (!m_awbWired) {
            connect(m_awbCkb, &QCheckBox::clicked, this, &ZeAWbPanel::onWbCkbClicked);
            m_awbWired = true;
        }
    }
    if (!m_defWired) {
        connect(m_defBtn, &ZeButton::clicked, this, &ZeAWbPanel::onDefBtnClicked);
        m_defWired = true;
    }
}

void ZeAWbPanel::enablePanel(const bool& enable)
{
    // Uses the support flag and check state left by initParams, so a call made before it keeps the
    // checkbox disabled.
    m_awbCkb->setEnabled(enable && m_awbSupported);
    enableValues({m_temp}, enable, m_awbCkb->isChecked());
    m_defBtn->enableBtn(enable);
}

void ZeAWbPanel::onWbCkbClicked()
{
    // Passing true is enough here: the user can click the checkbox only while it is enabled.
    enableValues({m_temp}, true, m_awbCkb->isChecked());
    emit awbStateChanged(m_awbCkb->isChecked() ? 1 : 0);
}

void ZeAWbPanel::onDefBtnClicked()
{
    // An unsupported record makes setRecord return before it stores a default, so there would be
    // no default of that record to apply.
    if (m_awbCkb->isChecked() || !m_temp->supported())
        return;
    m_temp->apply(m_temp->defaultValue());
}

// ---- automatic white balance and R, G, B ----

ZeRgbWbPanel::ZeRgbWbPanel(QWidget* parent) : ZeWbPanel(parent)
{
    initPanel(ZeMapLoader::instance().value("id_wb"));
}

void ZeRgbWbPanel::initConent()
{
    const ZeMapLoader& s = ZeMapLoader::instance();
    m_awbCkb = panelCheckBox(s.value("id_wb_auto"));
    m_awbCkb->setEnabled(false);
    QVBoxLayout* block = valueBlock();
    // The three controls share one block and stack in the order they are made.
    m_r = new ZeValueControl(this, QStringLiteral("R"), block);
    m_g = new ZeValueControl(this, QStringLiteral("G"), block);
    m_b = new ZeValueControl(this, QStringLiteral("B"), block);
    connect(m_r, &ZeValueControl::moved, this, &ZeWbPanel::wbRValueChanged);
    connect(m_g, &ZeValueControl::moved, this, &ZeWbPanel::wbGValueChanged);
    connect(m_b, &ZeValueControl::moved, this, &ZeWbPanel::wbBValueChanged);
    m_defBtn = panelButton(s.value("id_def"), QString());

    QVBoxLayout* layout = contentBox(m_content, m_spacing);
    layout->addWidget(m_awbCkb);
    layout->addLayout(block);
    layout->addWidget(m_defBtn);
}

void ZeRgbWbPanel::setWbR(long value)
{
    m_r->showReading(value);
}

void ZeRgbWbPanel::setWbG(long value)
{
    m_g->showReading(value);
}

void ZeRgbWbPanel::setWbB(long value)
{
    m_b->showReading(value);
}

void ZeRgbWbPanel::initParams(const CamParams& params)
{
    m_awbSupported = params[CAM_PARAM_AWB].supported;
    m_r->setRecord(params[CAM_PARAM_WBR]);
    m_g->setRecord(params[CAM_PARAM_WBG]);
    m_b->setRecord(params[CAM_PARAM_WBB]);
    if (m_awbSupported) {
        m_awbCkb->setChecked(params[CAM_PARAM_AWB].value != 0);
        // Turns the channels on without waiting for enablePanel, but only when automatic balance
        // is supported and off; otherwise they keep their state until that call.
        enableValues({m_r, m_g, m_b}, true, m_awbCkb->isChecked());
        if (!m_awbWired) {
            connect(m_awbCkb, &QCheckBox::clicked, this, &ZeRgbWbPanel::onWbCkbClicked);
            m_awbWired = true;
        }
    }
    if (!m_defWired) {
        connect(m_defBtn, &ZeButton::clicked, this, &ZeRgbWbPanel::onDefBtnClicked);
        m_defWired = true;
    }
}

void ZeRgbWbPanel::enablePanel(const bool& enable)
{
    m_awbCkb->setEnabled(enable && m_awbSupported);
    enableValues({m_r, m_g, m_b}, enable, m_awbCkb->isChecked());
    m_defBtn->enableBtn(enable);
}

void ZeRgbWbPanel::onWbCkbClicked()
{
    enableValues({m_r, m_g, m_b}, true, m_awbCkb->isChecked());
    emit awbStateChanged(m_awbCkb->isChecked() ? 1 : 0);
}

void ZeRgbWbPanel::onDefBtnClicked()
{
    if (m_awbCkb->isChecked())
        return;
    // Every channel, supported or not: the camera ignores the ones it lacks.
    for (ZeValueControl* v : {m_r, m_g, m_b})
        v->apply(v->defaultValue());
}

// ---- temperature, tint and one-shot balance ----

ZeTWbPanel::ZeTWbPanel(QWidget* parent) : ZeWbPanel(parent)
{
    initPanel(ZeMapLoader::instance().value("id_wb"));
}

void ZeTWbPanel::initConent()
{
    const ZeMapLoader& s = ZeMapLoader::instance();
    QVBoxLayout* block = valueBlock();
    m_temp = new ZeValueControl(this, s.value("id_wb_temp"), block);
    m_tint = new ZeValueControl(this, s.value("id_wb_tint"), block);
    connect(m_temp, &ZeValueControl::moved, this, &ZeWbPanel::wbTempValueChanged);
    connect(m_tint, &ZeValueControl::moved, this, &ZeWbPanel::wbTintValueChanged);
    m_onceBtn = panelButton(ZeUpper(s.value("id_wb")), QString());
    m_defBtn = panelButton(s.value("id_def"), QString());

    QVBoxLayout* layout = contentBox(m_content, m_spacing);
    layout->addLayout(block);
    layout->addWidget(m_onceBtn);
    layout->addWidget(m_defBtn);
}

void ZeTWbPanel::setWbTemp(long value)
{
    m_temp->showReading(value);
}

void ZeTWbPanel::setWbTint(long value)
{
    m_tint->showReading(value);
}

void ZeTWbPanel::initParams(const CamParams& params)
{
    m_temp->setRecord(params[CAM_PARAM_WBTEMP]);
    m_tint->setRecord(params[CAM_PARAM_WBTINT]);
    // Both buttons are wired whatever the records support, so one flag covers them. Nothing is
    // enabled here, and the value controls start disabled, so enablePanel has to follow.
    if (!m_wired) {
        connect(m_defBtn, &ZeButton::clicked, this, &ZeTWbPanel::onDefBtnClicked);
        // The click goes straight out as a signal and leaves both controls untouched; new values
        // show only when they come in through setWbTemp and setWbTint.
        connect(m_onceBtn, &ZeButton::clicked, this, &ZeWbPanel::awbOnce);
        m_wired = true;
    }
}

void ZeTWbPanel::enablePanel(const bool& enable)
{
    m_temp->setActive(enable && m_temp->supported());
    m_tint->setActive(enable && m_tint->supported());
    m_onceBtn->enableBtn(enable);
    m_defBtn->enableBtn(enable);
}

void ZeTWbPanel::onDefBtnClicked()
{
    // Each value is judged by itself, so a camera without tint still gets its default temperature.
    for (ZeValueControl* v : {m_temp, m_tint}) {
        if (v->supported())
            v->apply(v->defaultValue());
    }
}
