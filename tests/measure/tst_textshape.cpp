/*
 * Paints text shapes into off-screen images and searches them for red pixels to learn where the
 * text went, then covers hit tests, moves and the text editor panel. The painting tests build a
 * ZeText on the stack, give it its points with rectPts and read the result through paintText and
 * redExtent, so no canvas is involved. All tests share the fonts, set up once, and the global
 * context, which is reset before each test because the zoom test changes it.
 */
#include "measuretest.h"
#include "zefont.h"
#include "zetext.h"

#include <QApplication>
#include <QPainter>
#include <QtTest>

using namespace MeasureTest;

namespace {
// Corners come first, clockwise from the top left, then the middles of the left, top, right and
// bottom sides. For (100, 100, 300, 200) the middles are (100, 150), (200, 100), (300, 150) and
// (200, 200).
QList<QPointF> rectPts(double x1, double y1, double x2, double y2)
{
    const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    return {QPointF(x1, y1), QPointF(x2, y1), QPointF(x2, y2), QPointF(x1, y2),
            QPointF(x1, my), QPointF(mx, y1), QPointF(x2, my), QPointF(mx, y2)};
}

QImage paintText(ZeText& t, int w = 400, int h = 300)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    t.paintShape(p);
    return img;
}

// Rows and columns that hold reddish pixels.
QRect redExtent(const QImage& img)
{
    // Starts as a null rectangle, which united() ignores, so an image without red gives an empty
    // result. QRect edges are inclusive: right() and bottom() name the last red column and row.
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, y);
            // The limit for red is well under 255 so that softened glyph edges can count too,
            // while white fails on green and blue.
            if (qRed(px) > 100 && qGreen(px) < 60 && qBlue(px) < 60)
                r = r.united(QRect(x, y, 1, 1));
        }
    return r;
}
} // namespace

class TestTextShape : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ZeFont::instance().init(); }
    void init() { resetContext(); }

    void startValues()
    {
        ZeText t;
        QCOMPARE(t.type, SHAPE_TEXT);
        QCOMPARE(t.fontFamily, 14);
        QCOMPARE(t.fontSize, 12);
        QVERIFY(t.useColor && t.useFont && !t.useLineStyle && !t.useLineWidth);
        QVERIFY(!t.editing && t.text.isEmpty());
        QCOMPARE(t.pts.size(), 8);
        QVERIFY(t.labelStringList().isEmpty());
    }

    void placeholderInRedAtTheTop()
    {
        ZeText t;
        t.pts = rectPts(100, 100, 300, 200);
        QCOMPARE(t.shownText(), QString("Click here to edit."));
        const QRect red = redExtent(paintText(t));
        QVERIFY(!red.isEmpty());
        QVERIFY2(red.top() >= 103 && red.top() < 110, qPrintable(QString::number(red.top())));
        // The middle of the box is at y = 150, so a bottom above 130 proves the text sits at the
        // top and is not centred vertically.
        QVERIFY(red.bottom() < 130);
        // Centred: about as much room on the left as on the right.
        QVERIFY2(qAbs((red.left() - 103) - (297 - red.right())) <= 4,
                 qPrintable(QString("%1..%2").arg(red.left()).arg(red.right())));
    }

    void nothingWhileEditing()
    {
        ZeText t;
        t.pts = rectPts(100, 100, 300, 200);
        t.text = "typed";
        // The text is not empty, so a missing red pixel can only come from the editing flag.
        t.editing = true;
        QVERIFY(redExtent(paintText(t)).isEmpty());
    }

    void longTextElidedInsideItsBox()
    {
        ZeText t;
        t.pts = rectPts(100, 100, 300, 200);
        // 240 characters at size 12 are far wider than the 200 pixel box, so the text cannot fit
        // on one line.
        const QString longText = QString("Zelle ").repeated(40);
        t.text = longText;
        const QRect red = redExtent(paintText(t));
        QVERIFY(!red.isEmpty());
        QVERIFY2(red.left() >= 103 && red.right() <= 297, qPrintable(QString("%1..%2").arg(red.left()).arg(red.right())));
        // Shortening is for display only; the stored text must keep its full length.
        QCOMPARE(t.text, longText);
    }

    // A shape store may hold a text box far wider than a pixel count can
    // say (its corners are any 32-bit numbers). Its width must not be cast
    // to int unchecked: the sanitizer build stops on that conversion.
    void boxWiderThanAnIntPaints()
    {
        ZeText t;
        // The width is 4294967295, about twice the largest int. The test passes when painting
        // returns and leaves the text alone; where the glyphs land is not checked.
        t.pts = rectPts(-2147483648.0, 100, 2147483647.0, 200);
        t.text = QStringLiteral("Zelle");
        const QImage img = paintText(t);
        QCOMPARE(img.size(), QSize(400, 300));
        QCOMPARE(t.text, QStringLiteral("Zelle"));
    }

    void sizeFollowsTheZoom()
    {
        ZeText t;
        t.pts = rectPts(10, 10, 390, 290);
        t.text = "HHHH";
        const int h1 = redExtent(paintText(t)).height();
        resetContext(1000, 800, 2.0);
        // int(12 / 2) = 6 pixels: about half as high.
        const int h2 = redExtent(paintText(t)).height();
        // With h1 = 9 and h2 = 4 the difference is 1 and passes; an unscaled h2 of 9 would give 9
        // and fail. The lower limit on h1 keeps two empty images, 0 and 0, from passing.
        QVERIFY2(h1 >= 7 && qAbs(h1 - 2 * h2) <= 2, qPrintable(QString("%1 %2").arg(h1).arg(h2)));
    }

    void editAndGrab_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<bool>("canEdit");
        QTest::addColumn<bool>("grabs");
        QTest::newRow("inside") << false << QPointF(200, 150) << true << true;
        // The box spans x from 100 to 300. Two pixels inside its left edge the shape can be
        // dragged, but the point is too near the rim to open the editor; two pixels outside it can
        // still be dragged.
        QTest::newRow("in the tolerance rim") << false << QPointF(102, 150) << false << true;
        QTest::newRow("just outside") << false << QPointF(98, 150) << false << true;
        QTest::newRow("editing: inside") << true << QPointF(200, 150) << false << false;
        // While editing, the inside belongs to the editor: only points close to an edge grab the
        // shape, and no point tried here may start a second edit.
        QTest::newRow("editing: on the top edge") << true << QPointF(200, 100.5) << false << true;
        QTest::newRow("editing: on the left edge") << true << QPointF(99.5, 170) << false << true;
        QTest::newRow("editing: near the top, inside") << true << QPointF(150, 125) << false << false;
    }
    void editAndGrab()
    {
        QFETCH(bool, editing);
        QFETCH(QPointF, p);
        QFETCH(bool, canEdit);
        QFETCH(bool, grabs);
        ZeText t;
        t.pts = rectPts(100, 100, 300, 200);
        t.editing = editing;
        QCOMPARE(t.canEdit(p), canEdit);
        QCOMPARE(t.isMoved(p), grabs);
    }

    void moveInertWhileEditing()
    {
        ZeText t;
        t.pts = rectPts(100, 100, 300, 200);
        t.editing = true;
        t.move(QPointF(10, 10));
        QCOMPARE(t.pts, rectPts(100, 100, 300, 200));
        t.editing = false;
        // The same offset now takes effect exactly once, which also shows that the earlier call
        // was dropped and not kept for later.
        t.move(QPointF(10, 10));
        QCOMPARE(t.pts, rectPts(110, 110, 310, 210));
    }

    void marksWithADashedOutline()
    {
        ZeText t;
        t.pts = rectPts(100, 100, 300, 200);
        t.selected = true;
        t.editing = true;
        const QImage img = paintText(t);
        int white = 0;
        // These 60 columns of the top edge lie between the corner mark at x = 100 and the middle
        // mark at x = 200. A full line would count 60 and a missing one 0. Green is tested because
        // red text has little of it.
        for (int x = 120; x < 180; ++x)
            white += qGreen(img.pixel(x, 100)) > 60;
        QVERIFY2(white > 5 && white < 55, qPrintable(QString::number(white))); // dashes, not a full line
        QVERIFY(qGreen(img.pixel(100, 150)) > 90); // the mark on the left middle
    }

    // Stored texts that look like markup are kept exactly.
    void editorTakesPlainText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("bold tags") << "<b>cell</b>";
        QTest::newRow("entity") << "a &amp; b";
        QTest::newRow("two lines") << "first\nsecond";
        QTest::newRow("micro") << "Zelle ∅ 5 µm";
    }
    void editorTakesPlainText()
    {
        QFETCH(QString, text);
        QWidget canvas;
        auto* editor = new ZeTextEditPanel(text, &canvas);
        // Text read as HTML would fail here: the tags would vanish and "&amp;" would come back as
        // "&".
        QCOMPARE(editor->toPlainText(), text);
        QVERIFY(editor->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(editor->lineWrapMode(), QTextEdit::NoWrap);
    }

    void editorGeometry()
    {
        // Scaling by 0.5 and adding the offset gives (60.3, 70.6) with a size of 100 by 50. An
        // inset of 5 on each side and rounding to the nearest pixel give (65, 76) and 90 by 40;
        // cutting off the fraction would give 75 for y.
        const QRect g = ZeTextEditPanel::geometryFor(QRectF(100, 100, 200, 100), 0.5, QPointF(10.3, 20.6));
        QCOMPARE(g, QRect(65, 76, 90, 40));
        QWidget canvas;
        auto* editor = new ZeTextEditPanel("x", &canvas);
        editor->placeOver(QRectF(100, 100, 200, 100), 0.5, QPointF(10.3, 20.6));
        QCOMPARE(editor->geometry(), QRect(65, 76, 90, 40));
    }

    void editorFont()
    {
        QWidget canvas;
        auto* editor = new ZeTextEditPanel("x", &canvas);
        editor->setFont(ZeFont::instance().getFont(FONT_ROBOTO_REGULAR, 12));
        QCOMPARE(editor->font().pixelSize(), 12);
        editor->setFontFamily(FONT_ROBOTO_BOLD);
        QCOMPARE(editor->font().pixelSize(), 12);
        QCOMPARE(editor->font().family(), ZeFont::instance().getFont(FONT_ROBOTO_BOLD, 12).family());
        // The window ratio scales the size on screen: 12 * 2/3 = 8 pixels. It is a global, so it
        // is set back to 1 below before the colour check.
        g_windowRatio = 2.0f / 3.0f;
        editor->setFontSize(12);
        QCOMPARE(editor->font().pixelSize(), 8);
        QCOMPARE(editor->font().family(), ZeFont::instance().getFont(FONT_ROBOTO_BOLD, 12).family());
        g_windowRatio = 1.0f;
        editor->setColor(QColor("blue"));
        // Each palette group has its own text colour, so setting just the active one would change
        // the colour when the editor loses focus.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            QCOMPARE(editor->palette().color(group, QPalette::Text), QColor("blue"));
    }
};

// The macro creates the application object that fonts and widgets need. The moc include has to
// follow because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestTextShape)
#include "tst_textshape.moc"
