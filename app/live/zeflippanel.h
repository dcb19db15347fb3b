#ifndef ZEFLIPPANEL_H
#define ZEFLIPPANEL_H

#include "zepanel.h"

class QCheckBox;

// The flip section of the camera panels: vertical and horizontal mirroring.
class ZeFlipPanel : public ZePanel
{
    Q_OBJECT
public:
    explicit ZeFlipPanel(QWidget* parent = nullptr);

    void enablePanel(const bool& enable) override;
    void initParams(const CamParams& params) override;
    void initConent() override;

    QCheckBox* m_vFlipCkb = nullptr;
    QCheckBox* m_hFlipCkb = nullptr;

signals:
    void vFliped(bool bFlip);
    void hFliped(bool bFlip);

private slots:
    void onVFlipCkbToggled(bool checked);
    void onHFlipCkbToggled(bool checked);

private:
    bool m_vSupported = false;
    bool m_hSupported = false;
    bool m_vWired = false;
    bool m_hWired = false;
};

#endif
