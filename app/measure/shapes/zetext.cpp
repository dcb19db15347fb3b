/*
 * Draws a text box in image coordinates and supplies the editor widget that is laid over it in
 * canvas pixels. The editing flag decides which of the two is in charge: while it is set the shape
 * paints no text, refuses to move and does not ask for a second editor. The box and the editor
 * share no state here, so text, colour, font and position have to be handed to the editor by its
 * user.
 */
#include "zetext.h"
#include "zefont.h"
#include "zeglobal.h"
#include "zemaploader.h"
#include "zemeasurebuffer.h"

#include <QFontMetrics>
#include <QPainter>

#include <limits>

ZeText::ZeText()
    : ZeRect(SHAPE_TEXT, ZeMapLoader::instance().value("id_mb_text"))
{
    // Turns off the line options and turns on the font option that the base class leaves off.
    useLineStyle = false;
    useLineWidth = false;
    useFont = true;
    fontFamily = FONT_ROBOTO_REGULAR;
    fontSize = 12;
}

QString ZeText::placeholder()
{
    return QStringLiteral("Click here to edit.");
}

QString ZeText::shownText() const
{
    if (editing)
        return QString();
    return text.isEmpty() ? placeholder() : text;
}

bool ZeText::canEdit(const QPointF& p) const
{
    if (editing || pts.size() < 8)
        return false;
    // The band within the tolerance of the edge does not open the editor. With a tolerance of 5, a
    // frame from 0 to 100 opens it between 5 and 95.
    const double tol = ZeMeasureBuffer::instance().hitTolerance;
    return frame().adjusted(tol, tol, -tol, -tol).contains(p);
}

bool ZeText::isMoved(const QPointF& p) const
{
    if (!editing)
        return ZeRect::isMoved(p);
    // The first four points are the corners, walked here in the order 0, 3, 2, 1, 0.
    if (pts.size() < 8)
        return false;
    // While typing the inside belongs to the editor; only the edges grab.
    return pointOnLine(pts[0], pts[3], p) || pointOnLine(pts[3], pts[2], p) || pointOnLine(pts[2], pts[1], p)
        || pointOnLine(pts[1], pts[0], p);
}

void ZeText::move(const QPointF& delta)
{
    // Even if an edge is grabbed while typing, the box stays put under the editor.
    if (!editing)
        ZeRect::move(delta);
}

void ZeText::paintShapeContent(QPainter& painter)
{
    if (pts.size() < 8)
        return;
    // Dividing by screen2img turns the font size into image pixels: 12 at 0.5 gives 24, while 12
    // at 24 gives 0.5, which truncates to 0 and is raised to 1.
    const ZeMeasureBuffer& mb = ZeMeasureBuffer::instance();
    // A far zoom-out would give size 0, which a font cannot take.
    const int px = qMax(1, int(fontSize / mb.screen2img));
    painter.setFont(ZeFont::instance().getFont(eFontType(fontFamily), px));
    const double tol = mb.hitTolerance;
    // A box narrower than twice the tolerance gets a negative width here, which the bound below
    // turns into 0.
    const QRectF box = frame().adjusted(tol, tol, -tol, -tol);
    // A box read from a file can be wider than an int holds.
    const int room = int(qBound(0.0, box.width(), double(std::numeric_limits<int>::max())));
    // The font must be set before this, because the painter's metrics follow its current font and
    // the cut would otherwise be measured with another one.
    const QString shown =
        painter.fontMetrics().elidedText(shownText(), Qt::ElideRight, room, Qt::TextShowMnemonic);
    painter.drawText(box, Qt::AlignHCenter, shown);
}

void ZeText::paintShapeMark(QPainter& painter)
{
    ZeShape::paintShapeMark(painter);
    if (pts.size() < 8)
        return;
    painter.save();
    painter.setPen(QPen(Qt::white, 0, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame());
    painter.restore();
}

QPointF ZeText::labelRoot() const
{
    return QPointF(0, 0);
}

QStringList ZeText::labelStringList() const
{
    // An empty list replaces the measurements a rectangle would show.
    return QStringList();
}

ZeTextEditPanel::ZeTextEditPanel(const QString& text, QWidget* parent)
    : QTextEdit(parent)
{
    // Closing the editor also deletes it, so a pointer to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setLineWrapMode(QTextEdit::NoWrap);
    setStyleSheet("background-color:rgba(255, 255, 255, 0.6);border:none;border-radius:5px;");
    setPlainText(text);
    setFocus(Qt::OtherFocusReason);
}

void ZeTextEditPanel::setColor(const QColor& color)
{
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Text, QBrush(color, Qt::SolidPattern));
    setPalette(pal);
}

void ZeTextEditPanel::setFontFamily(const int& family)
{
    // pixelSize() is -1 while the font is sized in points. The new face then keeps the size 1
    // requested below until setFontSize is called.
    const int px = font().pixelSize();
    QFont f = ZeFont::instance().getFont(eFontType(family), 1);
    if (px > 0)
        f.setPixelSize(px);
    setFont(f);
}

void ZeTextEditPanel::setFontSize(const int& size)
{
    QFont f = font();
    f.setPixelSize(qMax(1, ZeScaled(float(size))));
    setFont(f);
}

QRect ZeTextEditPanel::geometryFor(const QRectF& box, double scale, const QPointF& offset)
{
    const double left = box.x() * scale + offset.x() + 5;
    const double top = box.y() * scale + offset.y() + 5;
    // The size is the difference of the rounded edges, so the far edges land on whole pixels too.
    // A box at (10, 20) of 100 by 50, with scale 2 and offset (30, 0), gives left 55, top 45,
    // width 190 and height 90.
    const int w = qRound(left + box.width() * scale - 10) - qRound(left);
    const int h = qRound(top + box.height() * scale - 10) - qRound(top);
    return QRect(qRound(left), qRound(top), w, h);
}

void ZeTextEditPanel::placeOver(const QRectF& box, double scale, const QPointF& offset)
{
    const QRect g = geometryFor(box, scale, offset);
    // A box under 10 canvas pixels wide or high gives a negative size, which becomes 0.
    setFixedSize(qMax(0, g.width()), qMax(0, g.height()));
    move(g.topLeft());
}
