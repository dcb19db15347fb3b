/*
 * Checks that createShape turns a kind number into an object of the right class, or into null for
 * a number it does not build, and that it copies a ShapeProperty into the shape. The caller owns
 * the raw pointer that comes back, so the tests put it into a unique_ptr at once. isClass holds
 * the expected class for kinds 0 to 13 and has to grow with the factory.
 */
#include "measuretest.h"
#include "zearrow.h"
#include "zeborder.h"
#include "zecircle.h"
#include "zeellipse.h"
#include "zepen.h"
#include "zepentagon.h"
#include "zeroundrect.h"
#include "zeshapefactory.h"
#include "zestar.h"
#include "zesticker.h"
#include "zetext.h"
#include "zetriangle.h"

#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace MeasureTest;

class TestShapeFactory : public QObject
{
    Q_OBJECT

    static bool isClass(int kind, ZeShape* s)
    {
        // dynamic_cast also succeeds for a class derived from the one asked for. Kinds 0, 3 and 4
        // therefore also rule out other classes, so that a ZeArrow can't pass where a plain ZeLine
        // is wanted.
        switch (kind) {
        case 0: return dynamic_cast<ZeLine*>(s) && !dynamic_cast<ZeArrow*>(s);
        case 1: return dynamic_cast<ZeArrow*>(s);
        case 2: return dynamic_cast<ZeCircle*>(s);
        case 3: return dynamic_cast<ZeSquare*>(s) && !dynamic_cast<ZeSticker*>(s);
        case 4: return dynamic_cast<ZeRect*>(s) && !dynamic_cast<ZeText*>(s) && !dynamic_cast<ZeEllipse*>(s);
        case 5: return dynamic_cast<ZeTriangle*>(s);
        case 6: return dynamic_cast<ZePentagon*>(s);
        case 7: return dynamic_cast<ZeStar*>(s);
        case 8: return dynamic_cast<ZeEllipse*>(s);
        case 9: return dynamic_cast<ZeRoundRect*>(s);
        case 10: return dynamic_cast<ZeText*>(s);
        case 11: return dynamic_cast<ZePen*>(s);
        case 12: return dynamic_cast<ZeSticker*>(s);
        case 13: return dynamic_cast<ZeBorder*>(s);
        }
        return false;
    }

private slots:
    void init() { resetContext(); }

    void kinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("made");
        for (int k = 0; k <= 13; ++k)
            QTest::newRow(qPrintable(QString("kind %1").arg(k))) << k << true;
        for (int k : {14, 15, 16, 17, 18, -1, 99})
            QTest::newRow(qPrintable(QString("kind %1 null").arg(k))) << k << false;
    }
    void kinds()
    {
        QFETCH(int, kind);
        QFETCH(bool, made);
        // The property is optional: each kind is tried without and with one, and an unknown kind
        // must give null both times.
        for (bool withProperty : {false, true}) {
            ShapeProperty prop;
            std::unique_ptr<ZeShape> s(ZeShapeFactory::createShape(eShapeType(kind), withProperty ? &prop : nullptr));
            QCOMPARE(bool(s), made);
            if (s) {
                QCOMPARE(int(s->type), kind);
                QVERIFY(isClass(kind, s.get()));
            }
        }
    }

    // The four integers go into every kind, used or not.
    void propertyCopiedIntoEveryKind()
    {
        // Each value differs from the base's start value (red, 0, 2, 14, 12), so a field that was
        // not copied shows up. The alpha of 40 must come through as well.
        ShapeProperty prop;
        prop.color = QColor(10, 20, 30, 40);
        prop.lineStyle = 2;
        prop.lineWidth = 7;
        prop.fontFamily = 3;
        prop.fontSize = 33;
        for (int k = 0; k <= 13; ++k) {
            std::unique_ptr<ZeShape> s(ZeShapeFactory::createShape(eShapeType(k), &prop));
            QVERIFY(s);
            QCOMPARE(s->color, prop.color);
            QCOMPARE(s->lineStyle, 2);
            QCOMPARE(s->lineWidth, 7);
            QCOMPARE(s->fontFamily, 3);
            QCOMPARE(s->fontSize, 33);
        }
    }

    void defaultsWithoutProperty()
    {
        std::unique_ptr<ZeShape> border(ZeShapeFactory::createShape(SHAPE_BORDER, nullptr));
        // A border starts with its own width of 6 in place of the base's 2.
        QCOMPARE(border->lineWidth, 6);
        std::unique_ptr<ZeShape> text(ZeShapeFactory::createShape(SHAPE_TEXT, nullptr));
        QVERIFY(text->useFont && !text->useLineWidth && !text->useLineStyle);
        std::unique_ptr<ZeShape> line(ZeShapeFactory::createShape(SHAPE_LINE, nullptr));
        QCOMPARE(line->color, QColor("red"));
        QCOMPARE(line->fontFamily, 14);
        QCOMPARE(line->fontSize, 12);
    }

    void stickerLoadsThePropertyImage()
    {
        QTemporaryDir dir;
        const QString svg = dir.filePath("dot.svg");
        QFile f(svg);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                "<rect width='10' height='10' fill='blue'/></svg>");
        // Closing writes the buffered text to disk, as the sticker reads the file by its path
        // right after.
        f.close();
        ShapeProperty prop;
        prop.image = svg;
        std::unique_ptr<ZeShape> s(ZeShapeFactory::createShape(SHAPE_STICKER, &prop));
        auto* sticker = dynamic_cast<ZeSticker*>(s.get());
        QVERIFY(sticker);
        // text keeps the path, and a valid renderer shows that the SVG was read and parsed.
        QCOMPARE(sticker->text, svg);
        QVERIFY(sticker->renderer->isValid());
    }
};

QTEST_MAIN(TestShapeFactory)
#include "tst_shapefactory.moc"
