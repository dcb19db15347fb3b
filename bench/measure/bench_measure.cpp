// Figures for the annotation canvas over the picture, painted as on screen:
// a full repaint with 0 to 1000 shapes over a 4K picture in a 1600 x 900
// view, one drag step of a shape with the view repainting beneath it (1080p
// and 4K pictures), and what an empty canvas adds to every live frame.
#include "specimenview.h"
#include "zefont.h"
#include "zemaploader.h"
#include "zepen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <vector>

namespace {

QImage picture(int w, int h)
{
    // RGB888 matters to the live case, which passes only bits, width and height to the view: a
    // 1920-pixel row takes 1920 x 3 = 5760 bytes, a multiple of four, so QImage adds no padding
    // between rows.
    QImage img(w, h, QImage::Format_RGB888);
    QPainter p(&img);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor("#e9e4d6"));
    g.setColorAt(1, QColor("#b49a7a"));
    p.fillRect(img.rect(), g);
    return img;
}

// Times each call of f on its own and returns the middle value of the sorted times, so a few slow
// rounds don't shift the figure. With an even count it takes the upper of the two middle values:
// 30 rounds give t[15], the 16th smallest. rounds must be at least 1, since t would otherwise be
// empty.
template <typename F>
double medianMs(int rounds, F&& f)
{
    std::vector<double> t;
    QElapsedTimer timer;
    for (int i = 0; i < rounds; ++i) {
        timer.start();
        f();
        t.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Lines, arrows, closed figures, texts and 40-point strokes, spread over
// the picture; the same mix for every count.
void addShapes(ZeMeasureWidget& c, int n, int w, int h)
{
    // The fixed seed repeats the same positions on each run, and a longer list begins with the
    // positions of a shorter one for the same picture size.
    QRandomGenerator rng(7);
    const eShapeType kinds[] = {SHAPE_LINE, SHAPE_ARROW, SHAPE_CIRCLE, SHAPE_RECT, SHAPE_STAR,
                                SHAPE_TEXT, SHAPE_PEN};
    for (int i = 0; i < n; ++i) {
        // Kinds go round in turn: 10 shapes make two lines, two arrows, two circles and one of
        // each other kind.
        const eShapeType k = kinds[i % 7];
        const QPointF at(rng.bounded(w), rng.bounded(h));
        if (k == SHAPE_PEN) {
            auto* pen = new ZePen;
            for (int j = 0; j < 40; ++j)
                pen->appendPt(at + QPointF(j * 6, 30 * std::sin(j / 4.0)));
            c.addShape(pen);
        } else {
            c.createShape(k);
            // move() gets a difference, not a target: the step from the shape's present centre to
            // the chosen point.
            c.curShape->move(at - c.curShape->boundingRect().center());
            if (k == SHAPE_TEXT)
                c.setText(QString("cell %1").arg(i));
        }
    }
    // Leaves no shape current, so the last one created is not painted as the current shape in the
    // timed rounds.
    c.setCurShape(nullptr);
}

// The same view drawing its picture with smooth scaling, as a view that
// asks for it would.
class SmoothView : public SpecimenView
{
public:
    void paint(QPainter& painter) override
    {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        SpecimenView::paint(painter);
    }
};

struct Scene
{
    Scene(int w, int h, int shapes, bool smooth = false)
        : owned(smooth ? new SmoothView : new SpecimenView), view(*owned)
    {
        view.resize(1600, 900);
        view.show();
        QImage img = picture(w, h);
        view.setImage(img);
        // Handles the pending show and resize events before shapes are added; the second call
        // below flushes what adding them posted, so it doesn't fall into the first timed round.
        QApplication::processEvents();
        addShapes(*view.canvas, shapes, w, h);
        QApplication::processEvents();
    }
    // repaint() paints before it returns, while update() would only post a request and leave the
    // timer with nothing to measure.
    void repaintNow() { view.repaint(); }
    // Must stay declared before view: members are initialised in declaration order, and view binds
    // to *owned.
    std::unique_ptr<SpecimenView> owned;
    SpecimenView& view;
};

void sendMove(ZeMeasureWidget& c, QEvent::Type type, const QPointF& img)
{
    // Picture to canvas coordinates: with scale 0.4 and offset (100, 0), picture point (500, 250)
    // becomes (300, 100).
    const QPointF pos(img.x() * c.scale + c.offset.x(), img.y() * c.scale + c.offset.y());
    // Follows Qt's convention: a move has no causing button but the left one held, and a release
    // names the left button with none held any more.
    QMouseEvent e(type, pos, pos, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&c, &e);
}

} // namespace

int main(int argc, char** argv)
{
    // Set before the QApplication is constructed, which is when Qt picks its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ZeMapLoader::instance().initFrom(ZE_SOURCE_DIR, "en");
    ZeFont::instance().init();
    g_windowRatio = 1.0f;

    std::printf("Full repaint, 3840 x 2160 picture in a 1600 x 900 view (median ms)\n");
    std::printf("%8s %12s %12s\n", "shapes", "view+canvas", "canvas only");
    for (int n : {0, 10, 50, 100, 200, 500, 1000}) {
        Scene s(3840, 2160, n);
        const double all = medianMs(30, [&] { s.repaintNow(); });
        QImage layer(s.view.canvas->size(), QImage::Format_ARGB32_Premultiplied);
        const double canvas = medianMs(30, [&] {
            // Cleared in each round, or the canvas would blend over the previous round's shapes;
            // the clearing is part of the time.
            layer.fill(Qt::transparent);
            // Empty flags leave out the window background and child widgets, so only the canvas's
            // own painting is measured.
            s.view.canvas->render(&layer, QPoint(), QRegion(), QWidget::RenderFlags());
        });
        std::printf("%8d %12.2f %12.2f\n", n, all, canvas);
    }

    std::printf("\nOne drag step of a circle with 20 other shapes, view beneath (median ms)\n");
    std::printf("%10s %7s %12s %12s %14s\n", "picture", "scaling", "view redraw", "drag step",
                "step, full upd");
    for (bool smooth : {false, true}) {
    for (QSize size : {QSize(1920, 1080), QSize(3840, 2160)}) {
        Scene s(size.width(), size.height(), 20, smooth);
        ZeMeasureWidget& c = *s.view.canvas;
        c.createShape(SHAPE_CIRCLE);
        ZeShape* circle = c.curShape;
        // A copy, not a reference into pts, so the check after the drag can compare the moved
        // point with where it began.
        const QPointF centre = circle->pts.at(0);
        const double redraw = medianMs(30, [&] { s.repaintNow(); });
        sendMove(c, QEvent::MouseButtonPress, centre);
        QPointF at = centre;
        int i = 0;
        auto step = [&](bool full) {
            // Offsets sweep x from -20 to 19, then move y on by one: i = 45 gives (-15, -9). The
            // counter runs on through both timed runs, 120 steps in all, ending at (19, -8), so a
            // working drag can't finish back at the centre.
            at = centre + QPointF((i % 40) - 20, ((i / 40) % 20) - 10);
            ++i;
            sendMove(c, QEvent::MouseMove, at);
            if (full)
                c.update();
            QApplication::processEvents(); // the posted repaint, as the event loop runs it
        };
        const double drag = medianMs(60, [&] { step(false); });
        const double dragFull = medianMs(60, [&] { step(true); });
        sendMove(c, QEvent::MouseButtonRelease, at);
        if (circle->pts.at(0) == centre)
            std::printf("(the drag did not move the shape)\n");
        std::printf("%5dx%-4d %7s %12.2f %12.2f %14.2f\n", size.width(), size.height(),
                    smooth ? "smooth" : "plain", redraw, drag, dragFull);
    }
    }

    std::printf("\nA live frame (1920 x 1080 RGB) shown with the canvas empty (median ms)\n");
    {
        Scene s(1920, 1080, 0);
        QImage frame = picture(1920, 1080);
        auto show = [&] {
            s.view.setImage(frame.bits(), frame.width(), frame.height());
            s.repaintNow();
        };
        const double with = medianMs(40, show);
        // Hiding the canvas leaves the view alone to repaint, so the two medians differ by what
        // the canvas adds to a frame.
        s.view.canvas->hide();
        const double without = medianMs(40, show);
        s.view.canvas->show();
        QImage layer(s.view.canvas->size(), QImage::Format_ARGB32_Premultiplied);
        const double canvas = medianMs(200, [&] {
            s.view.canvas->render(&layer, QPoint(), QRegion(), QWidget::RenderFlags());
        });
        std::printf("frame with canvas %.2f, without %.2f, empty canvas alone %.3f\n", with, without,
                    canvas);
    }
    return 0;
}
