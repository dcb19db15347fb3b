/*
 * Declares a panel section that turns two radio buttons into a mode number, 0 for colour and 1 for
 * grey.
 */
#ifndef ZECHROMEPANEL_H
#define ZECHROMEPANEL_H

#include "zepanel.h"

class QRadioButton;

// The colour-mode section of the camera panels: colour or grey.
class ZeChromePanel : public ZePanel
{
    Q_OBJECT
public:
    explicit ZeChromePanel(QWidget* parent = nullptr);

    void enablePanel(const bool& enable) override;
    void initParams(const CamParams& params) override;
    void initConent() override;

    QRadioButton* m_colorBtn = nullptr;
    QRadioButton* m_grayBtn = nullptr;

signals:
    void chromeModeChanged(int mode);

private slots:
    void onRadioBtnClicked();

private:
    // The last choice loaded or clicked; null until a supported entry arrives.
    QRadioButton* m_current = nullptr;
    bool m_supported = false;
    bool m_wired = false;
};

#endif
