/*
 * Paints a rounded two-layer button and reports clicks. At rest the face lies above an edge in the
 * pressed colour; while held it moves down by the shadow margin and covers that edge. The pressed
 * flag steers both the painting and the caption's margins, so every change of it is followed by
 * placeCaption and a repaint. A disabled button turns grey and ignores presses.
 */
#include "zebutton.h"
#include "zeglobal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

ZeButton::ZeButton(const QColor& normal, const QColor& pressed, QWidget* parent)
    : QWidget(parent), m_normalColor(normal), m_pressedColor(pressed),
      m_shadowMargin(ZeScaledReal(4))
{
    m_textLabel = new QLabel(this);
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setStyleSheet("color:white");
    m_leftImageLabel = new QLabel(this);
    m_rightImageLabel = new QLabel(this);

    m_layout = new QHBoxLayout(this);
    m_layout->setSpacing(ZeScaled(10));
    m_layout->addWidget(m_leftImageLabel);
    m_layout->addWidget(m_textLabel);
    m_layout->addWidget(m_rightImageLabel);
    // Needs the layout and the shadow margin, so it follows their setup.
    placeCaption();
    m_leftImageLabel->hide();
    m_rightImageLabel->hide();
}

void ZeButton::setColor(const QColor& normal, const QColor& pressed)
{
    m_normalColor = normal;
    m_pressedColor = pressed;
    update();
}

void ZeButton::setShadowMargin(const double& margin)
{
    m_shadowMargin = margin;
    // The margin is kept free below the caption, as placeCaption does at rest.
    m_layout->setContentsMargins(0, 0, 0, int(m_shadowMargin));
    update();
}

void ZeButton::setImage(const QString& path, const bool& left)
{
    QLabel* label = left ? m_leftImageLabel : m_rightImageLabel;
    // An empty path hides only the chosen side; the picture on the other side stays as it is.
    if (path.isEmpty()) {
        label->hide();
        return;
    }
    label->setStyleSheet(QString("image:url(%1)").arg(path));
    label->show();
}

void ZeButton::enableBtn(const bool& enable)
{
    if (m_enabled == enable)
        return;
    m_enabled = enable;
    update();
}

// The caption sits on the face: over the edge while held, above it at rest.
void ZeButton::placeCaption()
{
    const int m = int(m_shadowMargin);
    if (m_pressed)
        m_layout->setContentsMargins(0, m, 0, 0);
    else
        m_layout->setContentsMargins(0, 0, 0, m);
}

void ZeButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double m = m_shadowMargin;
    // The face is lower than the widget by the margin, which leaves room to move. A height of 44
    // and a margin of 4 give a face of 40 with a corner radius of 20.
    const double f = height() - m;
    const double r = f / 2;

    // While held, the face fills exactly the rectangle of the edge, so the edge need not be drawn.
    if (!m_pressed) {
        QPainterPath edge;
        edge.addRoundedRect(QRectF(0, m, w, f), r, r);
        painter.fillPath(edge, m_enabled ? m_pressedColor : QColor(Qt::darkGray));
    }
    QPainterPath face;
    face.addRoundedRect(QRectF(0, m_pressed ? m : 0, w, f), r, r);
    painter.fillPath(face, m_enabled ? m_normalColor : QColor("#a6a6a6"));

    QLinearGradient gloss(QPointF(w / 2, 0), QPointF(w / 2, f));
    QColor top(Qt::white);
    top.setAlphaF(0.3);
    QColor bottom(Qt::white);
    bottom.setAlphaF(0.0);
    gloss.setColorAt(0, top);
    gloss.setColorAt(1, bottom);
    // Filled through the face's own path, so the white sheen fading downwards keeps to the rounded
    // shape in both positions.
    painter.fillPath(face, gloss);
}

void ZeButton::mousePressEvent(QMouseEvent*)
{
    if (!m_enabled)
        return;
    m_pressed = true;
    placeCaption();
    update();
}

void ZeButton::mouseReleaseEvent(QMouseEvent*)
{
    // A release counts only after a press that was accepted while the button was enabled.
    if (!m_enabled || !m_pressed)
        return;
    m_pressed = false;
    placeCaption();
    update();
    // Last: a receiver may delete this button (the launch page does).
    emit clicked();
}

// A picture beside the caption is a square cell as high as the face's content.
void ZeButton::resizeEvent(QResizeEvent* event)
{
    // contentsRect does not include the layout's margins, so the shadow margin is taken off here:
    // 44 - 4 gives a cell 40 wide. A button lower than its margin gets 0 rather than a negative
    // width.
    const int side = qMax(0, contentsRect().height() - int(m_shadowMargin));
    m_leftImageLabel->setFixedWidth(side);
    m_rightImageLabel->setFixedWidth(side);
    QWidget::resizeEvent(event);
}
