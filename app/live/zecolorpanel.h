#ifndef ZECOLORPANEL_H
#define ZECOLORPANEL_H

#include "zepanel.h"

class ZeButton;
class ZeValueControl;

// The colour section of the camera panels: hue, saturation, brightness and
// contrast. The camera sends no colour readings back.
class ZeColorPanel : public ZePanel
{
    Q_OBJECT
public:
    explicit ZeColorPanel(QWidget* parent = nullptr);

    void enablePanel(const bool& enable) override;
    void initParams(const CamParams& params) override;
    void initConent() override;

    ZeValueControl* m_hue = nullptr;
    ZeValueControl* m_saturation = nullptr;
    ZeValueControl* m_bright = nullptr;
    ZeValueControl* m_contrast = nullptr;
    ZeButton* m_defBtn = nullptr;

signals:
    void hueValueChanged(long value);
    void saturationValueChanged(long value);
    void brightValueChanged(long value);
    void contrastValueChanged(long value);

private slots:
    void onDefBtnClicked();

private:
    bool m_defWired = false;
};

#endif
