#include "measuretest.h"
#include "zeborder.h"
#include "zeexifmanager.h"
#include "zefont.h"
#include "zeline.h"
#include "zeshapefactory.h"
#include "zetext.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace MeasureTest;

namespace {
struct Owned
{
    QList<ZeShape*> list;
    ~Owned() { qDeleteAll(list); }
};

ZeLine* redLine(const QPointF& a, const QPointF& b, int width = 4)
{
    auto* l = new ZeLine;
    l->pts = {a, b};
    l->lineWidth = width;
    return l;
}

// A picture of the given kind, written to disk and read back as a user's
// file would be.
QImage storedPicture(const QString& dir, const QString& kind)
{
    QImage src;
    QString file = dir + "/" + kind;
    const char* format = "PNG";
    if (kind == "palette.png") {
        src = QImage(64, 48, QImage::Format_Indexed8);
        QVector<QRgb> table;
        for (int i = 0; i < 16; ++i)
            table << qRgb(i * 16, i * 16, i * 16);
        src.setColorTable(table);
        src.fill(8);
    } else if (kind == "palette-alpha.png") {
        src = QImage(64, 48, QImage::Format_Indexed8);
        src.setColorTable({qRgba(0, 0, 0, 0), qRgb(128, 128, 128)});
        src.fill(1);
        for (int x = 0; x < 64; ++x)
            src.setPixel(x, 0, 0);
    } else if (kind == "grey.png" || kind == "grey.jpg") {
        src = QImage(64, 48, QImage::Format_Grayscale8);
        src.fill(128);
        if (kind.endsWith(".jpg"))
            format = "JPEG";
    } else if (kind == "mono.png") {
        src = QImage(64, 48, QImage::Format_Mono);
        src.fill(1);
    } else if (kind == "bmp8.bmp") {
        src = QImage(64, 48, QImage::Format_Indexed8);
        src.setColorTable({qRgb(0, 0, 0), qRgb(128, 128, 128)});
        src.fill(1);
        format = "BMP";
    } else {
        src = QImage(64, 48, QImage::Format_RGB32);
        src.fill(QColor(128, 128, 128));
    }
    if (!src.save(file, format))
        return QImage();
    return QImage(file);
}
} // namespace

class TestBurn : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() { ZeFont::instance().init(); }
    void init() { resetContext(); }

    // Colour must survive whatever format the user's picture has.
    void redStaysRedInEveryFormat_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("loadedFormat");
        QTest::newRow("palette PNG") << "palette.png" << int(QImage::Format_Indexed8);
        QTest::newRow("palette PNG with alpha") << "palette-alpha.png" << int(QImage::Format_Indexed8);
        QTest::newRow("8-bit BMP") << "bmp8.bmp" << int(QImage::Format_Indexed8);
        QTest::newRow("grey PNG") << "grey.png" << int(QImage::Format_Grayscale8);
        QTest::newRow("grey JPEG") << "grey.jpg" << int(QImage::Format_Grayscale8);
        QTest::newRow("mono PNG") << "mono.png" << int(QImage::Format_Mono);
        QTest::newRow("colour PNG") << "rgb.png" << int(QImage::Format_RGB32);
    }
    void redStaysRedInEveryFormat()
    {
        QFETCH(QString, kind);
        QFETCH(int, loadedFormat);
        QImage img = storedPicture(m_dir.path(), kind);
        QVERIFY(!img.isNull());
        QCOMPARE(int(img.format()), loadedFormat);
        const bool alpha = img.hasAlphaChannel();
        resetContext(img.width(), img.height());
        Owned shapes;
        shapes.list << redLine(QPointF(5, 24), QPointF(60, 24));
        QVERIFY(ZeExifManager::instance().burn(img, shapes.list));
        QVERIFY2(near(img.pixel(30, 24), Qt::red, 10),
                 qPrintable(QString("%1 %2 %3").arg(qRed(img.pixel(30, 24))).arg(qGreen(img.pixel(30, 24))).arg(qBlue(img.pixel(30, 24)))));
        QCOMPARE(img.hasAlphaChannel(), alpha);
        if (alpha)
            QCOMPARE(qAlpha(img.pixel(30, 0)), 0); // transparent stays transparent
        // What the page then writes keeps the red.
        const QString out = m_dir.filePath("out-" + kind + ".png");
        QVERIFY(img.save(out));
        QVERIFY(near(QImage(out).pixel(30, 24), Qt::red, 10));
    }

    void nothingToDrawLeavesThePicture()
    {
        QImage img = storedPicture(m_dir.path(), "palette.png");
        QVERIFY(ZeExifManager::instance().burn(img, {}));
        QCOMPARE(img.format(), QImage::Format_Indexed8);
        QImage none;
        Owned shapes;
        shapes.list << redLine(QPointF(0, 0), QPointF(5, 5));
        QVERIFY(!ZeExifManager::instance().burn(none, shapes.list));
    }

    void frameOverTheRestAndMarksOnlyWhenSelected()
    {
        resetContext(200, 100);
        auto* border = new ZeBorder;
        border->color = Qt::blue;
        border->setBorderStyle(BorderSolid);
        Owned shapes;
        ZeLine* line = redLine(QPointF(20, 50), QPointF(180, 50));
        ZeLine* other = redLine(QPointF(0, 20), QPointF(150, 20));
        shapes.list << line << other << border; // the frame comes last
        line->selected = true;
        QImage img = blank(200, 100);
        QVERIFY(ZeExifManager::instance().burn(img, shapes.list));
        QVERIFY(near(img.pixel(2, 20), Qt::blue, 10)); // the line under the band
        QVERIFY(near(img.pixel(60, 20), Qt::red, 10));
        QVERIFY(near(img.pixel(100, 97), Qt::blue, 10));
        // The selected line carries its marks, the other one none.
        QVERIFY(qGreen(img.pixel(20, 45)) > 90);
        QVERIFY(qGreen(img.pixel(180, 45)) > 90);
        QVERIFY(qGreen(img.pixel(150, 15)) < 10);
        QVERIFY(qGreen(img.pixel(100, 15)) < 10);
    }

    // What the canvas shows at scale 1 and offset 0 is what is burned, pixel
    // for pixel inside the working rect: the canvas paints the picture, then
    // clips to the working rect and paints the shapes with antialiasing.
    void burnMatchesTheCanvas_data()
    {
        QTest::addColumn<QRect>("roi");
        QTest::newRow("whole picture") << QRect();
        QTest::newRow("crop") << QRect(QPoint(40, 30), QPoint(359, 269));
    }
    void burnMatchesTheCanvas()
    {
        QFETCH(QRect, roi);
        resetContext(400, 300, 1.0, roi);
        QImage picture(400, 300, QImage::Format_RGB32);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                picture.setPixel(x, y, qRgb(x % 256, y % 256, 90));
        Owned shapes;
        ShapeProperty prop;
        prop.color = QColor("orange");
        prop.lineWidth = 3;
        prop.fontFamily = FONT_ROBOTO_REGULAR;
        prop.fontSize = 14;
        for (int k = 0; k <= 12; ++k) {
            ZeShape* s = ZeShapeFactory::createShape(eShapeType(k), k % 2 ? &prop : nullptr);
            s->move(QPointF((k % 5) * 30 - 60, (k / 5) * 40 - 40));
            if (k == SHAPE_PEN)
                s->pts = {QPointF(50, 60), QPointF(80, 90), QPointF(120, 70)};
            if (k == SHAPE_TEXT)
                s->text = "Zelle";
            shapes.list << s;
        }
        auto* border = static_cast<ZeBorder*>(ZeShapeFactory::createShape(SHAPE_BORDER, nullptr));
        border->setBorderStyle(BorderDiagCross);
        shapes.list << border;

        QImage canvas = picture.copy();
        {
            QPainter p(&canvas);
            const QRect wr = ZeMeasureBuffer::instance().workingRect();
            p.setClipRect(wr);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(0, 0);
            p.scale(1, 1);
            for (ZeShape* s : shapes.list)
                s->paintShape(p);
        }
        QImage burned = picture.copy();
        QVERIFY(ZeExifManager::instance().burn(burned, shapes.list));
        const QRect wr = ZeMeasureBuffer::instance().workingRect();
        int differing = 0;
        for (int y = wr.top(); y <= wr.bottom(); ++y)
            for (int x = wr.left(); x <= wr.right(); ++x)
                differing += canvas.pixel(x, y) != burned.pixel(x, y);
        QCOMPARE(differing, 0);
        QVERIFY(burned != picture); // something was drawn at all
    }
};

QTEST_MAIN(TestBurn)
#include "tst_burn.moc"
