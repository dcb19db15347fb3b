// Shows the annotation canvas with its tool bar over a specimen frame in a
// window of its own, for looking at it under a virtual X server.
// Usage: ze_annotatewalk [--walk <folder>] [picture]
//   picture   a frame to annotate (for instance one saved by ze_camsnap);
//             without one a plain stand-in frame is painted
//   --walk    runs the user's steps (line, drag an end, arrow, text, pen,
//             undo twice, redo, crop and double click, save), writes a
//             picture of the window after each and the saved JPEG into the
//             folder, then quits
#include "canvasfixture.h"
#include "zecrop.h"
#include "zetext.h"
#include "zeexifmanager.h"
#include "zefont.h"
#include "zemaploader.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QRadialGradient>
#include <QTest>
#include <QTimer>

#include <cmath>

#include <cstdio>

using namespace canvasfixture;

namespace {

// Pale cells on a light field, something like a stained onion skin.
QImage standInFrame()
{
    QImage img(1280, 720, QImage::Format_RGB888);
    img.fill(QColor("#e9e4d6"));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor("#b49a7a"), 3));
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 8; ++col) {
            const QRectF cell(col * 165 - (row % 2) * 80, row * 125, 160, 120);
            p.setBrush(QColor(230 - row * 4, 214 - col * 3, 190));
            p.drawRoundedRect(cell.adjusted(4, 4, -4, -4), 18, 18);
            QRadialGradient g(cell.center(), 14);
            g.setColorAt(0, QColor("#7b5a8c"));
            g.setColorAt(1, QColor(123, 90, 140, 0));
            p.setBrush(g);
            p.setPen(Qt::NoPen);
            p.drawEllipse(cell.center(), 14, 14);
            p.setPen(QPen(QColor("#b49a7a"), 3));
        }
    }
    return img;
}

class Walk
{
public:
    Walk(PageStandIn& page, const QString& dir) : page(page), c(*page.canvas), dir(dir) {}

    void run()
    {
        shot("start");
        page.bar->buttons[ACTION_LINE]->click();
        shot("line");
        drag(c, c.curShape->pts.at(1), c.curShape->pts.at(1) + QPointF(120, 90), 12);
        shot("drag_end");
        page.bar->buttons[ACTION_ARROW]->click();
        drag(c, c.curShape->pts.at(0) + QPointF(30, 0), c.curShape->pts.at(0) + QPointF(-200, -160), 12);
        shot("arrow");
        page.bar->buttons[ACTION_TEXT]->click();
        ZeShape* text = c.curShape;
        // A new text is current: a press inside it opens the editor, so it
        // is dragged by its top edge.
        const QRectF box = text->boundingRect();
        const QPointF edge(box.left() + box.width() / 4, box.top());
        drag(c, edge, edge + QPointF(250, 150), 10);
        click(c, text->boundingRect().center());
        if (c.textEditPanel)
            QTest::keyClicks(c.textEditPanel, "nucleus");
        shot("text_typing");
        click(c, QPointF(40, 40));
        shot("text");
        page.bar->buttons[ACTION_PEN]->click();
        const QPointF o(300, 420);
        press(c, o);
        for (int i = 1; i <= 40; ++i)
            moveTo(c, o + QPointF(i * 6, 40 * std::sin(i / 5.0)));
        release(c, o + QPointF(240, 40 * std::sin(8.0)));
        shot("pen");
        page.bar->buttons[ACTION_UNDO]->click();
        page.bar->buttons[ACTION_UNDO]->click();
        shot("undo_twice");
        page.bar->buttons[ACTION_REDO]->click();
        shot("redo");
        page.bar->buttons[ACTION_CROP]->click();
        if (c.crop) {
            drag(c, c.crop->pts.at(0), c.crop->pts.at(0) + QPointF(160, 90), 8);
            shot("crop");
            mouse(c, QEvent::MouseButtonDblClick, c.crop->boundingRect().center());
        }
        shot("cropped");
        c.setCurShape(nullptr);
        QImage picture = page.view->image().copy();
        ZeExifManager::instance().burn(picture, c.getExifShapes());
        const QString saved = dir + "/annotate_saved.jpg";
        std::printf("%s %s\n", picture.save(saved, nullptr, 100) ? "saved" : "could not save",
                    qPrintable(saved));
    }

private:
    void shot(const char* name)
    {
        QApplication::processEvents();
        const QString path = QString("%1/annotate_%2.png").arg(dir, name);
        page.window()->grab().save(path);
        std::printf("%s\n", qPrintable(path));
    }

    PageStandIn& page;
    ZeMeasureWidget& c;
    QString dir;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ZeMapLoader::instance().initFrom(ZE_SOURCE_DIR, "en");
    ZeFont::instance().init();
    g_windowRatio = 1.0f;

    QString walkDir;
    QString picture;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--walk" && i + 1 < args.size())
            walkDir = args[++i];
        else
            picture = args[i];
    }

    PageStandIn page(true);
    page.resize(1600, 900);
    page.bar->enableMeasureBar(true);
    QImage frame = picture.isEmpty() ? standInFrame() : QImage(picture);
    if (frame.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(picture));
        return 1;
    }
    page.show();
    page.view->setImage(frame);
    page.activateWindow();
    if (walkDir.isEmpty())
        return app.exec();

    QDir().mkpath(walkDir);
    if (!QTest::qWaitForWindowExposed(&page))
        std::fprintf(stderr, "the window was never shown\n");
    Walk(page, walkDir).run();
    return 0;
}
