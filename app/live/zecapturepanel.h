#ifndef ZECAPTUREPANEL_H
#define ZECAPTUREPANEL_H

#include "zepanel.h"

// The snap and record buttons at the top of the live side panel. It only
// reports the clicks; the camera page decides what they do.
class ZeCapturePanel : public ZePanel
{
    Q_OBJECT
public:
    explicit ZeCapturePanel(QWidget* parent = nullptr);

    void doSnap(const bool& on);
    void doRecord(const bool& on);

    void enablePanel(const bool& enable) override;
    void initParams(const CamParams& params) override;
    void initConent() override;

    ZeButton* m_snapBtn = nullptr;
    ZeButton* m_recordBtn = nullptr;

signals:
    void snapBtnCicked();
    void recordBtnClicked();
};

#endif
