#ifndef ZEPANELWIDGET_H
#define ZEPANELWIDGET_H

#include "zesidewidget.h"

class ZeCam;
class ZeCapturePanel;
class ZeExpPanel;
class ZeWbPanel;
class ZeAWbPanel;
class ZeRgbWbPanel;
class ZeTWbPanel;
class ZeColorPanel;
class ZeChromePanel;
class ZeFlipPanel;
class ZeMiscPanel;
class ZeMeasurePanel;
class ZeScrollWidget;

// Which page the side panel shows.
enum ePanelMode : int {
    PANEL_NONE = 0,
    PANEL_CAMERA = 1,
    PANEL_MEASURE = 2
};

// The side panel at the left of the display page: the capture buttons over
// either the camera control panels (live page only) or the measurement panel.
// It fits the panels to the installed camera.
class ZePanelWidget : public ZeSideWidget
{
    Q_OBJECT
public:
    ZePanelWidget(bool live, QWidget* parent = nullptr);

    void installCam(ZeCam* cam);
    void setPanelMode(const ePanelMode& mode);
    ePanelMode panelMode() const { return m_panelMode; }

    void panelGetExpSliderRange(int* min, int* max);
    int panelGetExpSliderValue(long us);
    long panelGetExpRealValue(int pos);

    bool m_live;
    ZeCam* m_cam = nullptr;
    ZeScrollWidget* m_cameraPage = nullptr;
    QWidget* m_measurePage = nullptr;
    ePanelMode m_panelMode = PANEL_NONE;
    ZeCapturePanel* m_capturePanel = nullptr;
    ZeExpPanel* m_expPanel = nullptr;
    ZeWbPanel* m_wbPanel = nullptr;
    ZeAWbPanel* m_aWbPanel = nullptr;
    ZeRgbWbPanel* m_rgbWbPanel = nullptr;
    ZeTWbPanel* m_tWbPanel = nullptr;
    ZeColorPanel* m_colorPanel = nullptr;
    ZeChromePanel* m_chromePanel = nullptr;
    ZeFlipPanel* m_flipPanel = nullptr;
    ZeMiscPanel* m_miscPanel = nullptr;
    ZeMeasurePanel* m_measurePanel = nullptr;
};

#endif
