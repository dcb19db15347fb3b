// Paints a lesson picture from a scene source and stores the outlines of its
// parts in the picture's EXIF MakerNote, so the areas the lesson highlights
// are exactly the shapes that were painted.
//
//   ze_lessongen SCENE.json OUT.(png|jpg) [--thumb THUMB.png WIDTH HEIGHT]
//   ze_lessongen --dump PICTURE.png
//
// A scene holds a size, an optional diagram kind, a background and a list of
// items painted in order. Items: parts (id, anchor, probe, outline), shapes
// (outline only), lines, texts and groups; each may carry a transform.
// An outline is a list of sub-paths: point lists, where [x, y] lies on the
// outline and {"c": [x, y]} is a control point, or rect/ellipse/circle
// shorthands that expand to such lists.
#include "zemakernote.h"
#include "zepngexif.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QMap>
#include <QPainter>
#include <QRadialGradient>
#include <QSet>
#include <cmath>
#include <cstdio>

namespace {

// Problems collect here instead of stopping the run, so one run can report several. main() looks
// at the list before it embeds the diagram and again before it writes a file. dump() does not use
// it and reports straight to stderr.
QStringList g_errors;

void fail(const QString& msg) { g_errors << msg; }

// A missing or malformed value gives an empty array, whose entries read as 0, so the result is (0,
// 0) and no error. Callers that need the point have to test for the key themselves.
QPointF pointOf(const QJsonValue& v)
{
    const QJsonArray a = v.toArray();
    return QPointF(a.at(0).toDouble(), a.at(1).toDouble());
}

// Anything but an object yields the identity. With origin (100, 100), scale 2 and translate (10,
// 0), the point (110, 100) is 10 right of the origin, becomes 20 right of it, and lands on (130,
// 100).
QTransform transformOf(const QJsonValue& v)
{
    QTransform t;
    if (!v.isObject())
        return t;
    const QJsonObject o = v.toObject();
    const QPointF origin = o.contains("origin") ? pointOf(o["origin"]) : QPointF();
    const QPointF shift = o.contains("translate") ? pointOf(o["translate"]) : QPointF();
    double sx = 1, sy = 1;
    if (o["scale"].isArray()) {
        sx = o["scale"].toArray().at(0).toDouble();
        sy = o["scale"].toArray().at(1).toDouble();
    } else if (o.contains("scale")) {
        sx = sy = o["scale"].toDouble();
    }
    // p' = origin + shift + R S (p - origin)
    t.translate(origin.x() + shift.x(), origin.y() + shift.y());
    // QTransform puts each new step in front of the earlier ones, so a point passes through these
    // calls from the last to the first. Reordering them would turn and scale about the wrong
    // point. Angles are in degrees, clockwise on screen because y grows downwards.
    t.rotate(o["rotate"].toDouble());
    t.scale(sx, sy);
    t.translate(-origin.x(), -origin.y());
    return t;
}

// A path point in double precision, before the item's transform. A control point bends the curve
// between its neighbours and does not lie on it.
struct Pt
{
    QPointF p;
    bool control;
};

// Walks clockwise on screen from the left end of the top edge. For a 100 x 40 rectangle at (0, 0)
// with r 30, the radius becomes 20 and k 11.046, so the first corner runs from (80, 0) over the
// controls (91.046, 0) and (100, 8.954) to (100, 20).
QList<Pt> roundedRect(double x, double y, double w, double h, double r)
{
    // Half the shorter side is the limit; a larger radius would make neighbouring corners overlap.
    r = std::min({r, w / 2, h / 2});
    const double k = 0.5523 * r;
    QList<Pt> out;
    // Without a radius the corners need no control points. The first corner is repeated at the end
    // to close the shape.
    if (r <= 0) {
        for (const QPointF& p : {QPointF(x, y), QPointF(x + w, y), QPointF(x + w, y + h),
                                 QPointF(x, y + h), QPointF(x, y)})
            out << Pt{p, false};
        return out;
    }
    out << Pt{{x + r, y}, false} << Pt{{x + w - r, y}, false}
        << Pt{{x + w - r + k, y}, true} << Pt{{x + w, y + r - k}, true} << Pt{{x + w, y + r}, false}
        << Pt{{x + w, y + h - r}, false}
        << Pt{{x + w, y + h - r + k}, true} << Pt{{x + w - r + k, y + h}, true}
        << Pt{{x + w - r, y + h}, false} << Pt{{x + r, y + h}, false}
        << Pt{{x + r - k, y + h}, true} << Pt{{x, y + h - r + k}, true} << Pt{{x, y + h - r}, false}
        << Pt{{x, y + r}, false}
        << Pt{{x, y + r - k}, true} << Pt{{x + r - k, y}, true} << Pt{{x + r, y}, false};
    return out;
}

// Four quarter arcs, starting at the rightmost point and going round by way of the bottom. That
// makes 13 points: the start, then two controls and an end point for each arc, the last end point
// being the start again.
QList<Pt> ellipse(double cx, double cy, double rx, double ry)
{
    const double kx = 0.5523 * rx, ky = 0.5523 * ry;
    return {Pt{{cx + rx, cy}, false},
            Pt{{cx + rx, cy + ky}, true}, Pt{{cx + kx, cy + ry}, true}, Pt{{cx, cy + ry}, false},
            Pt{{cx - kx, cy + ry}, true}, Pt{{cx - rx, cy + ky}, true}, Pt{{cx - rx, cy}, false},
            Pt{{cx - rx, cy - ky}, true}, Pt{{cx - kx, cy - ry}, true}, Pt{{cx, cy - ry}, false},
            Pt{{cx + kx, cy - ry}, true}, Pt{{cx + rx, cy - ky}, true}, Pt{{cx + rx, cy}, false}};
}

// Turns one sub-path into points in the item's own coordinates. The sub-path's own transform is
// applied here; the item's follows later in outlineOf(). The where text only serves the error
// messages.
QList<Pt> subPathOf(const QJsonValue& v, const QString& where)
{
    QList<Pt> pts;
    QTransform local;
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        local = transformOf(o["transform"]);
        if (o.contains("rect")) {
            const QJsonArray a = o["rect"].toArray();
            // An absent "r" reads as 0, which gives square corners.
            pts = roundedRect(a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble(),
                              o["r"].toDouble());
        } else if (o.contains("ellipse")) {
            const QJsonArray a = o["ellipse"].toArray();
            pts = ellipse(a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble());
        } else if (o.contains("circle")) {
            const QJsonArray a = o["circle"].toArray();
            pts = ellipse(a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[2].toDouble());
        } else if (o.contains("points")) {
            // The value of "points" is parsed by a recursive call, so it may carry a transform of
            // its own, which then acts first. Returning from here skips the loop at the end, which
            // would apply local a second time.
            return [&] {
                QList<Pt> inner = subPathOf(o["points"], where);
                for (Pt& p : inner)
                    p.p = local.map(p.p);
                return inner;
            }();
        } else {
            fail(where + ": unknown sub-path");
        }
    } else {
        // A bad entry is reported and left out, and reading goes on, so later bad entries are
        // reported as well.
        for (const QJsonValue& e : v.toArray()) {
            if (e.isObject() && e.toObject().contains("c"))
                pts << Pt{pointOf(e.toObject()["c"]), true};
            else if (e.isArray() && e.toArray().size() == 2)
                pts << Pt{pointOf(e), false};
            else
                fail(where + ": a point is neither [x, y] nor {\"c\": [x, y]}");
        }
    }
    for (Pt& p : pts)
        p.p = local.map(p.p);
    return pts;
}

// Sub-paths joined by the (-1, -1) separator, mapped to picture pixels.
QList<tagSPOINT> outlineOf(const QJsonValue& outline, const QTransform& t, const QString& where,
                           const QSize& size, bool strict)
{
    // Strict mode is used for parts, whose points are stored in the picture; shapes and lines are
    // only painted and skip those checks.
    QList<tagSPOINT> out;
    const QJsonArray subs = outline.toArray();
    if (subs.isEmpty())
        fail(where + ": empty outline");
    for (int s = 0; s < subs.size(); ++s) {
        const QString sw = QString("%1, sub-path %2").arg(where).arg(s);
        const QList<Pt> pts = subPathOf(subs[s], sw);
        if (pts.isEmpty()) {
            fail(sw + ": no points");
            continue;
        }
        if (strict) {
            // Runs of exactly two control points, each followed by an outline point.
            if (pts.first().control)
                fail(sw + ": starts on a control point");
            // Counts the control points since the last outline point. Outline, control, control,
            // outline passes with a run of 2; outline, control, outline is reported as a run of 1.
            // Two outline points in a row leave the run at 0 and form a plain edge.
            int run = 0;
            for (const Pt& p : pts) {
                if (p.control) {
                    ++run;
                } else {
                    if (run != 0 && run != 2)
                        fail(sw + QString(": a run of %1 control point(s)").arg(run));
                    run = 0;
                }
            }
            // The loop judges a run only when an outline point follows, so a run left open at the
            // end needs its own test.
            if (run != 0)
                fail(sw + ": ends on control points");
        }
        if (s > 0)
            out << tagSPOINT{-1, -1, 0};
        for (const Pt& p : pts) {
            const QPointF q = t.map(p.p);
            if (strict) {
                // The far edges count as inside: x equal to the width passes. Refusing negative
                // values also keeps a part's points distinct from the (-1, -1) separator.
                if (q.x() < 0 || q.y() < 0 || q.x() > size.width() || q.y() > size.height())
                    fail(sw + QString(": point (%1, %2) outside the picture").arg(q.x()).arg(q.y()));
                if (p.control && q.x() == 0 && q.y() == 0)
                    fail(sw + ": control point at (0, 0)");
            }
            out << tagSPOINT{float(q.x()), float(q.y()), p.control ? 1 : 0};
        }
    }
    return out;
}

// A string is a flat colour and an object a gradient. Anything else, a missing "fill" included,
// means no fill.
QBrush brushOf(const QJsonValue& v, const QTransform& t)
{
    if (v.isString())
        return QBrush(QColor(v.toString()));
    if (!v.isObject())
        return Qt::NoBrush;
    const QJsonObject o = v.toObject();
    QGradientStops stops;
    // Each stop is a pair of position and colour, the position running from 0 at the start of the
    // gradient to 1 at its end.
    for (const QJsonValue& s : o["stops"].toArray())
        stops << QGradientStop(s.toArray()[0].toDouble(), QColor(s.toArray()[1].toString()));
    QBrush brush;
    if (o.contains("linear")) {
        const QJsonArray a = o["linear"].toArray();
        QLinearGradient g(a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble());
        g.setStops(stops);
        brush = QBrush(g);
    } else if (o.contains("radial")) {
        const QJsonArray a = o["radial"].toArray();
        QRadialGradient g(a[0].toDouble(), a[1].toDouble(), a[2].toDouble());
        g.setStops(stops);
        brush = QBrush(g);
    }
    // The gradient is given in the item's coordinates, while the outline is already in picture
    // pixels and the painter has no transform. Giving the brush the same transform keeps the
    // gradient in place on the shape.
    brush.setTransform(t);
    return brush;
}

// The state shared by the painting calls. They draw through painter and fill diagram and probes as
// they go; validate() and main() read those afterwards.
struct Scene
{
    QJsonObject defs;
    QSize size;
    int kind = -1;
    QImage image;
    // Borrowed from main(), where the painter lives only for the painting block.
    QPainter* painter = nullptr;
    double penScale = 1;
    ZeDiagram diagram;
    // Probe points by part id, already in picture pixels.
    QMap<int, QPointF> probes;
};

QPen penOf(const QJsonObject& o, const QTransform& t)
{
    if (!o.contains("stroke"))
        return Qt::NoPen;
    // The root of the determinant is the mean scale, since a pen has one width for both
    // directions. Scales of 2 and 8 give a determinant of 16 and a factor of 4, so the default
    // width of 6 becomes 24. Rotation does not change it, and abs() drops the sign that mirroring
    // brings.
    const double scale = std::sqrt(std::abs(t.determinant()));
    QPen pen(QColor(o["stroke"].toString()), o["width"].toDouble(6) * scale);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(o["cap"].toString() == "flat" ? Qt::FlatCap : Qt::RoundCap);
    // Qt measures dashes and gaps in pen widths, so they grow with the scaled pen: an 8 at width 6
    // is 48 pixels long.
    if (o.contains("dash")) {
        QVector<qreal> dash;
        for (const QJsonValue& d : o["dash"].toArray())
            dash << d.toDouble();
        pen.setDashPattern(dash);
    }
    return pen;
}

void paintItems(Scene& sc, const QJsonArray& items, const QTransform& parent, const QString& where);

// The first key found in the chain below decides what the item is. Positions are mapped to pixels
// by t, never by the painter, so that painted and stored points are the same numbers.
void paintItem(Scene& sc, const QJsonObject& o, const QTransform& parent, const QString& where)
{
    // In a QTransform product the left factor acts first: the item's own transform, then its
    // parent's. An x of 10 in an item scaled by 2, inside a group shifted by 100, goes to 20 and
    // then 120.
    const QTransform t = transformOf(o["transform"]) * parent;
    QPainter& p = *sc.painter;
    // Opacity, pen, brush and font set for this item end with the restore() below and do not reach
    // the next one.
    p.save();
    // This replaces the inherited opacity and does not multiply it: a child with alpha 0.5 in a
    // group with alpha 0.5 is painted at 0.5. A child without alpha keeps the group's value. Items
    // are blended one by one, so overlapping children of a translucent group show through each
    // other.
    if (o.contains("alpha"))
        p.setOpacity(o["alpha"].toDouble());
    if (o.contains("group")) {
        paintItems(sc, o["group"].toArray(), t, where);
    } else if (o.contains("use")) {
        // A definition is a list of items painted like a group, under the transform of the item
        // that uses it, so one definition can appear at several places and sizes.
        const QString name = o["use"].toString();
        if (!sc.defs.contains(name))
            fail(where + ": no definition " + name);
        else
            paintItems(sc, sc.defs[name].toArray(), t, where + "/" + name);
    } else if (o.contains("part") || o.contains("outline")) {
        // A part and a shape are painted alike; only a part is checked strictly and recorded in
        // the diagram.
        const bool isPart = o.contains("part");
        const QString w = isPart ? QString("part %1 (%2)").arg(o["part"].toInt()).arg(o["name"].toString())
                                 : where;
        const QList<tagSPOINT> pts = outlineOf(o["outline"], t, w, sc.size, isPart);
        const QPainterPath path = ZeScopeDiagram::buildOutline(pts);
        p.setPen(penOf(o, t));
        p.setBrush(brushOf(o["fill"], t));
        p.drawPath(path);
        if (isPart) {
            ZeDiagramPart part;
            part.id = o["part"].toInt();
            part.anchor = t.map(pointOf(o["anchor"]));
            part.points = pts;
            // This runs before the part is appended, so it is not compared with itself.
            for (const ZeDiagramPart& other : sc.diagram.parts)
                if (other.id == part.id)
                    fail(w + ": id used twice");
            sc.diagram.parts << part;
            sc.probes.insert(part.id, t.map(pointOf(o["probe"])));
            if (!o.contains("anchor") || !o.contains("probe"))
                fail(w + ": needs an anchor and a probe point");
        }
    } else if (o.contains("line")) {
        // An open stroke; control points bend it like an outline.
        const QList<tagSPOINT> pts = outlineOf(QJsonArray{o["line"]}, t, where, sc.size, false);
        p.setPen(penOf(o, t));
        // An open path would otherwise be filled as if its ends were joined.
        p.setBrush(Qt::NoBrush);
        p.drawPath(ZeScopeDiagram::buildOutline(pts));
    } else if (o.contains("text")) {
        // Only the position and size of a text follow the transform. Its letters stay upright and
        // its line level, even in a rotated group.
        const double scale = std::sqrt(std::abs(t.determinant()));
        QFont font(o["font"].toString("Roboto"));
        font.setPixelSize(int(o["size"].toDouble(40) * scale));
        font.setWeight(o["weight"].toString() == "bold" ? QFont::Bold
                       : o["weight"].toString() == "black" ? QFont::Black : QFont::Normal);
        p.setFont(font);
        p.setPen(QColor(o["color"].toString("#176580")));
        const QPointF at = t.map(pointOf(o["pos"]));
        const QString text = o["text"].toString();
        const QFontMetricsF fm(font);
        double x = at.x();
        // The position marks the left end, the middle or the right end of the baseline. A text 200
        // wide at x 500 starts at 500, 400 or 300.
        if (o["align"].toString() == "center")
            x -= fm.horizontalAdvance(text) / 2;
        else if (o["align"].toString() == "right")
            x -= fm.horizontalAdvance(text);
        p.drawText(QPointF(x, at.y()), text);
    } else {
        fail(where + ": unknown item");
    }
    p.restore();
}

// Later items cover earlier ones. The index is added to the path used in messages, so "items/3/0"
// is the first child of the fourth item.
void paintItems(Scene& sc, const QJsonArray& items, const QTransform& parent, const QString& where)
{
    for (int i = 0; i < items.size(); ++i)
        paintItem(sc, items[i].toObject(), parent, QString("%1/%2").arg(where).arg(i));
}

// Ids and picture sizes each kind of diagram must have.
bool expectedFor(int kind, QSize* size, QSet<int>* ids)
{
    // Both kinds share the same ids, except that part 2 belongs to kind 0 only.
    if (kind == 0) {
        *size = QSize(2000, 2532);
        *ids = {0, 2, 3, 4, 5, 7, 8, 9, 10, 11};
        return true;
    }
    if (kind == 1) {
        *size = QSize(1800, 1800);
        *ids = {0, 3, 4, 5, 7, 8, 9, 10, 11};
        return true;
    }
    return false;
}

// Runs after painting, because the parts and probes are gathered there.
void validate(const Scene& sc)
{
    QSize size;
    QSet<int> ids;
    // Without a known kind there is no size or set of ids to compare with, so the remaining checks
    // are skipped.
    if (!expectedFor(sc.kind, &size, &ids)) {
        fail(QString("kind %1 is neither 0 nor 1").arg(sc.kind));
        return;
    }
    if (sc.size != size)
        fail(QString("kind %1 needs %2 x %3 pixels").arg(sc.kind).arg(size.width()).arg(size.height()));
    QSet<int> have;
    // A QMap iterates in ascending id order, which the probe search below depends on.
    QMap<int, QPainterPath> paths;
    for (const ZeDiagramPart& part : sc.diagram.parts) {
        have.insert(part.id);
        paths.insert(part.id, ZeScopeDiagram::buildOutline(part.points));
        if (!QRectF(QPointF(0, 0), QSizeF(sc.size)).contains(part.anchor))
            fail(QString("part %1: anchor outside the picture").arg(part.id));
    }
    if (have != ids) {
        QStringList want, got;
        for (int i : ids)
            want << QString::number(i);
        for (int i : have)
            got << QString::number(i);
        // The ids are sorted as text, so 10 comes before 2; this affects only the message.
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        fail(QString("kind %1 needs parts %2, the scene has %3")
                 .arg(sc.kind).arg(want.join(","), got.join(",")));
    }
    // The probe must select its own part: inside it, and inside no part of a lower id.
    for (auto it = sc.probes.cbegin(); it != sc.probes.cend(); ++it) {
        // If parts 3 and 7 overlap and the probe of 7 lies in both, the search stops at 3 and the
        // probe is refused. Overlap with a higher id does no harm. The value -1 means that the
        // probe lies in no part.
        int hit = -1;
        for (auto pit = paths.cbegin(); pit != paths.cend(); ++pit) {
            if (pit.value().contains(it.value())) {
                hit = pit.key();
                break;
            }
        }
        if (hit != it.key())
            fail(QString("part %1: probe (%2, %3) selects %4")
                     .arg(it.key()).arg(it.value().x()).arg(it.value().y()).arg(hit));
    }
}

// Reads a finished picture back and lists its diagram. A wrong digest is only printed; the exit
// status stays 0 as long as the diagram decodes.
int dump(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot open\n", qPrintable(path));
        return 1;
    }
    QByteArray value;
    if (ZeMakerNote::readValue(f.readAll(), &value) != ZeMakerNote::ReadOk) {
        std::fprintf(stderr, "%s: no MakerNote\n", qPrintable(path));
        return 1;
    }
    ZeDiagram d;
    if (!ZeScopeDiagram::decodePayload(ZeMakerNote::payloadOf(value), &d)) {
        std::fprintf(stderr, "%s: no diagram\n", qPrintable(path));
        return 1;
    }
    std::printf("value %d bytes, digest %s, kind %d, %d parts\n", int(value.size()),
                ZeMakerNote::digestMatches(value) ? "ok" : "WRONG", d.kind, int(d.parts.size()));
    for (const ZeDiagramPart& part : d.parts)
        std::printf("  part %2d: %4d points, anchor (%.1f, %.1f)\n", part.id, int(part.points.size()),
                    part.anchor.x(), part.anchor.y());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Painting text needs Qt's font support, which needs an application object.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Tested first, because a dump call has as many arguments as a plain scene and output pair.
    // The counts include the program name.
    if (args.size() == 3 && args[1] == "--dump")
        return dump(args[2]);
    if (args.size() != 3 && !(args.size() == 7 && args[3] == "--thumb")) {
        std::fprintf(stderr, "usage: %s SCENE.json OUT [--thumb THUMB W H] | --dump FILE\n", argv[0]);
        return 2;
    }
    // "file.json#name" picks one of the file's scenes.
    QString srcPath = args[1];
    QString sceneName;
    if (srcPath.contains('#')) {
        // For "birds.json#owl" the name is "owl" and the path "birds.json". Without a # the name
        // stays empty and the file's root object is itself the scene.
        sceneName = srcPath.section('#', 1);
        srcPath = srcPath.section('#', 0, 0);
    }
    QFile src(srcPath);
    if (!src.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot open\n", qPrintable(args[1]));
        return 1;
    }
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(src.readAll(), &err);
    if (doc.isNull()) {
        std::fprintf(stderr, "%s: %s at offset %d\n", qPrintable(args[1]),
                     qPrintable(err.errorString()), err.offset);
        return 1;
    }
    QJsonObject root = doc.object();
    Scene sc;
    // Taken from the file's root before root is replaced by the chosen scene, so the scenes of one
    // file share these definitions.
    sc.defs = root["defs"].toObject();
    if (!sceneName.isEmpty()) {
        if (!root["scenes"].toObject().contains(sceneName)) {
            std::fprintf(stderr, "%s: no scene %s\n", qPrintable(args[1]), qPrintable(sceneName));
            return 1;
        }
        root = root["scenes"].toObject()[sceneName].toObject();
    }
    sc.size = QSize(root["size"].toArray()[0].toInt(), root["size"].toArray()[1].toInt());
    sc.kind = root.contains("kind") ? root["kind"].toInt() : -1;
    // True as soon as either side is zero or negative.
    if (sc.size.isEmpty()) {
        std::fprintf(stderr, "%s: no size\n", qPrintable(args[1]));
        return 1;
    }
    const QString out = args[2];
    const bool jpeg = out.endsWith(".jpg", Qt::CaseInsensitive);
    // JPEG has no transparency, so that picture starts opaque and white; a PNG starts fully
    // transparent.
    sc.image = QImage(sc.size, jpeg ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    sc.image.fill(jpeg ? Qt::white : Qt::transparent);
    {
        // The enclosing block ends the painter before the image is encoded.
        QPainter p(&sc.image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        sc.painter = &p;
        const QTransform rootT = transformOf(root["transform"]);
        if (root.contains("background")) {
            // The background is laid out in picture pixels; the scene's root transform applies
            // only to the items.
            p.fillRect(sc.image.rect(), brushOf(root["background"], QTransform()));
        }
        paintItems(sc, root["items"].toArray(), rootT, "items");
    }
    // A scene without a kind is a plain picture and is not checked. The second test catches a
    // negative kind that was written out.
    if (sc.kind >= 0 || root.contains("kind"))
        validate(sc);

    // The picture is encoded in memory, so the diagram can be inserted and a failure found before
    // the output file is touched.
    QByteArray bytes;
    {
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        if (!sc.image.save(&buf, jpeg ? "JPG" : "PNG", jpeg ? 92 : -1))
            fail("cannot encode the picture");
    }
    // Only a PNG with a kind carries the diagram; a JPEG is validated but gets none. After an
    // earlier error the note is not built, as nothing will be written anyway.
    if (!jpeg && root.contains("kind") && g_errors.isEmpty()) {
        sc.diagram.kind = sc.kind;
        const QByteArray note = ZeMakerNote::buildValue(ZeMakerNote::guiddllV5(),
                                                        ZeScopeDiagram::encodeBody(sc.diagram));
        if (note.size() > ZePngExif::maxMakerNoteSize())
            fail(QString("the outlines need %1 bytes, at most %2 fit")
                     .arg(note.size()).arg(ZePngExif::maxMakerNoteSize()));
        bytes = ZePngExif::insertExif(bytes, note);
        // The writer refuses a picture whose chunks it cannot walk.
        if (bytes.isEmpty())
            fail("cannot put the diagram into the picture");
    }
    // The gate before any output: with an error on the list, neither picture, probe file nor
    // thumbnail is written.
    if (!g_errors.isEmpty()) {
        for (const QString& e : g_errors)
            std::fprintf(stderr, "%s: %s\n", qPrintable(args[1]), qPrintable(e));
        return 1;
    }
    QDir().mkpath(QFileInfo(out).absolutePath());
    QFile f(out);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "%s: cannot write\n", qPrintable(out));
        return 1;
    }
    if (root.contains("kind")) {
        // The probe points in picture pixels, for the tests that hover them.
        QJsonObject probes;
        for (auto it = sc.probes.cbegin(); it != sc.probes.cend(); ++it)
            probes.insert(QString::number(it.key()), QJsonArray{it.value().x(), it.value().y()});
        const QFileInfo fi(out);
        // The file goes beside the picture and loses only the last suffix: "pics/eye.v2.png" gives
        // "pics/eye.v2.probes.json".
        QFile pf(fi.path() + "/" + fi.completeBaseName() + ".probes.json");
        if (!pf.open(QIODevice::WriteOnly) || pf.write(QJsonDocument(probes).toJson()) <= 0) {
            std::fprintf(stderr, "%s: cannot write\n", qPrintable(pf.fileName()));
            return 1;
        }
    }
    if (args.size() == 7) {
        // Scaled from the painted image, not from the encoded bytes, so the thumbnail carries no
        // diagram. It gets exactly the size asked for, even if that distorts it.
        const QImage thumb = sc.image.scaled(args[5].toInt(), args[6].toInt(), Qt::IgnoreAspectRatio,
                                             Qt::SmoothTransformation);
        QDir().mkpath(QFileInfo(args[4]).absolutePath());
        if (!thumb.save(args[4])) {
            std::fprintf(stderr, "%s: cannot write\n", qPrintable(args[4]));
            return 1;
        }
    }
    return 0;
}
