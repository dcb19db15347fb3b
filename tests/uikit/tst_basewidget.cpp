/*
 * Tests a card that shrinks to 0.96 at rest and grows to full size under the pointer, with a
 * coloured bar and a shadowed panel. Enter, leave and press events are sent straight to the
 * widgets, so no real pointer is involved. The card reacts to them by changing its bar colour,
 * starting a scale animation or emitting its id. The global g_windowRatio scales the sizes; it is
 * reset before each test and has to be set before a card is built.
 */
#include "zebasewidget.h"
#include "zeglobal.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <QtTest>

class TestBaseWidget : public QObject
{
    Q_OBJECT
private:
    // The zoom is applied while painting.
    static void paintOnce(ZeBaseWidget& card) { card.grab(); }
    // The top stands for all four sides; marginsAndBar checks separately that they are equal.
    static int marginOf(ZeBaseWidget& card) { return card.layout()->contentsMargins().top(); }

    // sendEvent delivers at once, so the card has already reacted when this returns.
    static void enter(QWidget* w)
    {
        QEvent e(QEvent::Enter);
        QApplication::sendEvent(w, &e);
    }
    static void leave(QWidget* w)
    {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(w, &e);
    }
    static void press(QWidget* w, Qt::MouseButton button)
    {
        // The button is passed twice: as the cause of the event and as part of the held buttons,
        // which include it during a press.
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(20, 20), w->mapToGlobal(QPoint(20, 20)),
                      button, button, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

private slots:
    // Runs before every data row as well, so a ratio set by one row cannot leak into the next.
    void init() { g_windowRatio = 1.0f; }

    void marginsAndBar_data()
    {
        QTest::addColumn<float>("ratio");
        QTest::addColumn<bool>("clickable");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("bar");
        // 450 * 0.04 / 2 = 9, plus the shadow room of 25.5: 34; bar 20.5 * 0.96.
        QTest::newRow("rest") << 1.0f << true << false << 450 << 34 << 19;
        // At full scale only the shadow room is left: 25.5 truncates to 25, and the bar's 20.5 to
        // 20.
        QTest::newRow("hovered") << 1.0f << true << true << 450 << 25 << 20;
        // A card that cannot be clicked stays at full scale, so it matches the hovered row without
        // any hover.
        QTest::newRow("not clickable") << 1.0f << false << false << 450 << 25 << 20;
        // 2/3: shadow room 17.17, bar 13.83.
        QTest::newRow("rest at 2/3") << 0.6666667f << true << false << 300 << 23 << 13;
        // The same truncation gives 17 and 13. In the rest row above, 300 * 0.04 / 2 = 6 more
        // makes 23.17, and 13.83 * 0.96 = 13.28.
        QTest::newRow("hovered at 2/3") << 0.6666667f << true << true << 300 << 17 << 13;
    }

    void marginsAndBar()
    {
        QFETCH(float, ratio);
        QFETCH(bool, clickable);
        QFETCH(bool, hovered);
        QFETCH(int, width);
        QFETCH(int, margin);
        QFETCH(int, bar);
        g_windowRatio = ratio;
        ZeBaseWidget card(clickable, 7, QColor("#2f99bd"), QColor("#2bbda9"));
        card.resize(width, 500);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        if (hovered) {
            enter(&card);
            // Let the 160 ms animation run out.
            QTRY_COMPARE(card.scale(), 1.0);
        }
        // Forces a paint at the final scale; without it the margins could still belong to an
        // earlier animation frame.
        paintOnce(card);
        QCOMPARE(marginOf(card), margin);
        QCOMPARE(card.layout()->contentsMargins(), QMargins(margin, margin, margin, margin));
        QCOMPARE(card.barLabel()->height(), bar);
    }

    void panelLook()
    {
        ZeBaseWidget card(true, 1, QColor("#2f99bd"), QColor());
        // The object name is also the selector in the style sheet, which keeps the white
        // background off the child widgets. Renaming one without the other loses the background.
        auto* panel = card.findChild<QWidget*>("BaseMainWidget");
        QVERIFY(panel);
        QCOMPARE(panel->styleSheet(), QString("#BaseMainWidget{background-color:white}"));
        auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(panel->graphicsEffect());
        QVERIFY(shadow);
        QCOMPARE(shadow->blurRadius(), 25.5);
        QCOMPARE(shadow->color(), QColor("#a6a6a6"));
        // Whatever a page puts into mainWidget() therefore sits inside the shadowed panel.
        QCOMPARE(card.mainWidget()->parentWidget(), panel);
    }

    void barColourFollowsHover_data()
    {
        QTest::addColumn<QColor>("bar");
        QTest::addColumn<QColor>("hover");
        QTest::addColumn<QColor>("whileHovered");
        QTest::addColumn<bool>("visible");
        QTest::newRow("both") << QColor("#2f99bd") << QColor("#2bbda9") << QColor("#2bbda9") << true;
        // Without a valid hover colour the bar keeps its own.
        QTest::newRow("no hover colour") << QColor("#2f99bd") << QColor() << QColor("#2f99bd") << true;
        // An invalid bar colour hides the bar, and the test then skips the colour checks.
        QTest::newRow("no bar") << QColor() << QColor() << QColor() << false;
    }

    void barColourFollowsHover()
    {
        QFETCH(QColor, bar);
        QFETCH(QColor, hover);
        QFETCH(QColor, whileHovered);
        QFETCH(bool, visible);
        ZeBaseWidget card(true, 1, bar, hover);
        // The card is never shown here, so isVisible() would be false in every row; isHidden()
        // tells whether the bar itself was hidden.
        QCOMPARE(!card.barLabel()->isHidden(), visible);
        enter(&card);
        QVERIFY(card.isHovered());
        if (visible) {
            // Read right after the enter event: the colour switches at once and does not wait for
            // the animation.
            QCOMPARE(card.barLabel()->palette().color(QPalette::Window), whileHovered);
            // Without this flag the label would not paint its palette's Window colour.
            QVERIFY(card.barLabel()->autoFillBackground());
        }
        leave(&card);
        QVERIFY(!card.isHovered());
        if (visible)
            QCOMPARE(card.barLabel()->palette().color(QPalette::Window), bar);
    }

    void quickInOutEndsWithLastEvent_data()
    {
        QTest::addColumn<bool>("endInside");
        QTest::addColumn<double>("finalScale");
        QTest::newRow("enter, leave") << false << 0.96;
        QTest::newRow("leave, enter") << true << 1.0;
    }

    void quickInOutEndsWithLastEvent()
    {
        QFETCH(bool, endInside);
        QFETCH(double, finalScale);
        ZeBaseWidget card(true, 1, QColor(), QColor());
        QCOMPARE(card.scale(), 0.96);
        enter(&card);
        // Far shorter than the 160 ms run, so the next event interrupts an animation in progress.
        QTest::qWait(40);
        if (endInside) {
            leave(&card);
            QTest::qWait(30);
            enter(&card);
            // A new run starts from its fixed start value.
            QCOMPARE(card.scale(), 0.96);
        } else {
            // The shrinking run starts from 1.0, even though the interrupted growth had not got
            // that far.
            leave(&card);
            QCOMPARE(card.scale(), 1.0);
        }
        // An interrupted run that kept going could overwrite the scale, so the value has to settle
        // where the last event leads.
        QTRY_COMPARE(card.scale(), finalScale);
        // The finished animations are gone; only the last one ever ran to its end.
        QTRY_COMPARE(card.findChildren<QAbstractAnimation*>().size(), 0);
    }

    void pressesReportTheId_data()
    {
        QTest::addColumn<bool>("clickable");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("emitted");
        QTest::newRow("left") << true << int(Qt::LeftButton) << 1;
        // Any button listed here counts as a click, not just the left one.
        QTest::newRow("right") << true << int(Qt::RightButton) << 1;
        QTest::newRow("not clickable") << false << int(Qt::LeftButton) << 0;
    }

    void pressesReportTheId()
    {
        QFETCH(bool, clickable);
        QFETCH(int, button);
        QFETCH(int, emitted);
        QWidget parent;
        // Declared after its parent, so it is destroyed first and the parent does not delete an
        // object on the stack.
        ZeBaseWidget card(clickable, 3, QColor(), QColor(), &parent);
        QSignalSpy spy(&card, &ZeBaseWidget::clicked);
        press(&card, Qt::MouseButton(button));
        // Presses on the content reach the card as well.
        press(card.mainWidget(), Qt::MouseButton(button));
        // One signal for each of the two presses, with no release needed. The second press is
        // passed up from the content to the card, which works only while nothing in between
        // accepts it.
        QCOMPARE(spy.count(), 2 * emitted);
        for (const QList<QVariant>& args : spy)
            QCOMPARE(args.at(0).toInt(), 3);
    }

    void notClickableIgnoresThePointer()
    {
        ZeBaseWidget card(false, 2, QColor("#2f99bd"), QColor("#2bbda9"));
        QCOMPARE(card.scale(), 1.0);
        enter(&card);
        QVERIFY(!card.isHovered());
        QCOMPARE(card.barLabel()->palette().color(QPalette::Window), QColor("#2f99bd"));
        // Checked directly after the enter event, when an animation started by it would still be a
        // child of the card.
        QCOMPARE(card.findChildren<QAbstractAnimation*>().size(), 0);
        QCOMPARE(card.scale(), 1.0);
    }
};

QTEST_MAIN(TestBaseWidget)
#include "tst_basewidget.moc"
