/*
 * Checks the side panel's scaled width, the room its shadow needs, its background, and the fixed
 * widget kept above its stacked pages. Sizes depend on the global g_windowRatio, which is read
 * when a panel is made, so tests set it first and cleanup restores it.
 */
#include "zeglobal.h"
#include "zesidewidget.h"

#include <QGraphicsBlurEffect>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtTest>

class TestSide : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { g_windowRatio = 1.0f; }

    // The margin stays a fraction, while the width is 280 x ratio rounded to a whole pixel: 186.67
    // gives 187 and 361.15 gives 361.
    void effectMarginAndWidth_data()
    {
        QTest::addColumn<float>("ratio");
        QTest::addColumn<double>("margin");
        QTest::addColumn<int>("width");
        // Blur 20 and y offset 5, each scaled unrounded: 25 x ratio + 1.
        QTest::newRow("design scale") << 1.0f << 26.0 << 280;
        QTest::newRow("small screen") << 2.0f / 3.0f << 25.0 * double(2.0f / 3.0f) + 1.0 << 187;
        QTest::newRow("large screen") << 1.2898148f << 25.0 * double(1.2898148f) + 1.0 << 361;
    }

    void effectMarginAndWidth()
    {
        QFETCH(float, ratio);
        QFETCH(double, margin);
        QFETCH(int, width);
        g_windowRatio = ratio;
        ZeSideWidget side;
        // The ratio is a float, so a small tolerance replaces an exact comparison.
        QVERIFY(qAbs(side.getEffectMargin() - margin) < 1e-5);
        QCOMPARE(side.minimumWidth(), width);
        QCOMPARE(side.maximumWidth(), width);
    }

    // A different effect, or none, adds no margin. Setting a new effect deletes the one before it.
    void effectMarginWithoutShadow()
    {
        ZeSideWidget side;
        side.setGraphicsEffect(new QGraphicsBlurEffect);
        QCOMPARE(side.getEffectMargin(), 0.0);
        side.setGraphicsEffect(nullptr);
        QCOMPARE(side.getEffectMargin(), 0.0);
    }

    void stillWidgetStaysAboveEveryPage()
    {
        ZeSideWidget side;
        QVBoxLayout* layout = side.findChild<QVBoxLayout*>();
        QVERIFY(layout);
        const int before = layout->count();
        // Null must add no empty entry to the layout.
        side.setStillWidget(nullptr);
        QCOMPARE(layout->count(), before);

        for (int i = 0; i < 3; ++i)
            side.m_stackedWidget->addWidget(new QLabel(QString("page %1").arg(i)));
        QLabel* still = new QLabel("still");
        still->setFixedHeight(60);
        side.setStillWidget(still);
        QCOMPARE(still->parentWidget(), &side);
        // Although it is added after the pages, the still widget takes the first place.
        QCOMPARE(layout->indexOf(still), 0);

        side.resize(side.width(), 500);
        side.show();
        QVERIFY(QTest::qWaitForWindowExposed(&side));
        for (int i = 0; i < 3; ++i) {
            side.m_stackedWidget->setCurrentIndex(i);
            QCoreApplication::processEvents();
            QVERIFY(still->isVisible());
            QVERIFY(side.m_stackedWidget->currentWidget()->isVisible());
            QCOMPARE(still->geometry(), QRect(0, 0, 280, 60));
            // The pages start 1 px below the 60 px widget and get the remaining 439 px.
            QCOMPARE(side.m_stackedWidget->geometry(), QRect(0, 61, 280, 500 - 61));
        }
    }

    void paintsItsBackground()
    {
        ZeSideWidget side;
        side.resize(side.width(), 200);
        const QImage image = side.grab().toImage();
        QCOMPARE(image.pixelColor(140, 100), QColor("#f2f2f2"));
        // Close to the corner as well, so the fill is shown to reach beyond the middle.
        QCOMPARE(image.pixelColor(2, 2), QColor("#f2f2f2"));
    }
};

QTEST_MAIN(TestSide)
#include "tst_side.moc"
