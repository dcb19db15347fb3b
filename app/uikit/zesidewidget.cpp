/*
 * Builds a fixed-width column with a drop shadow, whose vertical layout holds a page stack and,
 * above it, an optional widget. The background comes from a style sheet, which paintEvent() draws
 * through the style.
 */
#include "zesidewidget.h"

#include "zeglobal.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QStackedWidget>
#include <QStyleOption>
#include <QVBoxLayout>

ZeSideWidget::ZeSideWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("SideWidget");
    // The id selector keeps the rule off the child widgets and relies on the object name set
    // above.
    setStyleSheet(QString("#SideWidget{border:none;background-color:%1}").arg("#f2f2f2"));
    setFixedWidth(ZeScaled(280));
    setContentsMargins(0, 0, 0, 0);

    QGraphicsDropShadowEffect* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(ZeScaledReal(5), ZeScaledReal(5));
    shadow->setColor(QColor("#d9d9d9"));
    shadow->setBlurRadius(ZeScaledReal(20));
    setGraphicsEffect(shadow);

    m_stackedWidget = new QStackedWidget(this);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(1);
    m_layout->addWidget(m_stackedWidget);
}

void ZeSideWidget::setStillWidget(QWidget* widget)
{
    if (widget)
        m_layout->insertWidget(0, widget);
}

double ZeSideWidget::getEffectMargin() const
{
    // With unscaled values this gives 20 + 5 = 25; without a drop shadow in place it gives 0.
    const auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect());
    return shadow ? shadow->blurRadius() + shadow->yOffset() : 0.0;
}

void ZeSideWidget::paintEvent(QPaintEvent* event)
{
    // A plain QWidget subclass paints its style-sheet background only this way.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
