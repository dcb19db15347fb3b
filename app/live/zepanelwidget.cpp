#include "zepanelwidget.h"

#include "zecam.h"
#include "zecapturepanel.h"
#include "zechromepanel.h"
#include "zecolorpanel.h"
#include "zeexppanel.h"
#include "zeflippanel.h"
#include "zeglobal.h"
#include "zemeasurepanel.h"
#include "zemiscpanel.h"
#include "zescam.h"
#include "zescrollwidget.h"
#include "zewbpanel.h"

#include <QStackedWidget>
#include <QVBoxLayout>

ZePanelWidget::ZePanelWidget(bool live, QWidget* parent) : ZeSideWidget(parent), m_live(live)
{
    if (m_live) {
        m_capturePanel = new ZeCapturePanel(this);
        setStillWidget(m_capturePanel);

        m_expPanel = new ZeExpPanel(this);
        m_aWbPanel = new ZeAWbPanel(this);
        m_rgbWbPanel = new ZeRgbWbPanel(this);
        m_tWbPanel = new ZeTWbPanel(this);
        m_wbPanel = m_rgbWbPanel;
        m_colorPanel = new ZeColorPanel(this);
        m_chromePanel = new ZeChromePanel(this);
        m_flipPanel = new ZeFlipPanel(this);
        m_miscPanel = new ZeMiscPanel(this);

        m_cameraPage = new ZeScrollWidget(this);
        m_cameraPage->setSpace(ZeScaled(2));
        m_cameraPage->setMargin(0);
        for (QWidget* panel : std::initializer_list<QWidget*>{
                 m_expPanel, m_aWbPanel, m_rgbWbPanel, m_tWbPanel, m_colorPanel,
                 m_chromePanel, m_flipPanel, m_miscPanel})
            m_cameraPage->addWidget(panel, true);
        m_cameraPage->addTail();
        m_stackedWidget->addWidget(m_cameraPage);
    }

    m_measurePanel = new ZeMeasurePanel(this);
    m_measurePage = new QWidget(this);
    auto* layout = new QVBoxLayout(m_measurePage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_measurePanel);
    layout->addStretch();
    m_stackedWidget->addWidget(m_measurePage);

    m_stackedWidget->currentWidget()->hide();
}

void ZePanelWidget::installCam(ZeCam* cam)
{
    m_cam = cam;
    const int kind = cam ? int(cam->m_type) : -1;
    if (!m_live)
        return;

    m_aWbPanel->hide();
    m_rgbWbPanel->hide();
    m_tWbPanel->hide();

    // Second-SDK devices get the automatic panel and the low-light box when
    // their record says so, else the R, G, B panel, as does a page without camera.
    bool lowLight = false;
    const ZeSCam* scam = qobject_cast<const ZeSCam*>(cam);
    if (kind == CAM_TYPE_U) {
        m_wbPanel = m_tWbPanel;
    } else if (kind == CAM_TYPE_S && scam && (scam->m_device.flags & VORLISAM_FLAG_AWB)) {
        m_wbPanel = m_aWbPanel;
        lowLight = true;
    } else {
        m_wbPanel = m_rgbWbPanel;
    }
    m_expPanel->setLLMode(lowLight);

    QList<ZePanel*> panels{m_expPanel, m_wbPanel, m_colorPanel,
                           m_chromePanel, m_flipPanel, m_miscPanel};
    if (cam) {
        const CamParams params = cam->m_params;
        for (ZePanel* panel : panels)
            panel->initParams(params);
        m_capturePanel->show();
        m_expPanel->show();
        m_wbPanel->show();
        m_colorPanel->show();
        m_chromePanel->setVisible(params[CAM_PARAM_CHROME].supported);
        m_flipPanel->setVisible(params[CAM_PARAM_HFLIP].supported ||
                                params[CAM_PARAM_VFLIP].supported);
        m_miscPanel->setVisible(params[CAM_PARAM_SHARPNESS].supported ||
                                params[CAM_PARAM_DENOISE].supported);
    } else {
        m_capturePanel->hide();
        for (ZePanel* panel : panels)
            panel->hide();
    }

    m_capturePanel->enablePanel(kind != -1);
    for (ZePanel* panel : panels)
        panel->enablePanel(kind != -1);
}

void ZePanelWidget::setPanelMode(const ePanelMode& mode)
{
    if (mode == m_panelMode)
        return;
    if (mode == PANEL_MEASURE) {
        m_measurePage->show();
        m_stackedWidget->setCurrentWidget(m_measurePage);
    } else if (mode == PANEL_CAMERA && m_cameraPage) {
        m_cameraPage->show();
        m_stackedWidget->setCurrentWidget(m_cameraPage);
    } else {
        m_stackedWidget->currentWidget()->hide();
    }
    m_panelMode = mode;
}

void ZePanelWidget::panelGetExpSliderRange(int* min, int* max)
{
    if (m_cam)
        m_cam->expSliderRange(min, max);
}

int ZePanelWidget::panelGetExpSliderValue(long us)
{
    return m_cam ? m_cam->expReal2Slider(us) : 0;
}

long ZePanelWidget::panelGetExpRealValue(int pos)
{
    return m_cam ? m_cam->expSlider2Real(pos) : 0;
}
