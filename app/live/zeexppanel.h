#ifndef ZEEXPPANEL_H
#define ZEEXPPANEL_H

#include "zepanel.h"

class ZePanelWidget;

// The exposure section of the camera panels: automatic exposure, low light,
// target, time and gain. For now only its frame, signals and setters.
class ZeExpPanel : public ZePanel
{
    Q_OBJECT
public:
    explicit ZeExpPanel(QWidget* parent = nullptr);

    // Camera readings; they move the controls without emitting.
    void setExpTime(long us);
    void setExpGain(long value);
    void setLLMode(const bool& on);

    void enablePanel(const bool& enable) override;
    void initParams(const CamParams& params) override;
    void initConent() override;

    bool llMode() const { return m_llMode; }

signals:
    void aeStateChanged(int state);
    void lowLightChanged(int state);
    void expTargetValueChanged(long value);
    void expTimeValueChanged(long value);
    void expGainValueChanged(long value);

private:
    // The side panel stack, which converts exposure times for the sliders.
    ZePanelWidget* m_panelWidget = nullptr;
    bool m_llMode = false;
};

#endif
