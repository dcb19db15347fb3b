#ifndef ZEEXPPANEL_H
#define ZEEXPPANEL_H

#include "zepanel.h"

class QCheckBox;
class ZeButton;
class ZePanelWidget;
class ZeValueControl;

// The exposure section of the camera panels: automatic exposure, low light,
// target, and for manual exposure the time (µs, shown in ms) and the gain.
class ZeExpPanel : public ZePanel
{
    Q_OBJECT
public:
    explicit ZeExpPanel(QWidget* parent = nullptr);

    // Camera readings; they move the controls without emitting.
    void setExpTime(long us);
    void setExpGain(long value);
    // Low-light devices get the low-light box in place of the target.
    void setLLMode(const bool& on);

    void enablePanel(const bool& enable) override;
    void initParams(const CamParams& params) override;
    void initConent() override;

    bool llMode() const { return m_llMode; }

    QCheckBox* m_aeCkb = nullptr;
    QCheckBox* m_llCkb = nullptr;
    ZeValueControl* m_tgt = nullptr;
    ZeValueControl* m_time = nullptr;
    ZeValueControl* m_gain = nullptr;
    ZeButton* m_defBtn = nullptr;

signals:
    void aeStateChanged(int state);
    void lowLightChanged(int state);
    void expTargetValueChanged(long value);
    void expTimeValueChanged(long value);
    void expGainValueChanged(long value);

private slots:
    void onExpCkbClicked();
    void onLLCkbClicked();
    void onDefBtnClicked();

private:
    // Automatic exposure works with the target, manual with time and gain.
    void enableByAuto(bool page);

    // The side panel stack, which converts exposure times for the slider.
    ZePanelWidget* m_panelWidget = nullptr;
    bool m_llMode = false;
    bool m_aeSupported = false;
    bool m_llSupported = false;
    bool m_aeWired = false;
    bool m_llWired = false;
    bool m_defWired = false;
};

#endif
