#ifndef ZECAMWIDGET_H
#define ZECAMWIDGET_H

#include "zecamenum.h"
#include "zecontentwidget.h"

#include "kelcam.h"
#include "kelsam.h"

#include <QList>
#include <QMetaObject>

class ZeCam;
class ZeDisplayWidget;
class ZeRecordDialog;

// The camera tab: keeps the device lists of both SDKs up to date across
// hot-plug events, opens one camera at a time and wires it to the live
// display page and the side panels.
class ZeCamWidget : public ZeContentWidget
{
    Q_OBJECT
public:
    explicit ZeCamWidget(QWidget* parent = nullptr);
    ~ZeCamWidget() override;

    // Brings both lists up to date and opens a camera when none is open.
    void enumCams();

    // Whether a second-SDK device of this model may be listed.
    static bool acceptedModel(unsigned short vendorId, unsigned short productId);

    ZeCam* camera() const { return m_cam; }

    ZeDisplayWidget* m_displayWidget;
    int m_uCount = 0;
    int m_sCount = 0;
    VorlicamDeviceV2 m_uDevices[ZE_MAX_DEVICES];
    VorlisamDevice m_sDevices[ZE_MAX_DEVICES];
    // Made on the first recording and kept: its choices carry over.
    ZeRecordDialog* m_recordDialog = nullptr;

private slots:
    void onSnapBtnClicked();
    void onRecordBtnClicked();
    void onRecordFailed(const QString& path);

private:
    void enumUCams();
    void enumSCams();
    void openCamera();
    void closeCamera();
    void connectCamera();

    ZeCam* m_cam = nullptr;
    QList<QMetaObject::Connection> m_camConnections;
};

#endif
