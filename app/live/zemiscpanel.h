#ifndef ZEMISCPANEL_H
#define ZEMISCPANEL_H

#include "zepanel.h"

// The sharpness and noise-reduction section of the camera panels.
// For now only its frame and signals.
class ZeMiscPanel : public ZePanel
{
    Q_OBJECT
public:
    explicit ZeMiscPanel(QWidget* parent = nullptr);

    void enablePanel(const bool& enable) override;
    void initParams(const CamParams& params) override;
    void initConent() override;

signals:
    void sharpnessValueChanged(long value);
    void denoiseValueChanged(long value);
};

#endif
