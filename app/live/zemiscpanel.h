#ifndef ZEMISCPANEL_H
#define ZEMISCPANEL_H

#include "zepanel.h"

class ZeButton;
class ZeValueControl;

// The sharpness and noise-reduction section of the camera panels.
class ZeMiscPanel : public ZePanel
{
    Q_OBJECT
public:
    explicit ZeMiscPanel(QWidget* parent = nullptr);

    void enablePanel(const bool& enable) override;
    void initParams(const CamParams& params) override;
    void initConent() override;

    ZeValueControl* m_sharp = nullptr;
    ZeValueControl* m_denoise = nullptr;
    ZeButton* m_defBtn = nullptr;

signals:
    void sharpnessValueChanged(long value);
    void denoiseValueChanged(long value);

private slots:
    void onDefBtnClicked();

private:
    bool m_defWired = false;
};

#endif
