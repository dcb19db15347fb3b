/*
 * Draws a card and runs its hover zoom. Entering or leaving a clickable card flips the hover flag,
 * recolours the bar and starts an animation of the scale property. Each step goes through
 * setScale, which asks for a repaint, and the paint handler turns the scale into layout margins
 * that resize the content.
 */
#include "zebasewidget.h"
#include "zeglobal.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QVBoxLayout>

ZeBaseWidget::ZeBaseWidget(bool clickable, int id, QColor barColor, QColor barHoverColor,
                           QWidget* parent)
    : QWidget(parent), m_clickable(clickable), m_id(id), m_barColor(barColor),
      m_barHoverColor(barHoverColor)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* panel = new QWidget(this);
    panel->setObjectName("BaseMainWidget");
    panel->setStyleSheet("#BaseMainWidget{background-color:white}");
    outer->addWidget(panel);

    auto* shadow = new QGraphicsDropShadowEffect(panel);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor("#a6a6a6"));
    // The same length is the smallest margin in paintEvent; a larger blur alone would be cut off
    // at the card's edge.
    shadow->setBlurRadius(ZeScaledReal(25));
    panel->setGraphicsEffect(shadow);

    m_mainWidget = new QWidget(panel);
    m_barLabel = new QLabel(panel);
    auto* column = new QVBoxLayout(panel);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_mainWidget);
    column->addWidget(m_barLabel);

    if (m_barColor.isValid()) {
        m_barLabel->setAutoFillBackground(true);
        setBarColor(m_barColor);
    }
    m_barLabel->setFixedHeight(ZeScaled(20));
    // An invalid colour means a card without a bar, and the content then takes its room.
    m_barLabel->setVisible(m_barColor.isValid());

    m_scale = m_clickable ? m_minScale : 1.0;
    update();
}

void ZeBaseWidget::setScale(double scale)
{
    m_scale = scale;
    update();
}

void ZeBaseWidget::setBarColor(const QColor& color)
{
    QPalette pal = m_barLabel->palette();
    pal.setColor(QPalette::All, QPalette::Window, color);
    m_barLabel->setPalette(pal);
}

// The zoom works through the margins, so the shadow always has its room and
// the content relays out instead of being stretched.
void ZeBaseWidget::paintEvent(QPaintEvent* event)
{
    // For a width of 450 and a shadow margin of 25, the resting scale of 0.96 gives 9 + 25 = 34,
    // and full scale gives 25. Width alone decides, so all four sides move equally.
    const int margin = int(width() * (1 - m_scale) * 0.5 + ZeScaledReal(25));
    // The four margins are always equal, so the top one stands for all. A repaint at an unchanged
    // size ends here without touching the layout.
    if (margin != layout()->contentsMargins().top()) {
        layout()->setContentsMargins(margin, margin, margin, margin);
        m_barLabel->setFixedHeight(int(ZeScaledReal(20) * m_scale));
    }
    QWidget::paintEvent(event);
}

void ZeBaseWidget::enterEvent(QEvent* event)
{
    if (m_clickable) {
        // Set before the animation starts, which reads it to choose its direction.
        m_hovered = true;
        if (m_barHoverColor.isValid())
            setBarColor(m_barHoverColor);
        doHighlightAnimation();
    }
    QWidget::enterEvent(event);
}

void ZeBaseWidget::leaveEvent(QEvent* event)
{
    if (m_clickable) {
        m_hovered = false;
        if (m_barColor.isValid())
            setBarColor(m_barColor);
        doHighlightAnimation();
    }
    QWidget::leaveEvent(event);
}

void ZeBaseWidget::mousePressEvent(QMouseEvent* event)
{
    // The base handler ignores the press, so it passes on to the parent widget.
    if (!m_clickable) {
        QWidget::mousePressEvent(event);
        return;
    }
    emit clicked(m_id);
}

// Always from the fixed end values: a change of direction jumps to the new
// start, and Qt stops the older animation of the same property.
void ZeBaseWidget::doHighlightAnimation()
{
    auto* anim = new QPropertyAnimation(this, "scale", this);
    anim->setDuration(160);
    anim->setEasingCurve(QEasingCurve::OutQuad);
    anim->setStartValue(m_hovered ? m_minScale : 1.0);
    anim->setEndValue(m_hovered ? 1.0 : m_minScale);
    // The animation deletes itself when finished; its parent covers a card destroyed while it
    // runs.
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}
