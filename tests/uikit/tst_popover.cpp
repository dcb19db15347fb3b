/*
 * Checks where the popover puts itself, how large it becomes, what it paints beside its arrow, and
 * how it is owned and deleted. The table tests come in pairs: the _data slot fills rows, and the
 * slot of the same base name runs once per row and fetches the columns by name, so names and types
 * must agree in both. Fields such as m_arrowPos are set directly, ahead of the call whose result
 * depends on them. The global g_windowRatio is shared state and is put back before each test.
 */
#include "zeglobal.h"
#include "zepopoverwidget.h"

#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QtTest>

// A type used as a test table column must be known to the metatype system; contentSize_data has a
// QMargins column.
Q_DECLARE_METATYPE(QMargins)

class TestPopover : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and each data row, so the 0.7 set by some contentSize rows does not
    // reach the next one.
    void init() { g_windowRatio = 1.0f; }

    // Positions 1-3 put the arrow on the left side, 4-6 on top, 7-9 right, 10-12 at the bottom;
    // within a side they mean near, middle and far. The given point is the arrow's tip, and
    // topLeft is worked back from it. Row 9: x = 300 - 215 = 85, and y = 200 - 3/4 of 100 = 125.
    void placement_data()
    {
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QPoint>("topLeft");
        // Offset 0 stands for a quarter of the side.
        QTest::newRow("2 left middle") << 2 << 0 << QSize(200, 80) << QPoint(100, 50) << QPoint(100, 10);
        QTest::newRow("9 right far") << 9 << 0 << QSize(215, 100) << QPoint(300, 200) << QPoint(85, 125);
        QTest::newRow("1 left near") << 1 << 0 << QSize(200, 80) << QPoint(100, 50) << QPoint(100, 30);
        QTest::newRow("3 left far") << 3 << 0 << QSize(200, 80) << QPoint(100, 50) << QPoint(100, -10);
        QTest::newRow("4 top near") << 4 << 0 << QSize(200, 80) << QPoint(100, 50) << QPoint(50, 50);
        QTest::newRow("5 top middle") << 5 << 0 << QSize(200, 80) << QPoint(100, 50) << QPoint(0, 50);
        QTest::newRow("6 top far") << 6 << 0 << QSize(200, 80) << QPoint(100, 50) << QPoint(-50, 50);
        QTest::newRow("7 right near") << 7 << 0 << QSize(200, 80) << QPoint(300, 50) << QPoint(100, 30);
        QTest::newRow("8 right middle") << 8 << 0 << QSize(200, 80) << QPoint(300, 50) << QPoint(100, 10);
        QTest::newRow("10 bottom near") << 10 << 0 << QSize(200, 80) << QPoint(100, 100) << QPoint(50, 20);
        QTest::newRow("11 bottom middle") << 11 << 0 << QSize(200, 80) << QPoint(100, 100) << QPoint(0, 20);
        QTest::newRow("12 bottom far") << 12 << 0 << QSize(200, 80) << QPoint(100, 100) << QPoint(-50, 20);
        // A given offset is measured from the near corner for position 1 (50 - 7 = 43) and from
        // the far corner for position 3: 80 - 7 = 73, so y = 50 - 73 = -23.
        QTest::newRow("1 given offset") << 1 << 7 << QSize(200, 80) << QPoint(100, 50) << QPoint(100, 43);
        QTest::newRow("3 given offset") << 3 << 7 << QSize(200, 80) << QPoint(100, 50) << QPoint(100, -23);
        QTest::newRow("6 given offset") << 6 << 7 << QSize(200, 80) << QPoint(100, 50) << QPoint(-93, 50);
        QTest::newRow("10 given offset") << 10 << 7 << QSize(200, 80) << QPoint(100, 100) << QPoint(93, 20);
        // 0 and 13 lie just outside 1 to 12: there is no arrow, and the point itself becomes the
        // top left corner.
        QTest::newRow("0 no arrow") << 0 << 0 << QSize(200, 80) << QPoint(100, 50) << QPoint(100, 50);
        QTest::newRow("13 no arrow") << 13 << 0 << QSize(200, 80) << QPoint(100, 50) << QPoint(100, 50);
    }

    void placement()
    {
        QFETCH(int, pos);
        QFETCH(int, offset);
        QFETCH(QSize, size);
        QFETCH(QPoint, point);
        QFETCH(QPoint, topLeft);
        QWidget parent;
        // Allocated on the heap because the parent, which is on the stack, deletes its children.
        auto* pop = new ZePopoverWidget(false, &parent);
        pop->m_arrowPos = pos;
        pop->setArrowOffset(offset);
        // The size must be settled before setPopoverPos, since the expected corner is worked out
        // from it.
        pop->setFixedSize(size);
        pop->setPopoverPos(point);
        QCOMPARE(pop->pos(), topLeft);
    }

    void contentSize_data()
    {
        QTest::addColumn<int>("pos");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QSize>("fixed");
        QTest::addColumn<QMargins>("margins");
        // Space 15 at ratio 1: 15 + 9 on the arrow's side.
        QTest::newRow("left") << 2 << 1.0 << QSize(215, 100) << QMargins(24, 9, 9, 9);
        QTest::newRow("top") << 5 << 1.0 << QSize(200, 115) << QMargins(9, 24, 9, 9);
        QTest::newRow("right") << 8 << 1.0 << QSize(215, 100) << QMargins(9, 9, 24, 9);
        QTest::newRow("bottom") << 11 << 1.0 << QSize(200, 115) << QMargins(9, 9, 9, 24);
        QTest::newRow("none") << 0 << 1.0 << QSize(200, 100) << QMargins(9, 9, 9, 9);
        // Ratio 0.7: space 11 (10.5 + 0.5), margins 6 (6.3 + 0.5), arrow side int(11 + 6.3 + 0.5).
        QTest::newRow("left scaled") << 1 << 0.7 << QSize(211, 100) << QMargins(17, 6, 6, 6);
        QTest::newRow("bottom scaled") << 12 << 0.7 << QSize(200, 111) << QMargins(6, 6, 6, 17);
    }

    void contentSize()
    {
        QFETCH(int, pos);
        QFETCH(double, ratio);
        QFETCH(QSize, fixed);
        QFETCH(QMargins, margins);
        g_windowRatio = float(ratio);
        ZePopoverWidget pop(false);
        // The side decides whether the space is added to the width or the height, so it is set
        // before the content size.
        pop.m_arrowPos = pos;
        pop.setContentSize(QSize(200, 100));
        QCOMPARE(pop.size(), fixed);
        // Equal minimum and maximum show that the size is fixed, not just the current one.
        QCOMPARE(pop.minimumSize(), fixed);
        QCOMPARE(pop.maximumSize(), fixed);
        QCOMPARE(pop.layout()->contentsMargins(), margins);
    }

    // A leader is expected whenever space and arrow height differ, whichever is larger.
    void leader_data()
    {
        QTest::addColumn<int>("space");
        QTest::addColumn<int>("arrowHeight");
        QTest::addColumn<bool>("leader");
        QTest::newRow("space equals arrow") << 40 << 40 << false;
        QTest::newRow("space longer") << 40 << 0 << true;
        QTest::newRow("space shorter") << 20 << 40 << true;
    }

    // The big dot of the leader lies on the widget's edge, beside the arrow's
    // axis; nothing else is painted there.
    void leader()
    {
        QFETCH(int, space);
        QFETCH(int, arrowHeight);
        QFETCH(bool, leader);
        // The middle position of each side, so that the arrow's axis is the centre line of the
        // image.
        for (int pos : {2, 5, 8, 11}) {
            ZePopoverWidget pop(false);
            pop.m_arrowPos = pos;
            pop.m_arrowWidth = 0;
            pop.m_arrowHeight = arrowHeight;
            pop.m_arrowSpace = space;
            // Pure red against pure green lets one pixel tell border colour from body colour.
            pop.m_borderColor = QColor("#ff0000");
            pop.m_bgColor = QColor("#00ff00");
            pop.setContentSize(QSize(150, 54));
            QCOMPARE(pop.hasLeader(), leader);
            QImage img(pop.size(), QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            // Without DrawWindowBackground in the flags the window's own background is left out,
            // so unpainted pixels keep alpha 0.
            pop.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
            // 12.5 px dot: probe 4.5 px off the axis, 6 px in from the edge.
            QPoint probe;
            switch (pos) {
            case 2: probe = QPoint(6, img.height() / 2 - 5); break;
            case 5: probe = QPoint(img.width() / 2 - 5, 6); break;
            // Pixel width - 7 mirrors pixel 6 on the left: both have their centre 6.5 px in from
            // the edge.
            case 8: probe = QPoint(img.width() - 7, img.height() / 2 - 5); break;
            default: probe = QPoint(img.width() / 2 - 5, img.height() - 7); break;
            }
            const QColor px = img.pixelColor(probe);
            if (leader) {
                // The loop makes no data rows, so the message carries the position that failed.
                QVERIFY2(px.red() > 200 && px.green() < 60, qPrintable(QString::number(pos)));
            } else {
                QVERIFY2(px.alpha() == 0, qPrintable(QString::number(pos)));
            }
            // The body is filled on the far side in every case.
            QPoint body;
            switch (pos) {
            case 2: body = QPoint(img.width() - 30, img.height() / 2); break;
            case 5: body = QPoint(img.width() / 2, img.height() - 20); break;
            case 8: body = QPoint(30, img.height() / 2); break;
            default: body = QPoint(img.width() / 2, 20); break;
            }
            // name() gives the colour without its alpha, so this compares red, green and blue.
            QCOMPARE(img.pixelColor(body).name(), QString("#00ff00"));
        }
    }

    void setWidgetReplacesAndIgnoresNull()
    {
        ZePopoverWidget pop(false);
        // QPointer turns null when the label is destroyed, which is how the test sees who deleted
        // it and when.
        QPointer<QLabel> first = new QLabel("a");
        pop.setWidget(first);
        QCOMPARE(first->parentWidget(), &pop);
        pop.setWidget(nullptr);
        QCOMPARE(pop.widget(), first.data());
        QVERIFY(first);
        // Setting the current widget again must neither delete it nor add a second layout entry.
        pop.setWidget(first);
        QVERIFY(first);
        QCOMPARE(pop.layout()->count(), 1);
        auto* second = new QLabel("b");
        pop.setWidget(second);
        // No event loop runs in between, so the replaced widget has to be gone as soon as
        // setWidget returns.
        QVERIFY(first.isNull());
        QCOMPARE(pop.widget(), second);
        QCOMPARE(pop.layout()->count(), 1);
    }

    // Each popover call starts its fade from the beginning: true jumps to 0 and rises to 1, false
    // jumps to 1 and falls to 0, whatever the opacity was.
    void fadeRestartsAndKeepsWidget()
    {
        QWidget parent;
        parent.resize(300, 300);
        auto* pop = new ZePopoverWidget(false, &parent);
        pop->setContentSize(QSize(100, 50));
        parent.show();
        pop->show();
        QCOMPARE(pop->opacity(), 1.0);
        pop->popover(true);
        QCOMPARE(pop->opacity(), 0.0);
        QTRY_COMPARE(pop->opacity(), 1.0);
        pop->popover(true);
        QCOMPARE(pop->opacity(), 0.0);
        QTest::qWait(100);
        QVERIFY(pop->opacity() > 0.0);
        pop->popover(false);
        QCOMPARE(pop->opacity(), 1.0);
        QTRY_COMPARE(pop->opacity(), 0.0);
        // Fading out leaves the widget shown at opacity 0, and no finished animation may remain as
        // a child.
        QVERIFY(pop->isVisible());
        QCOMPARE(pop->findChildren<QPropertyAnimation*>().size(), 0);
    }

    // The popover must be on the heap here because closing deletes it. QTRY_VERIFY keeps the event
    // loop running, so a deferred deletion gets its turn.
    void closeDeletesItself()
    {
        QWidget parent;
        QPointer<ZePopoverWidget> pop = new ZePopoverWidget(false, &parent);
        QVERIFY(pop->testAttribute(Qt::WA_TransparentForMouseEvents));
        pop->show();
        pop->close();
        QTRY_VERIFY(pop.isNull());
    }

    void popupWithoutParentKeepsPoint()
    {
        ZePopoverWidget pop(true);
        // With no arrow the point is not shifted, so the result depends on the position alone.
        pop.m_arrowPos = 0;
        pop.setPopoverPos(QPoint(40, 30));
        QCOMPARE(pop.pos(), QPoint(40, 30));
    }
};

// Provides a QApplication, which widgets need. The moc include below it is required because a
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestPopover)
#include "tst_popover.moc"
