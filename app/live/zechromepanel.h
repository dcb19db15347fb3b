#ifndef ZECHROMEPANEL_H
#define ZECHROMEPANEL_H

#include "zepanel.h"

// The colour-mode section of the camera panels: colour or grey.
// For now only its frame and signals.
class ZeChromePanel : public ZePanel
{
    Q_OBJECT
public:
    explicit ZeChromePanel(QWidget* parent = nullptr);

    void enablePanel(const bool& enable) override;
    void initParams(const CamParams& params) override;
    void initConent() override;

signals:
    void chromeModeChanged(int mode);
};

#endif
