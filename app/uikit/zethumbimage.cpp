/*
 * Draws one thumbnail in layers: a rectangular or elliptical clip, the fill colour, the SVG
 * drawing if there is one, whatever the base class paints, and the frame on top. Setting a path
 * either builds an SVG renderer or hands a loaded picture to the base class. Selection changes the
 * frame colour alone, while hovering creates and shows the delete button when the owner has set
 * deletable. Presses and delete clicks leave as signals, so the owner decides what happens to the
 * item.
 */
#include "zethumbimage.h"

#include "zeglobal.h"
#include "zethumbmanager.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSvgRenderer>

namespace {
constexpr double kFramePen = 1.6;
}

ZeThumbImage::ZeThumbImage(const bool& fitInside, QWidget* parent) : ZeImageView(fitInside, parent)
{
}

QPushButton* ZeThumbImage::deleteButton()
{
    if (m_deleteBtn)
        return m_deleteBtn;
    m_deleteBtn = new QPushButton(this);
    m_deleteBtn->setFlat(true);
    m_deleteBtn->setFixedSize(ZeScaled(36), ZeScaled(36));
    m_deleteBtn->setStyleSheet("border-image:url(:/images/no.png)");
    m_deleteBtn->setCursor(Qt::PointingHandCursor);
    connect(m_deleteBtn, &QPushButton::clicked, this, &ZeThumbImage::removed);

    QHBoxLayout* layout = new QHBoxLayout(this);
    const int m = ZeScaled(8);
    layout->setContentsMargins(m, m, m, m);
    layout->addWidget(m_deleteBtn, 0, Qt::AlignTop | Qt::AlignRight);
    m_deleteBtn->hide();
    return m_deleteBtn;
}

void ZeThumbImage::setThumbImage(const QString& path, const bool& useThumbnail)
{
    if (path.contains(".svg")) {
        // The renderer is a child of this widget, so without this delete each new SVG path would
        // leave the previous renderer alive until the widget goes.
        delete m_svgRenderer;
        m_svgRenderer = new QSvgRenderer(path, this);
        update();
        return;
    }
    QImage picture = useThumbnail ? ZeThumbManager::instance().getThumbnail(path) : ZeThumbManager::loadPicture(path);
    setImage(picture);
}

void ZeThumbImage::setSelected(const bool& value)
{
    // Without selectable the call has no effect in either direction; an unchanged value skips the
    // repaint.
    if (!selectable || selected == value)
        return;
    selected = value;
    update();
}

void ZeThumbImage::paint(QPainter& painter)
{
    const QRectF r = rect();
    QPainterPath clip;
    if (ellipse)
        clip.addEllipse(r);
    else
        clip.addRect(r);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(clip, Qt::ReplaceClip);
    painter.fillPath(clip, fillColor);
    if (m_svgRenderer)
        m_svgRenderer->render(&painter, r);
    ZeImageView::paint(painter);

    QPen pen(selected ? selectedBorderColor : borderColor, kFramePen);
    // Set again so the frame is smooth whatever state the base class left the painter in.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its outline, so the frame moves in by half its width to stay within the
    // clip. At 100 pixels wide it runs from 0.8 to 99.2, and the stroke covers 0 to 100.
    const double half = kFramePen / 2;
    const QRectF frame = r.adjusted(half, half, -half, -half);
    if (ellipse)
        painter.drawEllipse(frame);
    else
        painter.drawRect(frame);
}

void ZeThumbImage::mousePressEvent(QMouseEvent* event)
{
    emit clicked();
    ZeImageView::mousePressEvent(event);
}

void ZeThumbImage::enterEvent(QEvent* event)
{
    if (deletable)
        deleteButton()->show();
    ZeImageView::enterEvent(event);
}

void ZeThumbImage::leaveEvent(QEvent* event)
{
    if (deletable && m_deleteBtn)
        m_deleteBtn->hide();
    ZeImageView::leaveEvent(event);
}
