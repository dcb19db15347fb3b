#ifndef ZEMEASURESTYLE_H
#define ZEMEASURESTYLE_H

#include "zepanel.h"

#include <QColor>

// The four style widgets of the measurement panel: colour, line style, line
// width and font. Each reports a user's choice through its signal and takes
// the current value through a setter that does not signal. For now they are
// frames without controls.
class ZeMeasureStyleBase : public ZePanel
{
    Q_OBJECT
public:
    explicit ZeMeasureStyleBase(QWidget* parent = nullptr);

    void enablePanel(const bool&) override {}
    void initParams(const CamParams&) override {}
    void initConent() override;

protected:
    void initFrame();
};

class ZeMeasureColorWidget : public ZeMeasureStyleBase
{
    Q_OBJECT
public:
    explicit ZeMeasureColorWidget(QWidget* parent = nullptr);
    void setCurColor(const QColor& color);

signals:
    void colorChanged(const QColor& color);
};

class ZeMeasureLineStyleWidget : public ZeMeasureStyleBase
{
    Q_OBJECT
public:
    explicit ZeMeasureLineStyleWidget(QWidget* parent = nullptr);
    void setCurStyle(const int& style);

signals:
    void styleChanged(const int& style);
};

class ZeMeasureLineWidthWidget : public ZeMeasureStyleBase
{
    Q_OBJECT
public:
    explicit ZeMeasureLineWidthWidget(QWidget* parent = nullptr);
    void setCurWidth(const int& width);

signals:
    void widthChanged(const int& width);
};

class ZeMeasureFontWidget : public ZeMeasureStyleBase
{
    Q_OBJECT
public:
    explicit ZeMeasureFontWidget(QWidget* parent = nullptr);
    void setCurFamily(const int& family);
    void setCurSize(const int& size);

signals:
    void familyChanged(const int& family);
    void sizeChanged(const int& size);
};

#endif
