#include "zecamwidget.h"

#include "zecapturepanel.h"
#include "zechromepanel.h"
#include "zecolorpanel.h"
#include "zedisplaywidget.h"
#include "zeexppanel.h"
#include "zeflippanel.h"
#include "zelibloader.h"
#include "zemiscpanel.h"
#include "zepanelwidget.h"
#include "zemaploader.h"
#include "zemsgbox.h"
#include "zerecorddialog.h"
#include "zescam.h"
#include "zeucam.h"
#include "zevideoparam.h"
#include "zewbpanel.h"

#include <QPointer>
#include <QVBoxLayout>

#include <cstring>

namespace {
const char kMsgTitle[] = "Orvana";
}

ZeCamWidget::ZeCamWidget(QWidget* parent) : ZeContentWidget(WIDGET_CAMERA, parent)
{
    std::memset(m_uDevices, 0, sizeof(m_uDevices));
    std::memset(m_sDevices, 0, sizeof(m_sDevices));
    m_displayWidget = new ZeDisplayWidget(true, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_displayWidget);
    // The floating navigation buttons stay above the page.
    if (m_leftBtn)
        m_leftBtn->raise();
    if (m_rightBtn)
        m_rightBtn->raise();

    enumUCams();
    enumSCams();
    openCamera();
}

ZeCamWidget::~ZeCamWidget()
{
    closeCamera();
    // The dialog writes the last accepted choices when it goes.
    delete m_recordDialog;
}

void ZeCamWidget::enumCams()
{
    enumUCams();
    enumSCams();
    openCamera();
}

bool ZeCamWidget::acceptedModel(unsigned short vendorId, unsigned short productId)
{
    for (const VorlisamDeviceId& d : g_sArr) {
        if (d.vendorId == vendorId && d.productId == productId)
            return true;
    }
    return false;
}

void ZeCamWidget::enumUCams()
{
    VorlicamDeviceV2 now[ZE_MAX_DEVICES];
    std::memset(now, 0, sizeof(now));
    ZeLibLoader& l = ZeLibLoader::instance();
    const long long n = l.Vorlicam_EnumV2 ? (long long)l.Vorlicam_EnumV2(now) : 0;
    const auto diff = zeEnumDiff(m_uDevices, m_uCount, now, n, [](const VorlicamDeviceV2&) { return true; });
    std::memcpy(m_uDevices, diff.list, sizeof(m_uDevices));
    m_uCount = diff.count;

    auto* open = qobject_cast<ZeUCam*>(m_cam);
    if (open && diff.gone.contains(open->deviceId()))
        closeCamera();
}

void ZeCamWidget::enumSCams()
{
    VorlisamDevice now[ZE_MAX_DEVICES];
    std::memset(now, 0, sizeof(now));
    ZeLibLoader& l = ZeLibLoader::instance();
    const long long n = l.Vorlisam_Enum ? (long long)l.Vorlisam_Enum(now) : 0;
    const auto diff = zeEnumDiff(m_sDevices, m_sCount, now, n, [](const VorlisamDevice& d) {
        return acceptedModel(d.vendorId, d.productId);
    });
    std::memcpy(m_sDevices, diff.list, sizeof(m_sDevices));
    m_sCount = diff.count;

    auto* open = qobject_cast<ZeSCam*>(m_cam);
    if (open && diff.gone.contains(open->deviceId()))
        closeCamera();
}

void ZeCamWidget::openCamera()
{
    if (m_cam)
        return;
    // Second-SDK devices first.
    if (m_sCount > 0)
        m_cam = new ZeSCam(m_sDevices[0]);
    else if (m_uCount > 0)
        m_cam = new ZeUCam(m_uDevices[0]);
    else
        return;
    if (m_cam->openDevice() < 0) {
        closeCamera();
        return;
    }
    m_displayWidget->enableUI(true);
    ZePanelWidget* side = m_displayWidget->m_panelWidget;
    side->setPanelMode(PANEL_CAMERA);
    side->installCam(m_cam);
    // A camera plugged in while a frozen picture is edited must not wake the
    // capture buttons before Save or Cancel.
    if (m_displayWidget->isSnapshot())
        side->m_capturePanel->doSnap(true);
    connectCamera();
}

// Made only after installCam, so nothing the panels do while they take over
// the camera's table reaches the camera.
void ZeCamWidget::connectCamera()
{
    ZePanelWidget* side = m_displayWidget->m_panelWidget;
    ZeExpPanel* exp = side->m_expPanel;
    ZeWbPanel* wb = side->m_wbPanel;
    ZeColorPanel* color = side->m_colorPanel;
    ZeCam* cam = m_cam;
    QList<QMetaObject::Connection>& c = m_camConnections;

    c << connect(cam, &ZeCam::eventImage, m_displayWidget, &ZeDisplayWidget::present);
    c << connect(cam, &ZeCam::recordFailed, this, &ZeCamWidget::onRecordFailed);
    c << connect(side->m_capturePanel, &ZeCapturePanel::snapBtnCicked, this, &ZeCamWidget::onSnapBtnClicked);
    c << connect(side->m_capturePanel, &ZeCapturePanel::recordBtnClicked, this,
                 &ZeCamWidget::onRecordBtnClicked);
    c << connect(cam, &ZeCam::eventExpTime, exp, &ZeExpPanel::setExpTime);
    c << connect(cam, &ZeCam::eventExpGain, exp, &ZeExpPanel::setExpGain);
    c << connect(exp, &ZeExpPanel::aeStateChanged, cam, &ZeCam::onAEStateChanged);
    c << connect(exp, &ZeExpPanel::lowLightChanged, cam, &ZeCam::onLowLightChanged);
    c << connect(exp, &ZeExpPanel::expTargetValueChanged, cam, &ZeCam::onExpTgtChanged);
    c << connect(exp, &ZeExpPanel::expTimeValueChanged, cam, &ZeCam::onExpTimeChanged);
    c << connect(exp, &ZeExpPanel::expGainValueChanged, cam, &ZeCam::onExpGainChanged);
    c << connect(cam, &ZeCam::eventWbTemp, wb, &ZeWbPanel::setWbTemp);
    c << connect(cam, &ZeCam::eventWbTint, wb, &ZeWbPanel::setWbTint);
    c << connect(cam, &ZeCam::eventWbR, wb, &ZeWbPanel::setWbR);
    c << connect(cam, &ZeCam::eventWbG, wb, &ZeWbPanel::setWbG);
    c << connect(cam, &ZeCam::eventWbB, wb, &ZeWbPanel::setWbB);
    c << connect(wb, &ZeWbPanel::awbStateChanged, cam, &ZeCam::onAWBStateChanged);
    c << connect(wb, &ZeWbPanel::awbOnce, cam, &ZeCam::onWbOnce);
    c << connect(wb, &ZeWbPanel::wbTempValueChanged, cam, &ZeCam::onWbTempChanged);
    c << connect(wb, &ZeWbPanel::wbTintValueChanged, cam, &ZeCam::onWbTintChanged);
    c << connect(wb, &ZeWbPanel::wbRValueChanged, cam, &ZeCam::onWbRChanged);
    c << connect(wb, &ZeWbPanel::wbGValueChanged, cam, &ZeCam::onWbGChanged);
    c << connect(wb, &ZeWbPanel::wbBValueChanged, cam, &ZeCam::onWbBChanged);
    c << connect(color, &ZeColorPanel::hueValueChanged, cam, &ZeCam::onHueChanged);
    c << connect(color, &ZeColorPanel::saturationValueChanged, cam, &ZeCam::onSaturationChanged);
    c << connect(color, &ZeColorPanel::brightValueChanged, cam, &ZeCam::onBrightChanged);
    c << connect(color, &ZeColorPanel::contrastValueChanged, cam, &ZeCam::onContrastChanged);
    c << connect(side->m_chromePanel, &ZeChromePanel::chromeModeChanged, cam, &ZeCam::onChromeModeChanged);
    c << connect(side->m_flipPanel, &ZeFlipPanel::vFliped, cam,
                 [cam](bool flip) { cam->onVFlipStateChanged(flip ? 1 : 0); });
    c << connect(side->m_flipPanel, &ZeFlipPanel::hFliped, cam,
                 [cam](bool flip) { cam->onHFlipStateChanged(flip ? 1 : 0); });
    c << connect(side->m_miscPanel, &ZeMiscPanel::sharpnessValueChanged, cam, &ZeCam::onSharpnessChanged);
    c << connect(side->m_miscPanel, &ZeMiscPanel::denoiseValueChanged, cam, &ZeCam::onDenoiseChanged);
}

void ZeCamWidget::closeCamera()
{
    if (!m_cam)
        return;
    if (m_cam->m_encoder)
        m_displayWidget->doRecord(false);
    m_displayWidget->enableUI(false);
    for (const QMetaObject::Connection& c : m_camConnections)
        disconnect(c);
    m_camConnections.clear();
    m_displayWidget->m_panelWidget->installCam(nullptr);
    m_cam->closeDevice();
    delete m_cam;
    m_cam = nullptr;
}

void ZeCamWidget::onSnapBtnClicked()
{
    m_displayWidget->doSnap(true);
}

void ZeCamWidget::onRecordBtnClicked()
{
    if (!m_cam)
        return;
    if (m_cam->isRecording()) {
        m_displayWidget->doRecord(false);
        m_cam->stopRecord();
        return;
    }
    if (!m_recordDialog)
        m_recordDialog = new ZeRecordDialog(this);
    m_recordDialog->init();
    // The dialog's loop also delivers hot-plug events, which may close this
    // camera and open another: go on only with the camera the user chose.
    const QPointer<ZeCam> chosen(m_cam);
    const int result = m_recordDialog->exec();
    if (result != QDialog::Accepted || !chosen || chosen != m_cam)
        return;
    const VideoParam param = m_recordDialog->getVideoParam();
    if (m_cam->startRecord(param)) {
        m_displayWidget->doRecord(true);
        return;
    }
    ZeMsgBox box(kMsgTitle, ZeMapLoader::instance().value("id_record_refused").arg(ZeCam::recordFilePath(param)),
                 MSG_OK, this);
    box.display();
}

void ZeCamWidget::onRecordFailed(const QString& path)
{
    // The camera has ended the recording and closed the file.
    m_displayWidget->doRecord(false);
    ZeMsgBox box(kMsgTitle, ZeMapLoader::instance().value("id_record_failed").arg(path), MSG_OK, this);
    box.display();
}
