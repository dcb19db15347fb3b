#ifndef ZECOLORPANEL_H
#define ZECOLORPANEL_H

#include "zepanel.h"

// The colour section of the camera panels: hue, saturation, brightness and
// contrast.
// For now only its frame and signals.
class ZeColorPanel : public ZePanel
{
    Q_OBJECT
public:
    explicit ZeColorPanel(QWidget* parent = nullptr);

    void enablePanel(const bool& enable) override;
    void initParams(const CamParams& params) override;
    void initConent() override;

signals:
    void hueValueChanged(long value);
    void saturationValueChanged(long value);
    void brightValueChanged(long value);
    void contrastValueChanged(long value);
};

#endif
