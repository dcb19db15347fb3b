#include "zevaluecontrol.h"

#include "zeexptime.h"
#include "zepanel.h"
#include "zepanelwidget.h"

#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

#include <climits>

namespace {

// Numbers are typed, shown and read the same way on every system: digits
// with a point, no thousands separators.
QLocale plainLocale()
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    return c;
}

int narrow(qint64 v)
{
    return int(qBound<qint64>(INT_MIN, v, INT_MAX));
}

// Milliseconds with a point. A comma typed out of habit on a decimal-comma
// system is taken as the point rather than refused.
class ZeTimeValidator : public QDoubleValidator
{
public:
    explicit ZeTimeValidator(QObject* parent) : QDoubleValidator(parent)
    {
        setLocale(plainLocale());
        setNotation(QDoubleValidator::StandardNotation);
        setDecimals(2);
    }

    State validate(QString& input, int& pos) const override
    {
        input.replace(QLatin1Char(','), QLatin1Char('.'));
        return QDoubleValidator::validate(input, pos);
    }
};

} // namespace

ZeValueControl::ZeValueControl(ZePanel* panel, const QString& label, QVBoxLayout* block)
    : QObject(panel), m_panel(panel)
{
    m_label = panel->panelLabel(label);
    m_edit = panel->panelLineEdit();
    m_slider = panel->panelSlider();

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_label);
    row->addStretch();
    row->addWidget(m_edit);
    block->addLayout(row);
    block->addWidget(m_slider);

    setActive(false);
}

void ZeValueControl::useTimeScale(ZePanelWidget* side)
{
    m_time = true;
    m_side = side;
}

void ZeValueControl::setRecord(const CamParamEntry& entry)
{
    m_supported = entry.supported;
    if (!m_supported)
        return;

    if (m_time) {
        int lo = m_slider->minimum();
        int hi = m_slider->maximum();
        if (m_side)
            m_side->panelGetExpSliderRange(&lo, &hi);
        setRangeQuietly(lo, hi);
        if (!m_timeValidator) {
            m_timeValidator = new ZeTimeValidator(m_panel);
            m_edit->setValidator(m_timeValidator);
        }
        // The bounds as the edit would show them, so both ends can be typed.
        m_timeValidator->setRange(ZeExpTime::format(long(entry.min)).toDouble(),
                                  ZeExpTime::format(long(entry.max)).toDouble(), 2);
        showReading(long(entry.value));
    } else {
        setRangeQuietly(narrow(entry.min), narrow(entry.max));
        setSliderQuietly(narrow(entry.value));
        if (!m_intValidator) {
            m_intValidator = new QIntValidator(m_panel);
            m_intValidator->setLocale(plainLocale());
            m_edit->setValidator(m_intValidator);
        }
        m_intValidator->setRange(narrow(entry.min), narrow(entry.max));
        m_edit->setText(textOf(long(entry.value)));
    }
    m_def = narrow(entry.def);

    if (!m_wired) {
        // valueChanged rather than sliderMoved: a click on the groove or an
        // arrow key moves the slider too, and the camera must hear of it.
        // Our own moves are fenced off by m_quiet.
        connect(m_slider, &QSlider::valueChanged, this, &ZeValueControl::onSliderValueChanged);
        connect(m_edit, &QLineEdit::editingFinished, this, &ZeValueControl::onEditFinished);
        m_wired = true;
    }
}

void ZeValueControl::showReading(long value)
{
    if (m_slider->isSliderDown())
        return;
    setSliderQuietly(positionOf(value));
    m_edit->setText(textOf(value));
}

void ZeValueControl::apply(long value)
{
    setSliderQuietly(positionOf(value));
    m_edit->setText(textOf(value));
    emit moved(value);
}

void ZeValueControl::setActive(bool on)
{
    m_slider->setEnabled(on);
    m_edit->setEnabled(on);
}

void ZeValueControl::setShown(bool on)
{
    m_label->setVisible(on);
    m_edit->setVisible(on);
    m_slider->setVisible(on);
}

void ZeValueControl::onSliderValueChanged(int pos)
{
    if (m_quiet)
        return;
    const long value = valueAt(pos);
    m_edit->setText(textOf(value));
    emit moved(value);
}

void ZeValueControl::onEditFinished()
{
    // Return and the focus loss after it both finish the edit; only text the
    // user changed since it was last set or sent is news for the camera.
    if (!m_edit->isModified())
        return;
    long value = 0;
    // A text that cannot be read is left in the edit; it is never sent as 0.
    if (!readText(&value))
        return;
    m_edit->setModified(false);
    setSliderQuietly(positionOf(value));
    emit moved(value);
}

int ZeValueControl::positionOf(long value) const
{
    if (m_time)
        return m_side ? m_side->panelGetExpSliderValue(value) : m_slider->minimum();
    return narrow(value);
}

long ZeValueControl::valueAt(int pos) const
{
    if (m_time)
        return m_side ? m_side->panelGetExpRealValue(pos) : 0;
    return pos;
}

QString ZeValueControl::textOf(long value) const
{
    return m_time ? ZeExpTime::format(value) : QString::number(value);
}

bool ZeValueControl::readText(long* value) const
{
    const QString text = m_edit->text();
    if (m_time)
        return ZeExpTime::read(text, value);
    bool ok = false;
    const qlonglong v = plainLocale().toLongLong(text.trimmed(), &ok);
    if (ok)
        *value = long(v);
    return ok;
}

void ZeValueControl::setSliderQuietly(int pos)
{
    ++m_quiet;
    m_slider->setValue(pos);
    --m_quiet;
}

void ZeValueControl::setRangeQuietly(int min, int max)
{
    ++m_quiet;
    m_slider->setRange(min, max);
    --m_quiet;
}
