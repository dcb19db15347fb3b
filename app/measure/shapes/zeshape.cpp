/*
 * Carries what the shapes have in common: their points, hit tests, moves, the label and the order
 * of painting. paintShape() sets up the pen, calls the virtual paintShapeContent(), and for a
 * selected shape adds the handles and the label. isResized() returns an index into pts, which
 * resize() then takes. Sizes and tolerances come from the shared ZeMeasureBuffer, and dividing by
 * its screen2img turns screen pixels into image pixels.
 */
#include "zeshape.h"
#include "zemeasurebuffer.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>

ZeShape::ZeShape(const eShapeType& type_, const QString& name_)
    : type(type_)
    , name(name_)
{
    const ZeMeasureBuffer& mb = ZeMeasureBuffer::instance();
    defaultSize = 100.0 / mb.screen2img;
    const QRect wr = mb.workingRect();
    center = QPointF((wr.left() + wr.right()) / 2, (wr.top() + wr.bottom()) / 2);
}

ZeShape::~ZeShape() = default;

int ZeShape::isResized(const QPointF& p) const
{
    const ZeMeasureBuffer& mb = ZeMeasureBuffer::instance();
    const double r = mb.markRadius + mb.hitTolerance;
    for (int i = 0; i < pts.size(); ++i) {
        if (calcDistance(pts[i], p) < r)
            return i;
    }
    return -1;
}

int ZeShape::handleAmong(const QPointF& p, const QList<int>& indices) const
{
    const ZeMeasureBuffer& mb = ZeMeasureBuffer::instance();
    const double r = mb.markRadius + mb.hitTolerance;
    for (int i : indices) {
        // The range check lets a caller name an index that pts may lack, as ZeCircle does with 1.
        if (i >= 0 && i < pts.size() && calcDistance(pts[i], p) < r)
            return i;
    }
    return -1;
}

bool ZeShape::isMoved(const QPointF&) const
{
    return false;
}

bool ZeShape::isLabelMoved(const QPointF& p) const
{
    // paintShapeLabel() sets labelRect, so the answer refers to where the label was last painted,
    // not to a later moveLabel().
    return showLabel && labelRect.contains(p);
}

void ZeShape::resize(int handle, const QPointF& p)
{
    if (handle >= 0 && handle < pts.size())
        pts[handle] = p;
}

void ZeShape::move(const QPointF& delta)
{
    for (QPointF& p : pts)
        p += delta;
}

void ZeShape::moveLabel(const QPointF& delta)
{
    labelOffset += delta;
}

void ZeShape::paintShapeContent(QPainter&)
{
}

void ZeShape::paintMarks(QPainter& painter, const QList<QPointF>& points)
{
    const double r = ZeMeasureBuffer::instance().markRadius;
    painter.save();
    painter.setPen(QPen(Qt::white, 0));
    painter.setBrush(QBrush(QColor(255, 255, 255, 160), Qt::SolidPattern));
    for (const QPointF& p : points)
        painter.drawEllipse(QRectF(p - QPointF(r, r), QSizeF(2 * r, 2 * r)));
    painter.restore();
}

void ZeShape::paintShapeMark(QPainter& painter)
{
    paintMarks(painter, pts);
}

void ZeShape::paintShapeLabel(QPainter& painter)
{
    const QStringList lines = labelStringList();
    if (lines.isEmpty())
        return;
    const ZeMeasureBuffer& mb = ZeMeasureBuffer::instance();
    QFont font;
    // setPixelSize() accepts only sizes above zero, and int(11 / screen2img) drops to 0 once
    // screen2img passes 11.
    font.setPixelSize(qMax(1, int(11 / mb.screen2img)));
    const QFontMetrics fm(font);
    const double u = 1.2 * fm.height();
    const int n = lines.size();
    const QPointF root = labelRoot() + labelOffset;
    const int w = int(100 / mb.screen2img);
    labelRect = QRectF(int(root.x() - w / 2), int(root.y() - n * u - mb.hitTolerance), w, int(n * u));

    painter.save();
    painter.setPen(Qt::transparent);
    painter.setBrush(QBrush(QColor(255, 255, 255, 160), Qt::SolidPattern));
    painter.drawRoundedRect(labelRect, 5, 5);
    painter.restore();

    painter.save();
    painter.setFont(font);
    for (int k = 0; k < n; ++k) {
        const double lw = 1.2 * fm.horizontalAdvance(lines[k]);
        // Lines stack upwards from hitTolerance above the root: with three of them and u = 20 the
        // tops lie 60, 40 and 20 above that.
        const QRectF box(root.x() - lw / 2, root.y() - mb.hitTolerance - (n - k) * u, lw, u);
        painter.drawText(box, Qt::AlignCenter, lines[k]);
    }
    painter.restore();
}

QRectF ZeShape::boundingRect() const
{
    const QRect wr = ZeMeasureBuffer::instance().workingRect();
    // The limits start swapped, right for the minimum and left for the maximum, so that points
    // within the working rect replace them.
    double minX = wr.right(), minY = wr.bottom(), maxX = wr.left(), maxY = wr.top();
    for (const QPointF& p : pts) {
        minX = qMin(minX, p.x());
        minY = qMin(minY, p.y());
        maxX = qMax(maxX, p.x());
        maxY = qMax(maxY, p.y());
    }
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

QPointF ZeShape::labelRoot() const
{
    return QPointF(0, 0);
}

QStringList ZeShape::labelStringList() const
{
    return QStringList();
}

void ZeShape::paintShape(QPainter& painter)
{
    painter.save();
    QPen pen(Qt::black, 1, Qt::SolidLine);
    // With the three flags off a shape gets a plain black pen 1 wide, which ZeCrop, ZeGuides and
    // ZeSelection then change themselves.
    if (useColor)
        pen.setColor(color);
    if (useLineStyle) {
        if (lineStyle == LINE_DASH)
            pen.setStyle(Qt::DashLine);
        else if (lineStyle == LINE_DOT)
            pen.setStyle(Qt::DotLine);
    }
    if (useLineWidth)
        pen.setWidth(lineWidth);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    paintShapeContent(painter);
    // Restored before the handles and label, so that pen changes made by the content do not reach
    // them.
    painter.restore();
    if (selected) {
        paintShapeMark(painter);
        if (showLabel)
            paintShapeLabel(painter);
    }
}

void ZeShape::setPts(const QList<QPointF>& newPts)
{
    if (&newPts == &pts)
        return;
    pts = newPts;
}

void ZeShape::backupPts()
{
    // QList shares its data until one side is written, so later changes to pts leave this copy as
    // it was.
    savedPts = pts;
}

double ZeShape::calcDistance(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

bool ZeShape::pointOnLine(const QPointF& a, const QPointF& b, const QPointF& p)
{
    const double excess = calcDistance(p, a) + calcDistance(p, b) - calcDistance(a, b);
    return excess < ZeMeasureBuffer::instance().hitTolerance;
}

QPointF ZeShape::calcFootPt(const QPointF& p, const QPointF& a, const QPointF& b)
{
    // A vertical line has no slope to compute, as the division would be by zero; its foot is level
    // with p.
    if (a.x() == b.x())
        return QPointF(a.x(), p.y());
    const double k = (a.y() - b.y()) / (a.x() - b.x());
    // For a = (0, 0), b = (10, 10) and p = (10, 0), k is 1 and the foot is (5, 5).
    const double x = (a.x() * k * k + p.y() * k + p.x() - a.y() * k) / (k * k + 1);
    return QPointF(x, k * x + (a.y() - a.x() * k));
}

QString ZeShape::getLabelString(eLabelType type, double value)
{
    static const char* const words[] = {"Length", "Width", "Height", "Diameter", "Perimeter", "Area"};
    const QString word = (type >= 0 && type <= LABEL_AREA) ? QString::fromLatin1(words[type]) : QString();
    // Adding 0.5 before the cut rounds values from zero up to the nearest whole: 12.5 shows as 13.
    return word + " " + QString::number(qint64(value + 0.5)) + " px";
}
