#ifndef ZEMEASUREPANEL_H
#define ZEMEASUREPANEL_H

#include "zeborderstyle.h"
#include "zefinfo.h"
#include "zepanel.h"
#include "zeshape.h"

#include <QColor>

class QVBoxLayout;
class ZeMeasureColorWidget;
class ZeMeasureLineStyleWidget;
class ZeMeasureLineWidthWidget;
class ZeMeasureFontWidget;
class ZePolyShapeWidget;
class ZeStickerWidget;
class ZeBorderWidget;
class ZeCompareWidget;

// What the panel's flexible area shows.
enum eFlexPanelType : int {
    FLEX_NONE = 0,
    FLEX_SHAPE = 1,
    FLEX_STICKER = 2,
    FLEX_BORDER = 3,
    FLEX_COMPARE = 4
};

// The side panel beside the measurement tool bar: a picker area over the
// four style widgets. It passes every choice on as a signal and remembers the
// last value of each style. The pickers are built on first use and kept,
// with their selection, while another one shows.
class ZeMeasurePanel : public ZePanel
{
    Q_OBJECT
public:
    explicit ZeMeasurePanel(QWidget* parent = nullptr);
    ~ZeMeasurePanel() override;

    void enablePanel(const bool& enable) override;
    void initParams(const CamParams& params) override;
    void initConent() override;

    void setCurFlexPanel(const eFlexPanelType& type);
    void setCurColor(const QColor& color);
    void setCurLineStyle(const int& style);
    void setCurLineWidth(const int& width);
    void setCurFontFamily(const int& family);
    void setCurFontSize(const int& size);

    // Each picker, built and connected on the first call.
    ZePolyShapeWidget* shapeWidget();
    ZeStickerWidget* stickerWidget();
    ZeBorderWidget* borderWidget();
    ZeCompareWidget* compareWidget();
    // Whether a picker exists yet, without building it.
    bool hasBorderWidget() const { return m_borderWidget != nullptr; }
    bool hasCompareWidget() const { return m_compareWidget != nullptr; }

    QVBoxLayout* flexLayout = nullptr;
    eFlexPanelType curFlexPanel = FLEX_NONE;
    ZeMeasureColorWidget* colorWidget = nullptr;
    ZeMeasureLineStyleWidget* lineStyleWidget = nullptr;
    ZeMeasureLineWidthWidget* lineWidthWidget = nullptr;
    ZeMeasureFontWidget* fontWidget = nullptr;
    QColor curColor;
    int curLineStyle = 0;
    int curLineWidth = 0;
    int curFontFamily = 0;
    int curFontSize = 0;

signals:
    void polySelected(const eShapeType& type);
    void stickerSelected(const QString& stickerPath);
    void borderSelected(const eBorderStyle& style);
    void imageCompared(const ZE_FInfo& info);
    void colorChanged(const QColor& color);
    void lineStyleChanged(const int& style);
    void lineWidthChanged(const int& width);
    void fontFamilyChanged(const int& family);
    void fontSizeChanged(const int& size);

private slots:
    void onColorChanged(const QColor& color);
    void onLineStyleChanged(const int& style);
    void onLineWidthChanged(const int& width);
    void onFontFamilyChanged(const int& family);
    void onFontSizeChanged(const int& size);

private:
    ZePolyShapeWidget* m_shapeWidget = nullptr;
    ZeStickerWidget* m_stickerWidget = nullptr;
    ZeBorderWidget* m_borderWidget = nullptr;
    ZeCompareWidget* m_compareWidget = nullptr;
};

#endif
