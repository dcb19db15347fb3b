/*
 * Paints a frame along the inside edge of the working rectangle and answers hits on it. band
 * supplies the same path for both, so what is drawn is what can be pressed.
 */
#include "zeborder.h"
#include "zemaploader.h"
#include "zemeasurebuffer.h"

#include <QPainter>

ZeBorder::ZeBorder()
    : ZeShape(SHAPE_BORDER, ZeMapLoader::instance().value("id_mb_border"))
{
    useLineStyle = false;
    lineWidth = 6;
}

void ZeBorder::setBorderStyle(int style)
{
    borderStyle = style;
    // A style that fails this test is still stored, but the earlier brush stays.
    if (isBorderStyle(style))
        brushStyle = borderBrushStyle(style);
}

QPainterPath ZeBorder::band() const
{
    const ZeMeasureBuffer& mb = ZeMeasureBuffer::instance();
    const QRect wr = mb.workingRect();
    const QRectF outer(wr.x(), wr.y(), wr.width(), wr.height());
    // A width of 6 at a scale of 2 gives a band 3 thick.
    const double t = lineWidth / mb.screen2img;
    QPainterPath out, in;
    out.addRect(outer);
    in.addRect(outer.adjusted(t, t, -t, -t));
    return out.subtracted(in);
}

int ZeBorder::isResized(const QPointF&) const
{
    // No point counts as a resize grip.
    return -1;
}

bool ZeBorder::isMoved(const QPointF& p) const
{
    if (borderStyle == BorderNone)
        return false;
    // Presses beyond the picture arrive clamped onto these lines.
    const QRect wr = ZeMeasureBuffer::instance().workingRect();
    const double x1 = wr.x(), y1 = wr.y(), x2 = x1 + wr.width(), y2 = y1 + wr.height();
    if (p.x() == x1 || p.x() == x2 || p.y() == y1 || p.y() == y2)
        return false;
    return band().contains(p);
}

void ZeBorder::paintShapeContent(QPainter& painter)
{
    if (borderStyle == BorderNone)
        return;
    painter.fillPath(band(), QBrush(color, brushStyle));
}
