/*
 * Drives a ZeMeasureBar with mouse clicks, key presses and its own setters, then checks what it
 * reports through barActionClicked and which buttons remain usable. Buttons are looked up by
 * action id, so the tests depend on the bar's inner containers and labels as well as on its
 * signal. The map loader and the fonts are initialised once before any bar is built, and the
 * global window ratio is reset before each test. Each test builds a bar of its own, so no state
 * passes from one to the next except through those globals.
 */
#include "zefont.h"
#include "zeglobal.h"
#include "zemaploader.h"
#include "zemeasurebar.h"

#include <QFontMetrics>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

// The tool bar reports clicks and follows the display page's state calls;
// the icons may be missing, only behaviour is checked here.
class TestMeasureBar : public QObject
{
    Q_OBJECT
private:
    static bool usable(ZeMeasureBar& bar, int id) { return bar.buttons[id]->isEnabled(); }

    // Walks the ids upwards, so the result is sorted and an expected list must be written in
    // ascending order to compare equal.
    static QList<int> usableIds(ZeMeasureBar& bar)
    {
        QList<int> ids;
        for (int id = 0; id < ACTION_COUNT; ++id)
            if (usable(bar, id))
                ids << id;
        return ids;
    }

private slots:
    void initTestCase()
    {
        ZeMapLoader::instance().initFrom(ZE_SOURCE_DIR, "en");
        ZeFont::instance().init();
    }
    // Qt Test runs this before each test function and before each data row, so a ratio changed by
    // one test cannot alter the sizes in the next.
    void init() { g_windowRatio = 1.0f; }

    void clicksReportIdAndToggle_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("toggle");
        for (int id = 0; id < ACTION_COUNT; ++id) {
            // The checkable buttons are 2, 4 to 8 and 11. Id 3 falls between the ranges and is a
            // plain button, as are 9 and 10.
            const bool toggle = id == 2 || (id >= 4 && id <= 8) || id == 11;
            QTest::addRow("button %d", id) << id << toggle;
        }
    }

    void clicksReportIdAndToggle()
    {
        QFETCH(int, id);
        QFETCH(bool, toggle);
        ZeMeasureBar bar;
        // Undo and redo start disabled, and a disabled button swallows mouse clicks. Without these
        // two flags their rows would see no signal at all.
        bar.setCanUndo(true);
        bar.setCanRedo(true);
        bar.resize(1200, 75);
        bar.show();
        QSignalSpy spy(&bar, &ZeMeasureBar::barActionClicked);
        ZeToolButton* b = bar.buttons.value(id);
        QVERIFY(b);
        QCOMPARE(b->id, id);
        QCOMPARE(b->isCheckable(), toggle);

        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), id);
        QCOMPARE(spy.at(0).at(1).toBool(), toggle);

        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(spy.count(), 2);
        // A second click on a toggle unchecks it: no tool.
        QCOMPARE(spy.at(1).at(0).toInt(), toggle ? -1 : id);
        // The second argument tells the kind of button, not its state: it stays true when a toggle
        // is switched off. Button 4 sends (4, true) and then (-1, true), while plain button 0
        // sends (0, false) twice.
        QCOMPARE(spy.at(1).at(1).toBool(), toggle);
        QCOMPARE(b->isChecked(), false);
    }

    void undoRedoFollowTheirOwnFlag()
    {
        ZeMeasureBar bar;
        // Start state: everything usable but undo and redo.
        QCOMPARE(usable(bar, ACTION_UNDO), false);
        QCOMPARE(usable(bar, ACTION_REDO), false);
        QCOMPARE(usable(bar, ACTION_LINE), true);

        // Enabling the whole bar must not enable undo and redo while their own flags are still
        // off.
        bar.enableMeasureBar(true);
        QCOMPARE(usable(bar, ACTION_UNDO), false);
        QCOMPARE(usable(bar, ACTION_REDO), false);

        bar.enableMeasureBar(false);
        QVERIFY(usableIds(bar).isEmpty());
        // The flag takes effect at once even while the rest of the bar is disabled, so undo
        // becomes the one usable button.
        bar.setCanUndo(true);
        QCOMPARE(usableIds(bar), QList<int>{ACTION_UNDO});

        bar.enableMeasureBar(true);
        // A flag set under the lock also gets through: redo becomes usable while the line button
        // stays locked.
        bar.lockMeasureBar(true);
        bar.setCanRedo(true);
        QVERIFY(usable(bar, ACTION_REDO));
        QVERIFY(!usable(bar, ACTION_LINE));

        bar.setCanUndo(false);
        // Enabling again applies the remembered flags, so redo keeps the value it was given under
        // the lock and undo the false set just before.
        bar.enableMeasureBar(true);
        QCOMPARE(usable(bar, ACTION_UNDO), false);
        QCOMPARE(usable(bar, ACTION_REDO), true);
    }

    void lockKeepsOnlyTheCheckedToggle_data()
    {
        QTest::addColumn<int>("checked");
        QTest::addColumn<QList<int>>("usableUnderLock");
        QTest::newRow("crop checked") << 7 << QList<int>{7, 12, 13};
        QTest::newRow("compare checked") << 11 << QList<int>{11, 12, 13};
        // The id -1 matches no button, so this row locks the bar with no toggle on. Buttons 12 and
        // 13 stay usable in all three rows.
        QTest::newRow("nothing checked") << -1 << QList<int>{12, 13};
    }

    void lockKeepsOnlyTheCheckedToggle()
    {
        QFETCH(int, checked);
        QFETCH(QList<int>, usableUnderLock);
        ZeMeasureBar bar;
        bar.setCanUndo(true);
        // The toggle has to be checked before the lock, because the lock decides by the checked
        // state which toggle stays usable.
        bar.setActChecked(checked, true);
        bar.lockMeasureBar(true);
        QCOMPARE(usableIds(bar), usableUnderLock);

        bar.lockMeasureBar(false);
        QList<int> all;
        // setCanRedo is not called in this test, so redo is the one button that unlocking leaves
        // disabled.
        for (int id = 0; id < ACTION_COUNT; ++id)
            if (id != ACTION_REDO)
                all << id;
        QCOMPARE(usableIds(bar), all);
    }

    void setActCheckedTouchesOnlyToggles()
    {
        ZeMeasureBar bar;
        QSignalSpy spy(&bar, &ZeMeasureBar::barActionClicked);
        // Line and undo are not checkable, and -1 and 99 are ids without a button. All four calls
        // have to pass without effect.
        bar.setActChecked(ACTION_LINE, true);
        bar.setActChecked(ACTION_UNDO, true);
        bar.setActChecked(-1, true);
        bar.setActChecked(99, true);
        for (ZeToolButton* b : qAsConst(bar.buttons))
            QVERIFY2(!b->isChecked(), qPrintable(QString::number(b->id)));
        bar.setActChecked(ACTION_PEN, true);
        QVERIFY(bar.buttons[ACTION_PEN]->isChecked());
        bar.setActChecked(ACTION_PEN, false);
        QVERIFY(!bar.buttons[ACTION_PEN]->isChecked());
        // Checking from code is silent in both directions; the signal is kept for clicks.
        QCOMPARE(spy.count(), 0);
    }

    void disabledLookUsesTheGreyTwin()
    {
        ZeMeasureBar bar;
        ZeToolButton* undo = bar.buttons[ACTION_UNDO];
        QCOMPARE(undo->iconLabel->styleSheet(), QString("image:url(:/images/measure/undo_disable.svg);"));
        QCOMPARE(undo->textLabel->styleSheet(), QString("color:#d9d9d9"));
        // enableBtn changes the icon path and the caption colour together with the enabled state,
        // so both style sheets are compared as exact strings.
        undo->enableBtn(true);
        QCOMPARE(undo->iconLabel->styleSheet(), QString("image:url(:/images/measure/undo.svg);"));
        QCOMPARE(undo->textLabel->styleSheet(), QString("color:white"));
    }

    void disabledPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("grey");
        QTest::newRow("svg") << ":/images/measure/line.svg" << ":/images/measure/line_disable.svg";
        QTest::newRow("last dot") << ":/a/b.c.png" << ":/a/b.c_disable.png";
        // The last dot of this path belongs to the folder name, so the file has no extension and
        // the suffix goes to the very end. Cutting at the last dot of the whole path would give
        // ":/a_disable.b/line".
        QTest::newRow("dot in folder") << ":/a.b/line" << ":/a.b/line_disable";
    }

    void disabledPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, grey);
        QCOMPARE(ZeToolButton::disabledPath(path), grey);
    }

    void shortcutsClickUndoAndRedo_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("id");
        QTest::newRow("Ctrl+Z") << int(Qt::ControlModifier) << int(ACTION_UNDO);
        QTest::newRow("Ctrl+Shift+Z") << int(Qt::ControlModifier | Qt::ShiftModifier)
                                      << int(ACTION_REDO);
    }

    void shortcutsClickUndoAndRedo()
    {
        QFETCH(int, modifiers);
        QFETCH(int, id);
        QWidget window;
        auto* bar = new ZeMeasureBar(&window);
        bar->setCanUndo(true);
        bar->setCanRedo(true);
        window.resize(1200, 100);
        window.show();
        window.activateWindow();
        // Qt matches shortcuts against the active window, so without activation the key press
        // would go nowhere and the test would fail for a reason outside the bar.
        if (!QTest::qWaitForWindowActive(&window))
            QSKIP("the platform gives no active window, shortcuts cannot fire");
        QSignalSpy spy(bar, &ZeMeasureBar::barActionClicked);
        // A shortcut animates the click: the signal comes a moment later.
        QTest::keyClick(&window, Qt::Key_Z, Qt::KeyboardModifiers(modifiers));
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), id);
        QCOMPARE(spy.at(0).at(1).toBool(), false);

        // A disabled button's shortcut does nothing.
        bar->buttons[id]->enableBtn(false);
        QTest::keyClick(&window, Qt::Key_Z, Qt::KeyboardModifiers(modifiers));
        // The animated click reports late, so checking at once would prove nothing. The wait gives
        // a wrongly started click time to arrive.
        QTest::qWait(300);
        QCOMPARE(spy.count(), 1);
    }

    // The caption must fit the 75-pixel button at the bar's font.
    void captionsFitTheButton()
    {
        ZeMeasureBar bar;
        for (ZeToolButton* b : qAsConst(bar.buttons)) {
            const QString text = b->textLabel->text();
            // An empty caption would be 0 pixels wide and pass the width check below, so it is
            // ruled out first.
            QVERIFY2(!text.isEmpty(), qPrintable(QString("button %1 has no caption").arg(b->id)));
            const int w = QFontMetrics(b->textLabel->font()).horizontalAdvance(text);
            QVERIFY2(w <= 75, qPrintable(QString("%1 is %2 px").arg(text).arg(w)));
        }
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in a .cpp and not
// in a header.
QTEST_MAIN(TestMeasureBar)
#include "tst_measurebar.moc"
