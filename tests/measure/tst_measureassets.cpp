// The measurement artwork in the resource collection: every picture the tool
// bar, the panel and the pickers name is there and draws, the picker folders
// hold exactly their files in order, the greyed twins look switched off, the
// frame-pattern pictures show their brush and the stickers stay QtSvg-safe.
#include "zeborderstyle.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Base names; each stands for two files, the icon and its greyed twin with _disable added.
const QStringList kBarIcons = {"line", "arrow", "shape", "text", "pen", "sticker", "border",
                               "crop", "select", "undo", "redo", "compare", "ruler", "guides"};

// Must stay in name order and keep the suffix, because the list is compared as it stands with the
// sorted folder listing.
const QStringList kShapes = {"01circle.svg", "02square.svg", "03rect.svg", "04triangle.svg",
                             "05pentagon.svg", "06star.svg", "07ellipse.svg", "08roundrect.svg"};

// Two-digit prefixes keep name order equal to number order. The list is compared with the folder
// in order, so an added, missing or renamed file fails the test.
const QStringList kStickers = {
    "00_happyface", "01_happytears", "02_happyfacetongue", "03_happywink", "04_happytongueout",
    "05_surprised", "06_cryingface", "07_angryface", "08_heart", "09_okhand", "10_pointhand",
    "11_thumbsuphand", "12_victoryhand", "13_poophappy", "14_poopsing", "15_poopcool",
    "16_microscope", "17_atom", "18_molecule", "19_dna", "20_beaker", "21_beakers", "22_burner",
    "23_testtubes", "24_petridish", "25_petridishtop", "26_emptybeaker", "27_emptytumbler",
    "28_waterdrop", "29_virus", "30_bacteria", "31_specimen", "32_magnet", "33_gears",
    "34_ladybug01", "35_bee", "36_mosquito", "37_ant", "38_millipede", "39_butterfly", "40_brain",
    "41_lungs", "42_heart", "43_stomach", "44_intestine", "45_fern", "46_hibiscus", "47_leaf",
    "48_autumn", "49_plumera", "50_magnifier", "51_measurements", "52_bulb", "53_goggles",
    "54_pipette", "55_compass", "56_warning", "57_world", "58_shrimp", "59_apple"};

const QColor kBand("#2f99bd");      // the measurement bar
const QColor kFrame("#176580");     // the band colour of the frame-pattern pictures

// Draws an SVG stretched over the whole of size on the given background. An invalid or unreadable
// file gives a null image. The transparent default keeps alpha meaningful for opaquePixels();
// pictures meant for meanDifference() need an opaque background.
QImage renderSvg(const QString& path, const QSize& size, const QColor& background = Qt::transparent)
{
    QImage img(size, QImage::Format_ARGB32);
    img.fill(background);
    QSvgRenderer svg(path);
    if (!svg.isValid())
        return QImage();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return img;
}

// Counts pixels more than about an eighth opaque, which leaves out the faint fringe of
// antialiasing. The comparison adds 0 or 1.
int opaquePixels(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qAlpha(img.pixel(x, y)) > 32;
    return n;
}

// Mean per-channel difference of two pictures of one size.
double meanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // Alpha is left out, so both pictures must be drawn on the same opaque background for
            // the result to match what the eye sees.
            sum += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::NoSymLinks, QDir::Name);
}

// The largest difference in one channel, not a sum: (47,153,189) against (217,217,217) differs by
// 170, 64 and 28 and gives 170.
int distance(QRgb p, const QColor& c)
{
    return qMax(qMax(qAbs(qRed(p) - c.red()), qAbs(qGreen(p) - c.green())), qAbs(qBlue(p) - c.blue()));
}

bool near(QRgb p, const QColor& c, int tolerance)
{
    return distance(p, c) <= tolerance;
}

} // namespace

class TestMeasureAssets : public QObject
{
    Q_OBJECT
private slots:
    void svgRenders_data()
    {
        QTest::addColumn<QString>("path");
        for (const QString& n : kBarIcons) {
            QTest::newRow(qPrintable(n)) << QString(":/images/measure/%1.svg").arg(n);
            QTest::newRow(qPrintable(n + "_disable")) << QString(":/images/measure/%1_disable.svg").arg(n);
        }
        for (const char* s : {"stylesolid", "styledash", "styledot"})
            QTest::newRow(s) << QString(":/images/measure/%1.svg").arg(s);
        for (const QString& n : kShapes)
            QTest::newRow(qPrintable(n)) << ":/images/measure/shape/" + n;
        for (const QString& n : kStickers)
            QTest::newRow(qPrintable(n)) << QString(":/images/measure/sticker/%1.svg").arg(n);
    }
    void svgRenders()
    {
        QFETCH(QString, path);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        const QImage img = renderSvg(path, QSize(40, 40));
        QVERIFY2(!img.isNull(), "not a valid SVG");
        // 40 of the 1600 pixels is 2.5 percent, a low bar that catches an empty drawing but lets
        // thin line art through.
        QVERIFY2(opaquePixels(img) > 40, "draws (almost) nothing at 40 x 40");
        // Style sheets ("image:url(...)") read the file through the image plugin.
        QVERIFY2(!QImage(path).isNull(), "the SVG image plugin cannot read it");
    }

    // Pictures drawn by the build from SVG sources, at least twice the size
    // at which the widgets show them (design pixels).
    void pngLoads_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("shown");
        for (const char* n : {"down", "up"})
            QTest::newRow(n) << QString(":/images/main/%1.png").arg(n) << 20;
        for (const char* n : {"ckb_on", "ckb_off", "ckb_disable"})
            QTest::newRow(n) << QString(":/images/main/%1.png").arg(n) << 25;
        for (const char* n : {"snap", "record_stop", "record_start"})
            QTest::newRow(n) << QString(":/images/main/%1.png").arg(n) << 20;
        for (const char* n : {"left_white", "right_white"})
            QTest::newRow(n) << QString(":/images/main/%1.png").arg(n) << 27;
        for (const char* n : {"left_blue", "right_blue", "left_gray", "right_gray"})
            QTest::newRow(n) << QString(":/images/main/%1.png").arg(n) << 80;
        QTest::newRow("no") << ":/images/no.png" << 36;
        for (int i = 0; i < kBorderStyleCount; ++i)
            QTest::newRow(qPrintable(QString("border %1").arg(i)))
                << QString(":/images/measure/border/%1.png").arg(i) << 40;
    }
    // Each picture must be square, at least twice the shown side, and have more opaque pixels than
    // one row holds: one shown at 80 must be 160 by 160 or larger, with over 160 pixels drawn.
    void pngLoads()
    {
        QFETCH(QString, path);
        QFETCH(int, shown);
        const QImage img(path);
        QVERIFY2(!img.isNull(), qPrintable(path));
        QVERIFY(img.width() >= 2 * shown && img.height() >= 2 * shown);
        QCOMPARE(img.width(), img.height());
        QVERIFY(opaquePixels(img.convertToFormat(QImage::Format_ARGB32)) > img.width());
    }

    // The pickers take a file's place in its folder as its value.
    void pickerFoldersHoldExactlyTheirFiles()
    {
        QCOMPARE(filesIn(":/images/measure/shape"), kShapes);
        QStringList borders;
        for (int i = 0; i < kBorderStyleCount; ++i)
            borders << QString("%1.png").arg(i);
        // The folder is sorted as text, so number order and name order agree only while the
        // numbers have one digit; "10.png" would come before "2.png".
        QCOMPARE(filesIn(":/images/measure/border"), borders);
        QStringList stickers;
        for (const QString& n : kStickers)
            stickers << n + ".svg";
        QCOMPARE(filesIn(":/images/measure/sticker"), stickers);
    }

    void disabledTwinIsGreyAndFaded_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString& n : kBarIcons)
            QTest::newRow(qPrintable(n)) << n;
    }
    void disabledTwinIsGreyAndFaded()
    {
        QFETCH(QString, name);
        const QString icon = QString(":/images/measure/%1.svg").arg(name);
        const QString twin = QString(":/images/measure/%1_disable.svg").arg(name);
        const QSize size(60, 60);

        const QImage grey = renderSvg(twin, size);
        QVERIFY(!grey.isNull());
        for (int y = 0; y < grey.height(); ++y)
            for (int x = 0; x < grey.width(); ++x) {
                const QColor c = QColor::fromRgba(grey.pixel(x, y));
                // Pixels of alpha 16 or less are skipped, as their colour barely shows. For the
                // rest, saturation runs from 0 to 255: (200,200,190) gives about 13 and passes,
                // (200,200,180) gives about 25 and fails.
                if (c.alpha() > 16)
                    QVERIFY2(c.hsvSaturation() <= 16, qPrintable(QString("coloured pixel at %1,%2").arg(x).arg(y)));
            }

        // On the bar, the twin must differ from the icon, stand out less, and
        // no part of it may stand out more than the grey disabled caption.
        QImage plain(size, QImage::Format_ARGB32);
        plain.fill(kBand);
        const QImage onBar = renderSvg(icon, size, kBand);
        const QImage greyOnBar = renderSvg(twin, size, kBand);
        // The first check fails when the twin is just a copy of the icon, the second when it is at
        // least as conspicuous.
        QVERIFY(meanDifference(onBar, greyOnBar) > 8.0);
        QVERIFY(meanDifference(greyOnBar, plain) < meanDifference(onBar, plain));
        // The caption's red of 217 against the bar's 47 gives the limit of 170.
        const int captionContrast = distance(QColor("#d9d9d9").rgb(), kBand);
        for (int y = 0; y < greyOnBar.height(); ++y)
            for (int x = 0; x < greyOnBar.width(); ++x)
                QVERIFY2(distance(greyOnBar.pixel(x, y), kBand) < captionContrast,
                         qPrintable(QString("too bright at %1,%2").arg(x).arg(y)));
    }

    // The band of each frame-pattern picture carries as much colour as the
    // pattern of its style does and runs the pattern's way; the picture
    // inside the band is the same for every style.
    void framePatternFollowsItsBrush_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<double>("coverage"); // Qt's fill share of the pattern
        QTest::addColumn<int>("slant");       // 1 "/" lines, -1 "\" lines, 0 either
        QTest::newRow("none") << 0 << 0.0 << 0;
        QTest::newRow("solid") << 1 << 1.0 << 0;
        QTest::newRow("dense 2") << 2 << 0.875 << 0;
        QTest::newRow("dense 3") << 3 << 0.625 << 0;
        QTest::newRow("dense 4") << 4 << 0.5 << 0;
        QTest::newRow("dense 5") << 5 << 0.375 << 0;
        QTest::newRow("dense 6") << 6 << 0.125 << 0;
        // Lines one dot thick at 45 degrees fill 8 of the 64 dots in an 8 by 8 tile, 0.125; the
        // cross in the last row has both directions, 0.25.
        QTest::newRow("backward diagonal") << 7 << 0.125 << 1;
        QTest::newRow("forward diagonal") << 8 << 0.125 << -1;
        QTest::newRow("diagonal cross") << 9 << 0.25 << 0;
    }
    void framePatternFollowsItsBrush()
    {
        QFETCH(int, style);
        QFETCH(double, coverage);
        QFETCH(int, slant);
        const QImage img = QImage(QString(":/images/measure/border/%1.png").arg(style))
                               .convertToFormat(QImage::Format_ARGB32);
        // The sampling below reads pixels up to 78 by fixed arithmetic, so the size must be exact.
        QCOMPARE(img.size(), QSize(80, 80));

        // The picture is drawn at twice the 40-pixel picker cell; one pattern
        // dot is one cell pixel. The band is 6 cell pixels wide.
        const int cells = 40, band = 6;
        // Samples the top-left pixel of the 2 by 2 block that makes up a cell; the tolerance of 24
        // absorbs small colour shifts.
        auto covered = [&](int cx, int cy) { return near(img.pixel(2 * cx, 2 * cy), kFrame, 24); };
        int inBand = 0, on = 0, rising = 0, falling = 0;
        for (int cy = 0; cy < cells; ++cy)
            for (int cx = 0; cx < cells; ++cx) {
                // The ring holds 40 x 40 less 28 x 28, that is 816 cells.
                const bool ring = cx < band || cy < band || cx >= cells - band || cy >= cells - band;
                if (!ring)
                    continue;
                ++inBand;
                if (!covered(cx, cy))
                    continue;
                ++on;
                // With y growing downward, the neighbour up and to the right continues a "/" line.
                // Lines break off at the edges of the band, which is why the slant checks ask for
                // over half of the dots and not all.
                if (cx + 1 < cells && cy > 0 && covered(cx + 1, cy - 1))
                    ++rising;
                if (cx + 1 < cells && cy + 1 < cells && covered(cx + 1, cy + 1))
                    ++falling;
            }
        // The closest two different coverages in the table are 0.125 apart, so a margin of 0.04
        // cannot accept a neighbouring density.
        QVERIFY2(qAbs(double(on) / inBand - coverage) < 0.04,
                 qPrintable(QString("band coverage %1").arg(double(on) / inBand)));
        // A pure "/" pattern has no dot with a covered neighbour down and to the right, so a cross
        // or a mirrored picture fails.
        if (slant > 0)
            QVERIFY(rising > on / 2 && falling == 0);
        if (slant < 0)
            QVERIFY(falling > on / 2 && rising == 0);

        // Starts at 14 and is 52 wide, so it covers pixels 14 to 65. The band takes 0 to 11 and 68
        // to 79; two spare pixels on each side keep its edge out of the exact comparison.
        const QRect inside(2 * band + 2, 2 * band + 2, 80 - 4 * band - 4, 80 - 4 * band - 4);
        // Style 0 has no band colour at all and serves as the reference.
        const QImage plain = QImage(":/images/measure/border/0.png").convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(img.copy(inside), plain.copy(inside));
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                QVERIFY(!near(img.pixel(x, y), kFrame, 24));
    }

    void frameBrushTable_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("brush");
        QTest::newRow("none") << 0 << int(Qt::NoBrush);
        QTest::newRow("solid") << 1 << int(Qt::SolidPattern);
        QTest::newRow("dense 2") << 2 << int(Qt::Dense2Pattern);
        QTest::newRow("dense 6") << 6 << int(Qt::Dense6Pattern);
        QTest::newRow("backward diagonal") << 7 << int(Qt::BDiagPattern);
        QTest::newRow("forward diagonal") << 8 << int(Qt::FDiagPattern);
        QTest::newRow("diagonal cross") << 9 << int(Qt::DiagCrossPattern);
        // This row and the next lie one step outside the valid range 0 to 9.
        QTest::newRow("past the table") << 10 << int(Qt::NoBrush);
        QTest::newRow("negative") << -1 << int(Qt::NoBrush);
    }
    void frameBrushTable()
    {
        QFETCH(int, style);
        QFETCH(int, brush);
        QCOMPARE(int(borderBrushStyle(style)), brush);
        // Style 0 and an invalid number both give Qt::NoBrush; only isBorderStyle() tells them
        // apart.
        QCOMPARE(isBorderStyle(style), style >= 0 && style <= 9);
    }

    void stickersAreSquareAndDistinct()
    {
        QVector<QImage> pictures;
        QSet<QByteArray> contents;
        for (const QString& n : kStickers) {
            const QString path = QString(":/images/measure/sticker/%1.svg").arg(n);
            QSvgRenderer svg(path);
            QVERIFY2(svg.isValid(), qPrintable(n));
            // renderSvg() stretches to the target size, so a drawing that is not square would come
            // out distorted.
            QCOMPARE(svg.viewBoxF().width(), svg.viewBoxF().height());
            QCOMPARE(svg.defaultSize().width(), svg.defaultSize().height());
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray data = f.readAll();
            QVERIFY2(data.size() < 6000, qPrintable(n + " is not a small drawing"));
            // The set drops byte-identical files, so its size falls below the list's when two
            // names share one drawing.
            contents.insert(data);
            pictures << renderSvg(path, QSize(32, 32), Qt::white);
        }
        QCOMPARE(contents.size(), kStickers.size());
        // Takes each pair once, 60 * 59 / 2 = 1770 comparisons. Files with different bytes can
        // still draw nearly the same picture, which the set cannot notice.
        for (int i = 0; i < pictures.size(); ++i)
            for (int j = i + 1; j < pictures.size(); ++j)
                QVERIFY2(meanDifference(pictures[i], pictures[j]) > 6.0,
                         qPrintable(kStickers[i] + " looks like " + kStickers[j]));
    }

    // QtSvg draws SVG Tiny: filters, masks, style sheets, text and embedded
    // pictures would be dropped or differ from machine to machine.
    void svgUsesOnlyTinyFeatures_data()
    {
        QTest::addColumn<QString>("path");
        // The rows come from the folder itself, not from the name lists, so an SVG added in any
        // subfolder is checked without touching this test.
        QDirIterator it(":/images/measure", {"*.svg"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            QTest::newRow(qPrintable(p)) << p;
        }
    }
    void svgUsesOnlyTinyFeatures()
    {
        QFETCH(QString, path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QXmlStreamReader r(&f);
        const QStringList banned = {"filter", "mask", "style", "text", "image", "foreignObject"};
        while (!r.atEnd()) {
            if (r.readNext() != QXmlStreamReader::StartElement)
                continue;
            // name() leaves out a namespace prefix, so a prefixed element is caught as well.
            QVERIFY2(!banned.contains(r.name().toString()), qPrintable(r.name().toString()));
            // The same effects can be asked for by attribute on an otherwise allowed element.
            QVERIFY(!r.attributes().hasAttribute("style"));
            QVERIFY(!r.attributes().hasAttribute("filter"));
            QVERIFY(!r.attributes().hasAttribute("mask"));
        }
        // atEnd() is also true after a parse error, so the loop may stop early on broken XML;
        // without this check the unread rest would count as passed.
        QVERIFY2(!r.hasError(), qPrintable(r.errorString()));
    }
};

QTEST_MAIN(TestMeasureAssets)
#include "tst_measureassets.moc"
