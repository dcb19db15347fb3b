#ifndef ZEVALUECONTROL_H
#define ZEVALUECONTROL_H

#include "zecamparams.h"

#include <QObject>

class QDoubleValidator;
class QIntValidator;
class QLabel;
class QLineEdit;
class QSlider;
class QVBoxLayout;
class ZePanel;
class ZePanelWidget;

// One labelled camera value of the side panels: a label and a number edit on
// a row, a slider under them. Every user action on the slider (drag, click on
// the groove, arrow keys) and every finished edit shows the value and emits
// `moved` once; camera readings, defaults set from outside and new records
// move the controls quietly.
class ZeValueControl : public QObject
{
    Q_OBJECT
public:
    // Makes the three controls with the panel's factories and stacks the row
    // and the slider into block. They start disabled.
    ZeValueControl(ZePanel* panel, const QString& label, QVBoxLayout* block);

    // From now on the value is an exposure time in µs: the slider runs over
    // the side panel's exposure positions and the edit shows milliseconds.
    void useTimeScale(ZePanelWidget* side);

    // Takes a camera record: when supported, range, validator, value and
    // default; the slider and the edit are wired the first time.
    void setRecord(const CamParamEntry& entry);

    // A camera reading: dropped while the user holds the slider, emits nothing.
    void showReading(long value);
    // Puts value into slider and edit and emits it (the defaults buttons).
    void apply(long value);

    void setActive(bool on);
    void setShown(bool on);

    bool supported() const { return m_supported; }
    int defaultValue() const { return m_def; }
    bool isWired() const { return m_wired; }

    QLabel* m_label = nullptr;
    QLineEdit* m_edit = nullptr;
    QSlider* m_slider = nullptr;

signals:
    void moved(long value);

private slots:
    void onSliderValueChanged(int pos);
    void onEditFinished();

private:
    int positionOf(long value) const;
    long valueAt(int pos) const;
    QString textOf(long value) const;
    bool readText(long* value) const;
    void setSliderQuietly(int pos);
    void setRangeQuietly(int min, int max);

    ZePanel* m_panel;
    ZePanelWidget* m_side = nullptr;
    QIntValidator* m_intValidator = nullptr;
    QDoubleValidator* m_timeValidator = nullptr;
    bool m_time = false;
    bool m_supported = false;
    bool m_wired = false;
    int m_quiet = 0;
    int m_def = 0;
};

#endif
