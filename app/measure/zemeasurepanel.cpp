/*
 * Holds the style widgets and swaps pickers in the area above them. A style chosen by the user
 * comes up through a slot that stores it and then emits, while picker choices are forwarded signal
 * to signal. Values from outside go down through the setters, which store them and update the
 * widget. initConent must have run before the setters, setCurFlexPanel or the destructor, as they
 * all use what it creates.
 */
#include "zemeasurepanel.h"

#include "zemeasurepickers.h"
#include "zemeasurestyle.h"

#include <QVBoxLayout>

ZeMeasurePanel::ZeMeasurePanel(QWidget* parent) : ZePanel(parent)
{
    initPanel(QString());
    setCollapse(true);
}

// The style widgets outlive this part of the panel, and a focused edit
// reports its value when the window closes: nothing may reach the panel then.
ZeMeasurePanel::~ZeMeasurePanel()
{
    // The casts give the braced list one element type. Children are deleted by the QWidget
    // destructor, which runs after this body.
    for (QWidget* w : {static_cast<QWidget*>(colorWidget), static_cast<QWidget*>(lineStyleWidget),
                       static_cast<QWidget*>(lineWidthWidget), static_cast<QWidget*>(fontWidget)})
        w->disconnect(this);
}

void ZeMeasurePanel::enablePanel(const bool&) {}

void ZeMeasurePanel::initParams(const CamParams&) {}

void ZeMeasurePanel::initConent()
{
    // Made without a parent; addLayout below puts it under the content area's layout, so pickers
    // added later become children of m_content.
    flexLayout = new QVBoxLayout;
    flexLayout->setContentsMargins(0, 0, 0, 0);

    colorWidget = new ZeMeasureColorWidget(this);
    lineStyleWidget = new ZeMeasureLineStyleWidget(this);
    lineWidthWidget = new ZeMeasureLineWidthWidget(this);
    fontWidget = new ZeMeasureFontWidget(this);
    connect(colorWidget, &ZeMeasureColorWidget::colorChanged, this,
            &ZeMeasurePanel::onColorChanged);
    connect(lineStyleWidget, &ZeMeasureLineStyleWidget::styleChanged, this,
            &ZeMeasurePanel::onLineStyleChanged);
    connect(lineWidthWidget, &ZeMeasureLineWidthWidget::widthChanged, this,
            &ZeMeasurePanel::onLineWidthChanged);
    connect(fontWidget, &ZeMeasureFontWidget::familyChanged, this,
            &ZeMeasurePanel::onFontFamilyChanged);
    connect(fontWidget, &ZeMeasureFontWidget::sizeChanged, this,
            &ZeMeasurePanel::onFontSizeChanged);

    auto* layout = new QVBoxLayout(m_content);
    layout->setSpacing(m_spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(flexLayout);
    layout->addWidget(colorWidget);
    layout->addWidget(lineStyleWidget);
    layout->addWidget(lineWidthWidget);
    layout->addWidget(fontWidget);
}

// A shape picker's constructor reads a folder and makes an item per file, a cost paid here on
// first use. Connecting inside the test keeps it to one connection, so a click is reported once.
ZePolyShapeWidget* ZeMeasurePanel::shapeWidget()
{
    if (!m_shapeWidget) {
        m_shapeWidget = new ZePolyShapeWidget(this);
        connect(m_shapeWidget, &ZePolyShapeWidget::polySelected, this,
                &ZeMeasurePanel::polySelected);
    }
    return m_shapeWidget;
}

ZeStickerWidget* ZeMeasurePanel::stickerWidget()
{
    if (!m_stickerWidget) {
        m_stickerWidget = new ZeStickerWidget(this);
        connect(m_stickerWidget, &ZeStickerWidget::stickerSelected, this,
                &ZeMeasurePanel::stickerSelected);
    }
    return m_stickerWidget;
}

ZeBorderWidget* ZeMeasurePanel::borderWidget()
{
    if (!m_borderWidget) {
        m_borderWidget = new ZeBorderWidget(this);
        connect(m_borderWidget, &ZeBorderWidget::borderSelected, this,
                &ZeMeasurePanel::borderSelected);
    }
    return m_borderWidget;
}

// Function-pointer connect: the signal's ZE_FInfo and a receiver's
// tagZE_FInfo are one type but two names to a string connect.
ZeCompareWidget* ZeMeasurePanel::compareWidget()
{
    if (!m_compareWidget) {
        m_compareWidget = new ZeCompareWidget(this);
        connect(m_compareWidget, &ZeCompareWidget::imageCompared, this,
                &ZeMeasurePanel::imageCompared);
    }
    return m_compareWidget;
}

// The picker taken out is only hidden: it keeps its selection for next time.
void ZeMeasurePanel::setCurFlexPanel(const eFlexPanelType& type)
{
    if (type == curFlexPanel)
        return;
    // The area holds at most one picker. takeAt hands over the layout item, which must be deleted
    // here; that does not delete the widget, which is found again through its member pointer.
    if (flexLayout->count() > 0) {
        QLayoutItem* item = flexLayout->takeAt(0);
        if (item->widget())
            item->widget()->hide();
        delete item;
    }
    curFlexPanel = type;

    QWidget* picker = nullptr;
    // Going from FLEX_SHAPE to FLEX_BORDER hides the shape picker, then builds or reuses the
    // border picker. FLEX_NONE or an unknown value leaves the area empty.
    switch (type) {
    case FLEX_SHAPE: picker = shapeWidget(); break;
    case FLEX_STICKER: picker = stickerWidget(); break;
    case FLEX_BORDER: picker = borderWidget(); break;
    case FLEX_COMPARE: picker = compareWidget(); break;
    default: break;
    }
    // Added before it is shown: joining the layout moves it to the content
    // area, and a move hides a widget until the event loop shows it again.
    if (picker) {
        flexLayout->addWidget(picker);
        picker->show();
    }
}

// The way in for values from outside: it emits nothing itself, whereas onColorChanged takes the
// user's choice and does emit. The four setters below follow the same pattern.
void ZeMeasurePanel::setCurColor(const QColor& color)
{
    curColor = color;
    colorWidget->setCurColor(color);
}

void ZeMeasurePanel::setCurLineStyle(const int& style)
{
    curLineStyle = style;
    lineStyleWidget->setCurStyle(style);
}

void ZeMeasurePanel::setCurLineWidth(const int& width)
{
    curLineWidth = width;
    lineWidthWidget->setCurWidth(width);
}

void ZeMeasurePanel::setCurFontFamily(const int& family)
{
    curFontFamily = family;
    fontWidget->setCurFamily(family);
}

void ZeMeasurePanel::setCurFontSize(const int& size)
{
    curFontSize = size;
    fontWidget->setCurSize(size);
}

// Stored before the signal goes out, so a slot that reads curColor already sees the new value. The
// four slots below keep the same order.
void ZeMeasurePanel::onColorChanged(const QColor& color)
{
    curColor = color;
    emit colorChanged(color);
}

void ZeMeasurePanel::onLineStyleChanged(const int& style)
{
    curLineStyle = style;
    emit lineStyleChanged(style);
}

void ZeMeasurePanel::onLineWidthChanged(const int& width)
{
    curLineWidth = width;
    emit lineWidthChanged(width);
}

void ZeMeasurePanel::onFontFamilyChanged(const int& family)
{
    curFontFamily = family;
    emit fontFamilyChanged(family);
}

void ZeMeasurePanel::onFontSizeChanged(const int& size)
{
    curFontSize = size;
    emit fontSizeChanged(size);
}
