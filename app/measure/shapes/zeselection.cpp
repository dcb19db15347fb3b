/*
 * Strokes the frame twice, solid white and then black dashes on top, so the outline shows on light
 * and dark pictures alike. The flags cleared in the constructor keep the user's colour, style and
 * width out of the pen it starts from.
 */
#include "zeselection.h"
#include "zeglobal.h"
#include "zemaploader.h"
#include "zemeasurebuffer.h"

#include <QPainter>

ZeSelection::ZeSelection()
    : ZeRect(SHAPE_SELECTION, ZeMapLoader::instance().value("id_mb_selection"))
{
    useColor = false;
    useLineStyle = false;
    useLineWidth = false;
}

void ZeSelection::paintShapeContent(QPainter& painter)
{
    if (pts.size() < 8)
        return;
    // 2 screen pixels at a window ratio of 1, which is 4 image pixels at a screen2img of 0.5.
    const double w = (1.5 * g_windowRatio + 0.5) / ZeMeasureBuffer::instance().screen2img;
    QPen pen = painter.pen();
    pen.setWidth(int(w));
    pen.setColor(Qt::white);
    painter.setPen(pen);
    painter.drawRect(frame());
    pen.setColor(Qt::black);
    pen.setStyle(Qt::DashLine);
    pen.setDashPattern({w, w, w, w});
    painter.setPen(pen);
    painter.drawRect(frame());
}

QPointF ZeSelection::labelRoot() const
{
    return QPointF(0, 0);
}

QStringList ZeSelection::labelStringList() const
{
    return QStringList();
}
