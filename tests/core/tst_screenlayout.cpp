/*
 * Pins two rules of arithmetic: the size and ratio of a 16:9 window for a set of screens, and the
 * rounding of a length scaled by a window ratio. The layout rows feed made-up screens to
 * ZeComputeWindowLayout(), so the result does not hang on the display in use. The scaling rows go
 * through the global g_windowRatio, which is set before ZeScaled() is called and put back to 1
 * afterwards.
 */
#include "zeglobal.h"
#include "zescreenlayout.h"

#include <QtTest>

using Screens = QVector<ZeScreenInfo>;
// Test table columns hold their values as QVariant, which needs the type declared.
Q_DECLARE_METATYPE(Screens)

class TestScreenLayout : public QObject
{
    Q_OBJECT
private slots:
    void layout_data()
    {
        QTest::addColumn<Screens>("screens");
        QTest::addColumn<int>("titleBar");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<float>("ratio");

        auto one = [](int w, int h, int aw, int ah) {
            return Screens{{QSize(w, h), QSize(aw, ah)}};
        };
        // 1055 less the title bar of 22 leaves 1033 rows; 1033 * 16 / 9 = 1836.4 is cut to 1836,
        // and the ratio is 1033 / 1080.
        QTest::newRow("1920x1055 available") << one(1920, 1080, 1920, 1055) << 22 << 1836 << 1033 << 0.95648146f;
        QTest::newRow("1920x1177 available") << one(1920, 1200, 1920, 1177) << 22 << 1920 << 1080 << 1.0f;
        QTest::newRow("2560x1415 available") << one(2560, 1440, 2560, 1415) << 22 << 2476 << 1393 << 1.2898148f;
        // Small screens get a fixed window of 1280 by 720 with the ratio 720 / 1080; the available
        // height, 740 here and 768 in the next row, makes no difference.
        QTest::newRow("1366x768 small") << one(1366, 768, 1366, 740) << 22 << 1280 << 720 << 0.6666667f;
        QTest::newRow("1024x768 small") << one(1024, 768, 1024, 768) << 22 << 1280 << 720 << 0.6666667f;
        QTest::newRow("1920x1080 full screen is not small") << one(1920, 1080, 1920, 1080) << 25 << 1875 << 1055 << float(1055.0 / 1080.0);
        // At exactly 16:9 both rules give the same window, so the rule is
        // pinned one pixel either side, where they differ.
        QTest::newRow("exactly 16:9 after the title bar") << one(1920, 1200, 1920, 1102) << 22 << 1920 << 1080 << 1.0f;
        QTest::newRow("one pixel wider than 16:9: height rules")
            << one(1921, 1200, 1921, 1102) << 22 << 1920 << 1080 << 1.0f;
        QTest::newRow("one pixel lower than 16:9: height rules")
            << one(1920, 1200, 1920, 1101) << 22 << 1918 << 1079 << float(1079.0 / 1080.0);
        QTest::newRow("one pixel higher than 16:9: width rules")
            << one(1920, 1200, 1920, 1103) << 22 << 1920 << 1080 << 1.0f;
        // Width rules here: the ratio is 1919 / 1920, not 1079 / 1080, and the height 1919 * 9 /
        // 16 = 1079.4 is cut to 1079.
        QTest::newRow("one pixel narrower than 16:9: width rules")
            << one(1920, 1200, 1919, 1102) << 22 << 1919 << 1079 << float(1919.0 / 1920.0);
        QTest::newRow("narrower than 16:9") << one(1920, 1440, 1920, 1400) << 0 << 1920 << 1080 << 1.0f;
        QTest::newRow("no screen") << Screens{} << 22 << 0 << 0 << 1.0f;
        QTest::newRow("second screen narrow: small")
            << Screens{{QSize(2560, 1440), QSize(2560, 1400)}, {QSize(1600, 1200), QSize(1600, 1160)}}
            << 22 << 1280 << 720 << 0.6666667f;
        // Width figures from the second screen, height figures from the first.
        QTest::newRow("width and height from different screens")
            << Screens{{QSize(2560, 1080), QSize(2500, 1050)}, {QSize(1920, 1200), QSize(1900, 1150)}}
            << 20 << 1831 << 1030 << float(1030.0 / 1080.0);
        // Both screens are 1920x1080 in full, so the first one's available height counts: 1000 *
        // 16 / 9 = 1777.8 gives 1777. The second one's 900 would give 1600.
        QTest::newRow("ties keep the earlier screen")
            << Screens{{QSize(1920, 1080), QSize(1920, 1000)}, {QSize(1920, 1080), QSize(1800, 900)}}
            << 0 << 1777 << 1000 << float(1000.0 / 1080.0);
    }

    void layout()
    {
        QFETCH(Screens, screens);
        QFETCH(int, titleBar);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(float, ratio);
        const ZeWindowLayout l = ZeComputeWindowLayout(screens, titleBar);
        QCOMPARE(l.width, w);
        QCOMPARE(l.height, h);
        // QCOMPARE allows floats a small relative difference, so the rounded literals above are
        // close enough.
        QCOMPARE(l.ratio, ratio);
    }

    void scalingRule_data()
    {
        QTest::addColumn<float>("ratio");
        QTest::addColumn<float>("n");
        QTest::addColumn<int>("px");
        const float small = 2.0f / 3.0f;
        QTest::newRow("1920 at 2/3") << small << 1920.f << 1280;
        QTest::newRow("1080 at 2/3") << small << 1080.f << 720;
        // Lengths go to the nearest pixel: 16 * 2 / 3 = 10.67 becomes 11, and 25 gives 16.67, so
        // 17. Cutting off would give 10 and 16.
        QTest::newRow("16 at 2/3") << small << 16.f << 11;
        QTest::newRow("25 at 2/3") << small << 25.f << 17;
        QTest::newRow("half rounds up") << 0.5f << 3.f << 2;
        QTest::newRow("identity") << 1.0f << 75.f << 75;
        QTest::newRow("large scale") << 1.2898148f << 100.f << 129;
    }

    void scalingRule()
    {
        QFETCH(float, ratio);
        QFETCH(float, n);
        QFETCH(int, px);
        g_windowRatio = ratio;
        QCOMPARE(ZeScaled(n), px);
        g_windowRatio = 1.0f;
    }
};

QTEST_APPLESS_MAIN(TestScreenLayout)
#include "tst_screenlayout.moc"
