/*
 * Checks the font table and the rules that turn a size level, or a plain pixel size, into a QFont.
 * The table is loaded once before the first test, and the tests then query the same singleton.
 * Sizes depend on the global g_windowRatio, which the size tests change and set back to 1.0.
 * Further tests cover values beyond the table, the weights for style words, and font files that
 * cannot be loaded.
 */
#include "zefont.h"
#include "zeglobal.h"

#include <QtTest>

class TestFont : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { ZeFont::instance().init(); }

    void entries()
    {
        ZeFont& f = ZeFont::instance();
        QCOMPARE(f.count(), 18);
        const QStringList system{"Arial", "Brush Script MT", "Comic Sans MS", "Helvetica", "Symbol",
                                 "Times New Roman"};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(f.getFont(eFontType(i), FONT_LEVAL_16).family(), system[i]);
        // weights[0] belongs to table entry 6. Neighbouring entries share a weight, yet italic()
        // has to be false for both of a pair.
        const int weights[] = {87, 87, 75, 75, 25, 25, 57, 57, 50, 50, 0, 0};
        for (int i = 6; i < 18; ++i) {
            const QFont font = f.getFont(eFontType(i), FONT_LEVAL_16);
            QCOMPARE(font.family(), QString("Roboto"));
            QCOMPARE(font.weight(), weights[i - 6]);
            QVERIFY(!font.italic());
        }
    }

    void sizes_data()
    {
        QTest::addColumn<float>("ratio");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("px");
        const float small = 2.0f / 3.0f;
        // The delta is added after scaling. Level 5 is 60 px at ratio 1.0, so 60 - 10 = 50, while
        // at 2/3 it is 60 x 2/3 - 10 = 30; scaling the sum would give 33.
        QTest::newRow("level 5 -10 at 1.0") << 1.0f << 5 << -10 << 50;
        QTest::newRow("level 5 -10 at 2/3") << small << 5 << -10 << 30;
        QTest::newRow("level 0 at 1.0") << 1.0f << 0 << 0 << 16;
        // 16 x 2/3 = 10.67, so the result is rounded, not cut off.
        QTest::newRow("level 0 at 2/3") << small << 0 << 0 << 11;
        QTest::newRow("level 6 at 2/3") << small << 6 << 0 << 60;
        QTest::newRow("level 2 +2 at 2/3") << small << 2 << 2 << 18;
        QTest::newRow("level 3 at 1.2898148") << 1.2898148f << 3 << 0 << 41;
    }

    void sizes()
    {
        QFETCH(float, ratio);
        QFETCH(int, level);
        QFETCH(int, delta);
        QFETCH(int, px);
        g_windowRatio = ratio;
        QCOMPARE(ZeFont::instance().getFont(FONT_ROBOTO_REGULAR, eFontLeval(level), delta).pixelSize(), px);
        g_windowRatio = 1.0f;
    }

    void pixelSizeVariant()
    {
        g_windowRatio = 2.0f / 3.0f;
        QCOMPARE(ZeFont::instance().getFont(FONT_ARIAL, 30).pixelSize(), 20);
        g_windowRatio = 1.0f;
        QCOMPARE(ZeFont::instance().getFont(FONT_ARIAL, 30).pixelSize(), 30);
    }

    void outsideTheTable()
    {
        const ZeFont& f = ZeFont::instance();
        // QFont reports -1 when its size was not set in pixels, which tells the fallback from a
        // table font.
        QCOMPARE(f.getFont(eFontType(18), FONT_LEVAL_16).pixelSize(), -1);
        QCOMPARE(f.getFont(eFontType(-1), FONT_LEVAL_16).pixelSize(), -1);
        // A plain int does not convert to eFontLeval, so this picks the overload that takes
        // pixels.
        QCOMPARE(f.getFont(eFontType(18), 20).pixelSize(), -1);
        QCOMPARE(f.getFont(FONT_ARIAL, eFontLeval(7)).pixelSize(), -1);
    }

    void styleWords_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("weight");
        QTest::newRow("Regular") << "Regular" << 50;
        QTest::newRow("RegularItalic") << "RegularItalic" << 50;
        QTest::newRow("Medium") << "Medium" << 57;
        QTest::newRow("Light") << "LightItalic" << 25;
        QTest::newRow("Thin") << "Thin" << 0;
        QTest::newRow("Bold") << "BoldItalic" << 75;
        QTest::newRow("Black") << "Black" << 87;
        // Without a known word the weight is 57, the same as for Medium.
        QTest::newRow("no keyword") << "Roboto" << 57;
        QTest::newRow("case-sensitive") << "bold" << 57;
    }

    void styleWords()
    {
        QFETCH(QString, style);
        QFETCH(int, weight);
        QCOMPARE(ZeFont::weightForStyle(style), weight);
    }

    void unreadableFile()
    {
        const QFont font = ZeFont::instance().openFont("/nonexistent/Roboto Bold.ttf", "Bold");
        // A file that cannot be opened gives a plain default font, without the weight of the
        // style.
        QCOMPARE(font, QFont());
        QTemporaryFile junk;
        QVERIFY(junk.open());
        junk.write("not a font");
        junk.close();
        // Rejected data keeps the default family but takes the style's weight.
        const QFont rejected = ZeFont::instance().openFont(junk.fileName(), "Bold");
        QCOMPARE(rejected.family(), QFont().family());
        QCOMPARE(rejected.weight(), 75);
    }
};

QTEST_MAIN(TestFont)
#include "tst_font.moc"
