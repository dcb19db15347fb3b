#ifndef ZESHAPE_H
#define ZESHAPE_H

// The common base of every annotation kind: points in image pixels, a style,
// and the answers the canvas asks for (hit tests, handles, painting).
#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

// Fixed underlying type: stored kinds come back as plain integers and are
// checked by the factory.
enum eShapeType : int {
    SHAPE_LINE = 0,
    SHAPE_ARROW = 1,
    SHAPE_CIRCLE = 2,
    SHAPE_SQUARE = 3,
    SHAPE_RECT = 4,
    SHAPE_TRIANGLE = 5,
    SHAPE_PENTAGON = 6,
    SHAPE_STAR = 7,
    SHAPE_ELLIPSE = 8,
    SHAPE_ROUNDRECT = 9,
    SHAPE_TEXT = 10,
    SHAPE_PEN = 11,
    SHAPE_STICKER = 12,
    SHAPE_BORDER = 13,
    SHAPE_CROP = 14,
    SHAPE_SELECTION = 15,
    SHAPE_IMAGERECT = 16,
    SHAPE_GUIDES = 17
};

enum eLineStyle : int {
    LINE_SOLID = 0,
    LINE_DASH = 1,
    LINE_DOT = 2
};

enum eLabelType : int {
    LABEL_LENGTH = 0,
    LABEL_WIDTH = 1,
    LABEL_HEIGHT = 2,
    LABEL_DIAMETER = 3,
    LABEL_PERIMETER = 4,
    LABEL_AREA = 5
};

// The style a new shape takes from the panel; the four integers are copied
// together into lineStyle, lineWidth, fontFamily and fontSize.
struct ShapeProperty
{
    QColor color;
    int lineStyle = 0;
    int lineWidth = 0;
    int fontFamily = 0;
    int fontSize = 0;
    QString image;
};

class ZeShape
{
public:
    // Default extent and centre come from the measurement context now, so a
    // shape made after a zoom or crop fits what is on screen then.
    ZeShape(const eShapeType& type, const QString& name);
    virtual ~ZeShape();

    virtual int isResized(const QPointF& p) const;
    virtual bool isMoved(const QPointF& p) const;
    virtual bool isLabelMoved(const QPointF& p) const;
    virtual void resize(int handle, const QPointF& p);
    virtual void move(const QPointF& delta);
    virtual void moveLabel(const QPointF& delta);
    virtual void paintShapeContent(QPainter& painter);
    virtual void paintShapeMark(QPainter& painter);
    virtual void paintShapeLabel(QPainter& painter);
    virtual QRectF boundingRect() const;
    virtual QPointF labelRoot() const;
    virtual QStringList labelStringList() const;

    void paintShape(QPainter& painter);
    void setPts(const QList<QPointF>& newPts);
    void backupPts();

    static double calcDistance(const QPointF& a, const QPointF& b);
    // Inside the thin ellipse around a-b whose excess path length is below
    // the hit tolerance.
    static bool pointOnLine(const QPointF& a, const QPointF& b, const QPointF& p);
    static QPointF calcFootPt(const QPointF& p, const QPointF& a, const QPointF& b);
    static QString getLabelString(eLabelType type, double value);

    eShapeType type;
    QString name;
    bool selected = false;
    bool useColor = true;
    bool useLineStyle = true;
    bool useLineWidth = true;
    bool useFont = false;
    double defaultSize = 100.0;
    QPointF center;
    QList<QPointF> pts;
    QPointF labelOffset;
    QList<QPointF> savedPts;
    QPointF savedLabelOffset;
    QRectF labelRect;
    QColor color = QColor("red");
    int lineStyle = 0;
    int lineWidth = 2;
    // The panel shows these for every kind, so every kind starts with the
    // text shape's face and size.
    int fontFamily = 14;
    int fontSize = 12;
    bool showLabel = false;
    QString text;

protected:
    // The standard handle marks (white translucent discs) on the given points.
    static void paintMarks(QPainter& painter, const QList<QPointF>& points);
    // The rectangle with top-left a and size b - a (negative when inside out).
    static QRectF spanned(const QPointF& a, const QPointF& b) { return QRectF(a, QSizeF(b.x() - a.x(), b.y() - a.y())); }
    // First point within markRadius + hitTolerance of p, among the indices given.
    int handleAmong(const QPointF& p, const QList<int>& indices) const;
};

#endif // ZESHAPE_H
