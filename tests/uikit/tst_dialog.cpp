/*
 * Tests a frameless, translucent dialog that draws its own shadow and title bar. The bar takes
 * over what a window frame would do: its close button rejects the dialog, and a press followed by
 * moves drags the window until the release. Drags are replayed by sending mouse events in global
 * coordinates straight to the bar, and the window position is compared afterwards.
 */
#include "zedialog.h"
#include "zeglobal.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class TestDialog : public QObject
{
    Q_OBJECT
private:
    // Takes a global point and maps it at the time of the call, because the widget moves along
    // with the dialog during a drag.
    static void sendMouse(QWidget* w, QEvent::Type type, const QPoint& global)
    {
        // Every move reports the left button as held, even after a release, so the bar must
        // remember for itself whether a drag is going on.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                                                            : Qt::LeftButton;
        QMouseEvent e(type, w->mapFromGlobal(global), global, Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

private slots:
    void init() { g_windowRatio = 1.0f; }

    void ignoresItsParent()
    {
        auto* owner = new QWidget;
        QPointer<ZeDialog> dlg = new ZeDialog("Title", owner);
        // The owner is not kept as parent, so deleting it leaves the dialog alive and the caller
        // has to delete the dialog.
        QVERIFY(!dlg->parent());
        QVERIFY(dlg->isWindow());
        QVERIFY(dlg->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(dlg->testAttribute(Qt::WA_TranslucentBackground));
        delete owner;
        QVERIFY(!dlg.isNull());
        delete dlg;
    }

    void frameLayout()
    {
        ZeDialog dlg("Record");
        auto* center = dlg.findChild<QWidget*>("CenterWidget");
        QVERIFY(center);
        // These margins give the shadow room inside the translucent window.
        QCOMPARE(dlg.layout()->contentsMargins(), QMargins(25, 25, 25, 25));
        QCOMPARE(center->styleSheet(), QString("#CenterWidget{background-color:#f2f2f2}"));
        auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(center->graphicsEffect());
        QVERIFY(shadow);
        QCOMPARE(shadow->blurRadius(), 25.5);
        QCOMPARE(shadow->offset(), QPointF(0, 0));
        QCOMPARE(dlg.navBar()->height(), 40);
        QCOMPARE(dlg.navBar()->titleLabel()->text(), QString("Record"));
        QCOMPARE(dlg.navBar()->parentWidget(), center);
    }

    void closeButtonRejects()
    {
        ZeDialog dlg("Close me");
        dlg.resize(300, 200);
        // exec() blocks, so the click is queued beforehand and fires once its event loop runs.
        // With dlg as context, neither timer can fire after the dialog is gone.
        QTimer::singleShot(0, &dlg, [&dlg] {
            QTest::mouseClick(dlg.navBar()->closeButton(), Qt::LeftButton);
        });
        // Safety net so a broken close button cannot hang the test.
        QTimer::singleShot(5000, &dlg, [&dlg] { dlg.done(42); });
        // The safety net ends with 42, which is not Rejected, so running into it fails here.
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
    }

    void dragMovesByTheDrag_data()
    {
        QTest::addColumn<QList<QPoint>>("moves");
        QTest::addColumn<QPoint>("total");
        QTest::newRow("one step") << QList<QPoint>{QPoint(30, 20)} << QPoint(30, 20);
        // The steps add up to 50 - 80 + 5 = -25 across and 15 - 40 = -25 down.
        QTest::newRow("there and back")
            << QList<QPoint>{QPoint(50, 0), QPoint(-80, 15), QPoint(5, -40)} << QPoint(-25, -25);
        QTest::newRow("no move") << QList<QPoint>{} << QPoint(0, 0);
    }

    void dragMovesByTheDrag()
    {
        QFETCH(QList<QPoint>, moves);
        QFETCH(QPoint, total);
        ZeDialog dlg("Drag");
        dlg.resize(400, 300);
        dlg.move(200, 150);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Read back after showing, because the window system may not place the dialog exactly
        // where move() asked.
        const QPoint start = dlg.pos();
        ZeDialogNavBar* bar = dlg.navBar();
        QPoint pointer = bar->mapToGlobal(QPoint(40, 10));
        sendMouse(bar, QEvent::MouseButtonPress, pointer);
        for (const QPoint& d : moves) {
            // Each step is relative to the previous pointer position, which is global and so
            // unaffected by the dialog moving.
            pointer += d;
            sendMouse(bar, QEvent::MouseMove, pointer);
        }
        sendMouse(bar, QEvent::MouseButtonRelease, pointer);
        QCOMPARE(dlg.pos(), start + total);

        // After the release, moves over the bar do nothing.
        sendMouse(bar, QEvent::MouseMove, pointer + QPoint(100, 100));
        QCOMPARE(dlg.pos(), start + total);
    }

    void pressOnCloseButtonDoesNotDrag()
    {
        ZeDialog dlg("Drag");
        dlg.resize(400, 300);
        dlg.move(200, 150);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const QPoint start = dlg.pos();
        QPushButton* close = dlg.navBar()->closeButton();
        // The close button takes this press itself, so the bar never sees one and must not treat
        // the next move as a drag. No release follows, so the dialog is not closed either.
        QTest::mousePress(close, Qt::LeftButton);
        QPoint global = close->mapToGlobal(close->rect().center());
        sendMouse(dlg.navBar(), QEvent::MouseMove, global + QPoint(60, 60));
        QCOMPARE(dlg.pos(), start);
    }
};

QTEST_MAIN(TestDialog)
#include "tst_dialog.moc"
