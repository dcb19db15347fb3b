#ifndef ZELAUNCHWIDGET_H
#define ZELAUNCHWIDGET_H

#include "zebackgroundwidget.h"

class QLabel;
class ZeButton;

// The first page: logo, title, student and camera pictures, start button.
class ZeLaunchWidget : public ZeBackgroundWidget
{
    Q_OBJECT
public:
    explicit ZeLaunchWidget(QWidget* parent = nullptr);

    QWidget* m_logoWidget = nullptr;
    QWidget* m_studentWidget = nullptr;
    QWidget* m_cameraWidget = nullptr;
    QLabel* m_tintLabel = nullptr;
    ZeButton* m_startBtn = nullptr;

signals:
    void getStarted();

protected:
    void resizeEvent(QResizeEvent* event) override;
};

#endif
