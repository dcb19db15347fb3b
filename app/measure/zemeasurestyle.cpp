#include "zemeasurestyle.h"

#include <QVBoxLayout>

ZeMeasureStyleBase::ZeMeasureStyleBase(QWidget* parent) : ZePanel(parent) {}

void ZeMeasureStyleBase::initConent()
{
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(m_spacing);
}

// Built without a title: only the content shows.
void ZeMeasureStyleBase::initFrame()
{
    initPanel(QString());
    m_navBar->hide();
    m_content->setContentsMargins(0, 0, 0, 0);
    setCollapse(true);
}

ZeMeasureColorWidget::ZeMeasureColorWidget(QWidget* parent) : ZeMeasureStyleBase(parent)
{
    initFrame();
}

void ZeMeasureColorWidget::setCurColor(const QColor&) {}

ZeMeasureLineStyleWidget::ZeMeasureLineStyleWidget(QWidget* parent) : ZeMeasureStyleBase(parent)
{
    initFrame();
}

void ZeMeasureLineStyleWidget::setCurStyle(const int&) {}

ZeMeasureLineWidthWidget::ZeMeasureLineWidthWidget(QWidget* parent) : ZeMeasureStyleBase(parent)
{
    initFrame();
}

void ZeMeasureLineWidthWidget::setCurWidth(const int&) {}

ZeMeasureFontWidget::ZeMeasureFontWidget(QWidget* parent) : ZeMeasureStyleBase(parent)
{
    initFrame();
}

void ZeMeasureFontWidget::setCurFamily(const int&) {}

void ZeMeasureFontWidget::setCurSize(const int&) {}
