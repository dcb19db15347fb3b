#ifndef ZEFLIPPANEL_H
#define ZEFLIPPANEL_H

#include "zepanel.h"

// The flip section of the camera panels: vertical and horizontal mirroring.
// For now only its frame and signals.
class ZeFlipPanel : public ZePanel
{
    Q_OBJECT
public:
    explicit ZeFlipPanel(QWidget* parent = nullptr);

    void enablePanel(const bool& enable) override;
    void initParams(const CamParams& params) override;
    void initConent() override;

signals:
    void vFliped(bool bFlip);
    void hFliped(bool bFlip);
};

#endif
