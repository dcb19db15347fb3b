/*
 * Checks a scroll widget that has two vertical bars: the scroll area's own, which holds the real
 * range, and an overlay bar that is shown on hover or scrolling. The tests place a window at a
 * known spot through ScrollFixture, add entries, close the list with addTail, show it, and then
 * move the real pointer or change the content. Both bars are compared after each change. The last
 * tests cover adding, removing and owning the entries.
 */
#include "zeglobal.h"
#include "zescrollwidget.h"

#include <QCursor>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Returns a widget without a parent; the scroll widget it is added to takes it over and deletes
// it.
QWidget* block(int height, int width = 50)
{
    QWidget* w = new QWidget;
    w->setFixedSize(width, height);
    return w;
}

} // namespace

// The scroll widget as a window at a known place, 200 x 300, with the pointer
// parked outside it.
class ScrollFixture
{
public:
    // The pointer is parked before the window is placed and shown, so that no test starts with an
    // unwanted hover.
    ScrollFixture()
    {
        QCursor::setPos(outside);
        QCoreApplication::processEvents();
        widget.setGeometry(QRect(origin, QSize(200, 300)));
    }

    void show()
    {
        widget.show();
        // A QVERIFY in a helper leaves the helper, not the calling test: the test is marked as
        // failed but goes on.
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
    }

    void hover(bool in)
    {
        // origin + (100, 150) is the middle of the 200 x 300 window. Processing events afterwards
        // delivers the enter or leave that the move causes.
        QCursor::setPos(in ? origin + QPoint(100, 150) : outside);
        QCoreApplication::processEvents();
    }

    QScrollBar* hidden() const { return widget.scrollArea()->verticalScrollBar(); }
    QScrollBar* overlay() const { return widget.overlayScrollBar(); }

    const QPoint origin{100, 100};
    // The window covers x 100 to 300 and y 100 to 400, so this point is clear of it.
    const QPoint outside{600, 550};
    ZeScrollWidget widget;
};

class TestScroll : public QObject
{
    Q_OBJECT
private slots:
    // The pixel counts in these tests hold at ratio 1.
    void init() { g_windowRatio = 1.0f; }

    void fittingContentNeverShowsTheBar()
    {
        ScrollFixture f;
        f.widget.addWidget(block(40));
        f.widget.addWidget(block(40));
        f.widget.addTail();
        f.show();
        QCOMPARE(f.hidden()->maximum(), 0);
        f.hover(true);
        // Proves that the hover arrived; otherwise a hidden bar would say nothing.
        QVERIFY(f.widget.underMouse());
        QVERIFY(f.overlay()->isHidden());
        f.hover(false);
        QVERIFY(f.overlay()->isHidden());
    }

    void growingContent_data()
    {
        QTest::addColumn<bool>("hovered");
        QTest::newRow("pointer over the widget") << true;
        QTest::newRow("pointer elsewhere") << false;
    }

    // The content outgrows the window while it is on screen. With the pointer already inside, the
    // bar must appear without a new enter event; with the pointer elsewhere it must stay hidden.
    void growingContent()
    {
        QFETCH(bool, hovered);
        ScrollFixture f;
        QWidget* entry = block(40);
        f.widget.addWidget(entry);
        f.widget.addTail();
        f.show();
        f.hover(hovered);
        QVERIFY(f.overlay()->isHidden());

        entry->setFixedHeight(1000);
        // The range follows a later layout pass, so it is waited for rather than read at once.
        QTRY_VERIFY(f.hidden()->maximum() > 0);
        QCOMPARE(f.overlay()->isVisible(), hovered);
        QCOMPARE(f.overlay()->maximum(), f.hidden()->maximum());
    }

    void hoverShowsAndLeaveHides()
    {
        ScrollFixture f;
        f.widget.addWidget(block(1000));
        f.widget.addTail();
        f.show();
        QVERIFY(f.hidden()->maximum() > 0);
        QVERIFY(f.overlay()->isHidden());
        f.hover(true);
        QVERIFY(f.overlay()->isVisible());
        // It lies over the right edge of the content, inside the 5 px margin.
        QCOMPARE(f.overlay()->geometry(), QRect(200 - 5 - 12, 5, 12, 290));
        f.hover(false);
        QVERIFY(f.overlay()->isHidden());
    }

    void scrollingShowsTheBar_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("program call") << "call";
        QTest::newRow("keys") << "keys";
        QTest::newRow("wheel") << "wheel";
    }

    // The pointer stays outside while scrolling, so the bar can appear through the scrolling
    // alone. The three ways are a value set by code, a key press and a wheel turn.
    void scrollingShowsTheBar()
    {
        QFETCH(QString, how);
        ScrollFixture f;
        f.widget.addWidget(block(1000));
        f.widget.addTail();
        f.show();
        QVERIFY(f.overlay()->isHidden());

        if (how == "call") {
            f.hidden()->setValue(120);
        } else if (how == "keys") {
            // The key is sent to the scroll area, which gets the focus first.
            f.widget.scrollArea()->setFocus();
            QTest::keyClick(f.widget.scrollArea(), Qt::Key_PageDown);
        } else {
            // Wheel events reach a scroll area through its viewport. An angle delta of -120 is one
            // notch downwards, and sendEvent delivers it before returning.
            QWidget* viewport = f.widget.scrollArea()->viewport();
            const QPoint at(50, 50);
            QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
        }
        QVERIFY(f.hidden()->value() > 0);
        QVERIFY(f.overlay()->isVisible());
        QCOMPARE(f.overlay()->value(), f.hidden()->value());
        // Leaving (after having entered) hides it again.
        f.hover(true);
        f.hover(false);
        QVERIFY(f.overlay()->isHidden());
    }

    void barsStayInStep()
    {
        ScrollFixture f;
        QWidget* entry = block(1000);
        f.widget.addWidget(entry);
        f.widget.addTail();
        f.show();
        // The list lies at minus the scroll value inside the viewport, so its y shows that the
        // content really moved.
        QWidget* list = f.widget.scrollArea()->widget();
        // The spies are made after show, so signals from the first layout are not counted.
        QSignalSpy hiddenMoves(f.hidden(), &QScrollBar::valueChanged);
        QSignalSpy overlayMoves(f.overlay(), &QScrollBar::valueChanged);

        // Dragging the overlay scrolls the content, once.
        f.overlay()->setValue(80);
        QCOMPARE(f.hidden()->value(), 80);
        QCOMPARE(list->y(), -80);
        // The bars set each other; a count above one would mean that a change had travelled back.
        QCOMPARE(hiddenMoves.count(), 1);
        QCOMPARE(overlayMoves.count(), 1);

        // Scrolling the content moves the overlay without echoing back.
        f.hidden()->setValue(200);
        QCOMPARE(f.overlay()->value(), 200);
        QCOMPARE(hiddenMoves.count(), 2);

        // Shrinking the content while scrolled far down clamps both alike.
        f.hidden()->setValue(f.hidden()->maximum());
        // The value is 1000 + 2 - 300 = 702 before this. With 400 px of content the maximum drops
        // to 102, and both values must follow it down.
        entry->setFixedHeight(400);
        QTRY_COMPARE(f.hidden()->maximum(), 400 + 2 - 300);
        QCOMPARE(f.overlay()->maximum(), f.hidden()->maximum());
        QCOMPARE(f.hidden()->value(), 102);
        QCOMPARE(f.overlay()->value(), 102);
        QCOMPARE(list->y(), -102);
    }

    // The expected step is the maximum plus the overlay's height, divided by 4 with the fraction
    // dropped: (300 + 290) / 4 = 147, (2700 + 290) / 4 = 747, (1 + 290) / 4 = 72.
    void pageStep_data()
    {
        QTest::addColumn<int>("content");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("pageStep");
        // Content plus the list margin of 1 on each side, in a 300 px area whose
        // overlay bar is 290 high.
        QTest::newRow("twice the height") << 598 << 300 << (300 + 290) / 4;
        QTest::newRow("long list") << 2998 << 2700 << (2700 + 290) / 4;
        QTest::newRow("one pixel over") << 299 << 1 << (1 + 290) / 4;
    }

    void pageStep()
    {
        QFETCH(int, content);
        QFETCH(int, max);
        QFETCH(int, pageStep);
        ScrollFixture f;
        f.widget.addWidget(block(content));
        f.widget.addTail();
        f.show();
        QTRY_COMPARE(f.hidden()->maximum(), max);
        QCOMPARE(f.overlay()->pageStep(), pageStep);
    }

    void entries()
    {
        ZeScrollWidget w;
        // Guarded pointers, because the test asks about widgets that may already be deleted.
        QList<QPointer<QWidget>> ws;
        for (int i = 0; i < 3; ++i) {
            ws << block(20);
            w.addWidget(ws.last(), i == 1);
        }
        QHBoxLayout* row = new QHBoxLayout;
        QPointer<QLabel> inRow = new QLabel("in a row");
        row->addWidget(inRow);
        w.addLayout(row);
        w.addTail();
        QCOMPARE(w.count(), 5);  // three widgets, the layout, the tail
        QCOMPARE(w.indexOf(ws[2]), 2);
        QCOMPARE(w.indexOf(nullptr), -1);
        QWidget stranger;
        QCOMPARE(w.indexOf(&stranger), -1);

        // Below the range, exactly the count, and far beyond it: all three must change nothing.
        for (int bad : {-1, 5, 99}) {
            w.removeWidget(bad);
            QCOMPARE(w.count(), 5);
        }
        for (const QPointer<QWidget>& p : ws)
            QVERIFY(!p.isNull());

        // The entry is deleted during the call, and those behind it move up by one.
        w.removeWidget(1);
        QVERIFY(ws[1].isNull());
        QCOMPARE(w.count(), 4);
        QCOMPARE(w.indexOf(ws[2]), 1);

        // A layout entry takes what it shows with it.
        w.removeWidget(2);
        QVERIFY(inRow.isNull());
        QCOMPARE(w.count(), 3);

        // Clearing takes the tail along too, hence a count of 0 and not 1.
        w.clearWidgets();
        QCOMPARE(w.count(), 0);
        QVERIFY(ws[0].isNull());
        QVERIFY(ws[2].isNull());
    }

    // The second argument of addWidget chooses the width. With false the entry keeps its 60 px and
    // is centred at x = 70; with true it fills 200 - 2 x 10 = 180 px. The second entry starts at
    // 10 + 30 + 4 = 44.
    void fillOrCentre()
    {
        ScrollFixture f;
        QWidget* centred = block(30, 60);
        QWidget* filled = new QWidget;
        filled->setFixedHeight(30);
        f.widget.setMargin(10);
        f.widget.setSpace(4);
        f.widget.addWidget(centred, false);
        f.widget.addWidget(filled, true);
        f.widget.addTail();
        f.show();
        QCOMPARE(centred->geometry(), QRect((200 - 60) / 2, 10, 60, 30));
        QCOMPARE(filled->geometry(), QRect(10, 10 + 30 + 4, 180, 30));
    }

    // addTail is left out on purpose: destroying the widget at the end of the scope must still
    // delete the entry.
    void listWithoutTailIsOwned()
    {
        // An owner that never closes the list must not leak it or its entries.
        QPointer<QWidget> entry = block(10);
        {
            ZeScrollWidget w;
            w.addWidget(entry);
        }
        QVERIFY(entry.isNull());
    }
};

QTEST_MAIN(TestScroll)
#include "tst_scroll.moc"
