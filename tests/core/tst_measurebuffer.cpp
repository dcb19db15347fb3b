/*
 * Checks the shared measurement state: how the picture scale changes the mark and hit sizes, and
 * which rectangle is worked on. The cases write straight into one singleton that outlives them, so
 * init() puts the fields they touch back before each row and no case depends on another.
 */
#include "zemeasurebuffer.h"

#include <QtTest>

#include <limits>

class TestMeasureBuffer : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        auto& b = ZeMeasureBuffer::instance();
        b.imgWidth = 0;
        b.imgHeight = 0;
        b.roi = QRect();
        b.screen2img = 1.0;
        b.markRadius = 6.0;
        b.hitTolerance = 3.0;
    }

    void scaleSetsScreenSizes_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("expScale");
        QTest::addColumn<double>("mark");
        QTest::addColumn<double>("tol");
        const double inf = std::numeric_limits<double>::infinity();
        // The screen sizes are divided by the scale: at 2.0 the radius 6 becomes 3 and the
        // tolerance 3 becomes 1.5, while 0.5 doubles both.
        QTest::newRow("2") << 2.0 << 2.0 << 3.0 << 1.5;
        QTest::newRow("0.5") << 0.5 << 0.5 << 12.0 << 6.0;
        // A refused scale must leave the three fields as init() set them, so these rows expect 1,
        // 6 and 3.
        QTest::newRow("0 ignored") << 0.0 << 1.0 << 6.0 << 3.0;
        QTest::newRow("negative ignored") << -2.0 << 1.0 << 6.0 << 3.0;
        QTest::newRow("NaN ignored") << std::nan("") << 1.0 << 6.0 << 3.0;
        QTest::newRow("infinite ignored") << inf << 1.0 << 6.0 << 3.0;
    }
    void scaleSetsScreenSizes()
    {
        QFETCH(double, scale);
        QFETCH(double, expScale);
        QFETCH(double, mark);
        QFETCH(double, tol);
        auto& b = ZeMeasureBuffer::instance();
        b.setScreen2img(scale);
        QCOMPARE(b.screen2img, expScale);
        QCOMPARE(b.markRadius, mark);
        QCOMPARE(b.hitTolerance, tol);
    }

    void workingRectIsCropOrWholePicture()
    {
        auto& b = ZeMeasureBuffer::instance();
        b.imgWidth = 1000;
        b.imgHeight = 800;
        QCOMPARE(b.workingRect(), QRect(0, 0, 1000, 800));
        // QRect counts its last pixel as inside: left 0 and width 1000 give right 999.
        QCOMPARE(b.workingRect().right(), 999);
        b.roi = QRect(QPoint(100, 50), QPoint(299, 249));
        QCOMPARE(b.workingRect(), QRect(QPoint(100, 50), QPoint(299, 249)));
        b.roi = QRect(QPoint(10, 10), QPoint(5, 20)); // left past right: not valid
        QCOMPARE(b.workingRect(), QRect(0, 0, 1000, 800));
    }
};

QTEST_APPLESS_MAIN(TestMeasureBuffer)
#include "tst_measurebuffer.moc"
