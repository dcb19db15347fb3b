/*
 * Checks a content page's two side buttons: whether they are shown, where they sit, how they look
 * and who receives their clicks. CountingPage supplies a page with both buttons visible and with
 * click handlers that count, while the first test uses the plain base class. The tests that need
 * real geometry or mouse input show the page and wait until it is exposed before they measure or
 * click. Positions depend on the global g_windowRatio, which init() sets back to 1.0 before each
 * test function and each data row.
 */
#include "zecontentwidget.h"
#include "zeglobal.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// A page that shows both buttons and counts the clicks it gets.
class CountingPage : public ZeContentWidget
{
public:
    explicit CountingPage(QWidget* parent = nullptr) : ZeContentWidget(WIDGET_SCOPE, parent)
    {
        // Needed because the base class leaves both buttons hidden, and a hidden button gives the
        // geometry and click tests nothing real to measure or press.
        m_leftBtn->show();
        m_rightBtn->show();
        m_leftLabel->setText("PREVIOUS");
        m_rightLabel->setText("NEXT");
    }
    void onLeftBtnClicked() override { ++left; }
    void onRightBtnClicked() override { ++right; }
    int left = 0;
    int right = 0;
};

class TestContentWidget : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this before each data row too, so the 2/3 ratio set by one row cannot leak into
    // the next test.
    void init() { g_windowRatio = 1.0f; }

    void buttonsHiddenUntilShown()
    {
        ZeContentWidget page(WIDGET_LIBRARY);
        page.resize(800, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.type(), WIDGET_LIBRARY);
        QVERIFY(!page.leftButton()->isVisible());
        QVERIFY(!page.rightButton()->isVisible());
        // The base slots do nothing: a click on a hidden-then-shown button
        // arrives and leaves the page as it was.
        page.leftButton()->show();
        // Object count and geometry are recorded after the button is shown, so the later
        // comparison covers the click's effects alone and not those of show().
        const int children = page.findChildren<QObject*>().size();
        const QRect geometry = page.geometry();
        QSignalSpy clicks(page.leftButton(), &QPushButton::clicked);
        QTest::mouseClick(page.leftButton(), Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        // Lets queued calls and posted events run, so that an effect arriving after the click
        // would still be caught by the checks below.
        QCoreApplication::processEvents();
        QVERIFY(page.isVisible());
        QVERIFY(page.leftButton()->isVisible());
        QVERIFY(!page.rightButton()->isVisible());
        QCOMPARE(page.findChildren<QObject*>().size(), children);
        QCOMPARE(page.geometry(), geometry);
        QCOMPARE(page.type(), WIDGET_LIBRARY);
    }

    void buttonsFloatAtTheEdges_data()
    {
        QTest::addColumn<float>("ratio");
        QTest::addColumn<QSize>("page");
        QTest::addColumn<QSize>("button");
        QTest::addColumn<QPoint>("left");
        QTest::addColumn<QPoint>("right");
        QTest::newRow("1000x600") << 1.0f << QSize(1000, 600) << QSize(200, 80) << QPoint(0, 260)
                                  << QPoint(800, 260);
        // The centring rounds down: (333 - 80) / 2 = 126.5 becomes 126. The right button starts at
        // 901 - 200 = 701, flush with the edge.
        QTest::newRow("odd height") << 1.0f << QSize(901, 333) << QSize(200, 80) << QPoint(0, 126)
                                    << QPoint(701, 126);
        // The button is 200 * 2/3 = 133.3, cut to 133, by 80 * 2/3 = 53.3, cut to 53. That gives y
        // = (645 - 53) / 2 = 296 and a right button at x = 1280 - 133 = 1147.
        QTest::newRow("scale 2/3") << 0.6666667f << QSize(1280, 645) << QSize(133, 53)
                                   << QPoint(0, 296) << QPoint(1147, 296);
    }

    void buttonsFloatAtTheEdges()
    {
        QFETCH(float, ratio);
        QFETCH(QSize, page);
        QFETCH(QSize, button);
        QFETCH(QPoint, left);
        QFETCH(QPoint, right);
        // Must come before the page is constructed, so that sizes computed in its constructor
        // already use this row's ratio.
        g_windowRatio = ratio;
        CountingPage p;
        p.resize(page);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        QCOMPARE(p.leftButton()->size(), button);
        QCOMPARE(p.leftButton()->pos(), left);
        QCOMPARE(p.rightButton()->pos(), right);
        // They follow every resize.
        p.resize(page + QSize(100, 40));
        // Forty more pixels of height move both buttons down by half of that. The odd row still
        // fits: (373 - 80) / 2 = 146.5, cut to 146 = 126 + 20.
        QCOMPARE(p.leftButton()->pos(), left + QPoint(0, 20));
        QCOMPARE(p.rightButton()->pos(), right + QPoint(100, 20));
    }

    void buttonLook()
    {
        CountingPage p;
        QCOMPARE(p.leftButton()->styleSheet(),
                 QString("background-color:#176580;color:#bfefff;border-top-right-radius:40px;"
                         "border-bottom-right-radius:40px;"));
        QCOMPARE(p.rightButton()->styleSheet(),
                 QString("background-color:#176580;color:#bfefff;border-top-left-radius:40px;"
                         "border-bottom-left-radius:40px;"));
        // Arrow outside, caption inside; margins a third of the arrow and the arrow.
        QCOMPARE(p.leftButton()->layout()->contentsMargins(), QMargins(10, 0, 30, 0));
        QCOMPARE(p.rightButton()->layout()->contentsMargins(), QMargins(30, 0, 10, 0));
        auto* leftArrow = qobject_cast<QLabel*>(p.leftButton()->layout()->itemAt(0)->widget());
        auto* rightArrow = qobject_cast<QLabel*>(p.rightButton()->layout()->itemAt(1)->widget());
        QVERIFY(leftArrow && rightArrow);
        QCOMPARE(leftArrow->size(), QSize(30, 30));
        QCOMPARE(leftArrow->styleSheet(), QString("border-image:url(:/images/main/left_lightblue.png)"));
        QCOMPARE(rightArrow->styleSheet(), QString("border-image:url(:/images/main/right_lightblue.png)"));
    }

    void overridesGetTheClicks()
    {
        CountingPage p;
        p.resize(1000, 600);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        QTest::mouseClick(p.leftButton(), Qt::LeftButton);
        QTest::mouseClick(p.rightButton(), Qt::LeftButton);
        QTest::mouseClick(p.rightButton(), Qt::LeftButton);
        // One click against two makes swapped handlers visible; equal counts would hide them.
        QCOMPARE(p.left, 1);
        QCOMPARE(p.right, 2);
    }
};

QTEST_MAIN(TestContentWidget)
#include "tst_contentwidget.moc"
