#ifndef ZEMEASURESTYLE_H
#define ZEMEASURESTYLE_H

#include "zepanel.h"

#include <QColor>
#include <QList>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSlider;
class QVBoxLayout;
class ZeThumbImage;

// The four style widgets of the measurement panel: colour, line style, line
// width and font. Each reports a user's choice through its signal and takes
// the current value through a setter that does not signal.
class ZeMeasureStyleBase : public ZePanel
{
    Q_OBJECT
public:
    explicit ZeMeasureStyleBase(QWidget* parent = nullptr);

    void enablePanel(const bool&) override {}
    void initParams(const CamParams&) override {}

protected:
    // Built without a title: only the content shows.
    void initFrame();
    // The label / edit row over its slider, shared by width and font size;
    // the slider runs over ten steps per unit of the edit.
    QVBoxLayout* valueBlock(const char* key, int min, int max, QLineEdit*& edit,
                            QSlider*& slider);
};

class ZeMeasureColorWidget : public ZeMeasureStyleBase
{
    Q_OBJECT
public:
    explicit ZeMeasureColorWidget(QWidget* parent = nullptr);
    void initConent() override;
    void setCurColor(const QColor& color);

    // The named colours of the swatches, in order.
    static const QStringList& colorNames();

    QList<ZeThumbImage*> swatches;
    ZeThumbImage* curSwatch = nullptr;

signals:
    void colorChanged(const QColor& color);

private slots:
    void onColorSelected();
};

class ZeMeasureLineStyleWidget : public ZeMeasureStyleBase
{
    Q_OBJECT
public:
    explicit ZeMeasureLineStyleWidget(QWidget* parent = nullptr);
    void initConent() override;
    void setCurStyle(const int& style);

    QButtonGroup* buttonGroup = nullptr;

signals:
    void styleChanged(const int& style);

private slots:
    void onButtonGroupClicked(int index);

private:
    QPushButton* styleButton(const QString& icon, const QString& text);
};

class ZeMeasureLineWidthWidget : public ZeMeasureStyleBase
{
    Q_OBJECT
public:
    explicit ZeMeasureLineWidthWidget(QWidget* parent = nullptr);
    ~ZeMeasureLineWidthWidget() override;
    void initConent() override;
    void setCurWidth(const int& width);

    QLineEdit* widthEdit = nullptr;
    QSlider* widthSlider = nullptr;

signals:
    void widthChanged(const int& width);

private slots:
    void onLineEditFinished();
    // Takes the position that sliderMoved carries: value() still holds the
    // previous one while the signal runs.
    void onSliderMoved(int position);
};

class ZeMeasureFontWidget : public ZeMeasureStyleBase
{
    Q_OBJECT
public:
    explicit ZeMeasureFontWidget(QWidget* parent = nullptr);
    ~ZeMeasureFontWidget() override;
    void initConent() override;
    void setCurFamily(const int& family);
    void setCurSize(const int& size);

    // The combo's labels; the reported value is the index into the font table.
    static const QStringList& familyLabels();

    QComboBox* familyCombo = nullptr;
    QLineEdit* sizeEdit = nullptr;
    QSlider* sizeSlider = nullptr;

signals:
    void familyChanged(const int& family);
    void sizeChanged(const int& size);

private slots:
    void onComboIndexChanged(int index);
    void onLineEditFinished();
    void onSliderMoved(int position);
};

#endif
