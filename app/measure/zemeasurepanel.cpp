#include "zemeasurepanel.h"

#include "zemeasurestyle.h"

#include <QVBoxLayout>

ZeMeasurePanel::ZeMeasurePanel(QWidget* parent) : ZePanel(parent)
{
    initPanel(QString());
    setCollapse(true);
}

void ZeMeasurePanel::enablePanel(const bool&) {}

void ZeMeasurePanel::initParams(const CamParams&) {}

void ZeMeasurePanel::initConent()
{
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

// Without pickers the area stays empty whatever is asked; the choice is kept
// so that asking again for the same one does nothing.
void ZeMeasurePanel::setCurFlexPanel(const eFlexPanelType& type)
{
    if (type == curFlexPanel)
        return;
    if (flexLayout->count() > 0) {
        QLayoutItem* item = flexLayout->takeAt(0);
        if (item->widget())
            item->widget()->hide();
        delete item;
    }
    curFlexPanel = type;
}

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
