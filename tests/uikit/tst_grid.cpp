/*
 * Exercises a fixed grid of cells and a scrolling table, both of which hold widgets supplied by
 * the caller. Two helpers reduce a grid to short strings, one with the names in its cells in row
 * order and one with its cursor, so a test can compare the whole state after an add or a removal.
 * The cursor stands on the last filled cell, and an add without coordinates goes into the cell
 * after it. A removal shifts the later widgets back by one and hands the removed widget to the
 * caller. The table tests then cover row counts, row heights and the overlay scroll bar that
 * mirrors the built-in one.
 */
#include "zeglobal.h"
#include "zegridwidget.h"
#include "zetable.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QtTest>

namespace {

// Fills a grid with n labels named "0", "1", ... in row order.
QList<QWidget*> fill(ZeGridWidget& grid, int n)
{
    // Adds through the cursor and ignores the result of addWidget, so n should not exceed the
    // number of cells: a full grid refuses a widget and leaves it without a parent.
    QList<QWidget*> widgets;
    for (int i = 0; i < n; ++i) {
        QLabel* label = new QLabel(QString::number(i));
        label->setObjectName(QString::number(i));
        widgets << label;
        grid.addWidget(label);
    }
    return widgets;
}

// The grid's cells in row order: the name of each cell's widget or "-".
QString cells(const ZeGridWidget& grid)
{
    // With a 2 x 4 grid holding two labels this gives "0 1 - - - - - -". The name comes from the
    // first item of a cell's layout, so every cell needs a layout even while it is empty.
    QStringList out;
    for (int r = 0; r < grid.rowCount(); ++r) {
        for (int c = 0; c < grid.columnCount(); ++c) {
            QWidget* cell = grid.cellWidget(r, c);
            QString name = "-";
            if (cell->layout()->count() > 1)
                name = "2x";  // a cell must never hold two widgets
            else if (cell->layout()->count() == 1)
                name = cell->layout()->itemAt(0)->widget()->objectName();
            out << name;
        }
    }
    return out.join(' ');
}

// Gives the cursor as "row,column". An empty grid reads "0,-1", one step before the first cell, so
// that the next add lands in 0,0.
QString cursor(const ZeGridWidget& grid)
{
    return QString("%1,%2").arg(grid.curRow()).arg(grid.curCol());
}

} // namespace

// QtTest runs the private slots as tests. A slot whose name ends in _data fills the table for the
// test of the same name, which then runs once for each row.
class TestGrid : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each test and each data row. The scale is a global, and a failed
    // check returns early from a test that changed it, so the reset belongs here and not just at
    // the end of that test.
    void init() { g_windowRatio = 1.0f; }

    void fillsInRowOrder()
    {
        ZeGridWidget grid(2, 4);
        QCOMPARE(cursor(grid), QString("0,-1"));
        fill(grid, 6);
        QCOMPARE(cells(grid), QString("0 1 2 3 4 5 - -"));
        // Six widgets fill row 0 and two cells of row 1, so the last one sits at 1,1.
        QCOMPARE(cursor(grid), QString("1,1"));
        // A null widget is refused, and the cursor must not advance for it; otherwise the next add
        // would leave a hole.
        QVERIFY(!grid.addWidget(nullptr));
        QCOMPARE(cursor(grid), QString("1,1"));
    }

    void takeAt_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("cursorAfter");
        QTest::addColumn<int>("emptySignals");

        // Taking "1" shifts "2" to "5" back by one cell, and the cursor follows the last widget
        // from 1,1 to 1,0.
        QTest::newRow("second of six") << 6 << 0 << 1 << "1" << "0 2 3 4 5 - - -" << "1,0" << 0;
        QTest::newRow("first of six") << 6 << 0 << 0 << "0" << "1 2 3 4 5 - - -" << "1,0" << 0;
        QTest::newRow("the cursor cell") << 6 << 1 << 1 << "5" << "0 1 2 3 4 - - -" << "1,0" << 0;
        // Five widgets leave "4" alone in row 1. Taking the end of row 0 pulls it up to 0,3, so
        // the cursor has to step back across the row boundary.
        QTest::newRow("end of row pulls the next row back") << 5 << 0 << 3 << "3" << "0 1 2 4 - - - -"
                                                            << "0,3" << 0;
        QTest::newRow("last of a full grid") << 8 << 1 << 3 << "7" << "0 1 2 3 4 5 6 -"
                                             << "1,2" << 0;
        QTest::newRow("first of a full grid") << 8 << 0 << 0 << "0" << "1 2 3 4 5 6 7 -" << "1,2" << 0;
        // The one row that expects the signal: removing the last widget returns the cursor to its
        // start position.
        QTest::newRow("the only widget") << 1 << 0 << 0 << "0" << "- - - - - - - -" << "0,-1" << 1;
        // From here on the position names an empty cell or lies outside the 2 x 4 grid. Nothing is
        // taken, the cursor stays and no signal is sent, even for a grid that was empty already.
        QTest::newRow("past the cursor") << 6 << 1 << 2 << "" << "0 1 2 3 4 5 - -" << "1,1" << 0;
        QTest::newRow("empty grid") << 0 << 0 << 0 << "" << "- - - - - - - -" << "0,-1" << 0;
        QTest::newRow("row below the grid") << 6 << 2 << 0 << "" << "0 1 2 3 4 5 - -" << "1,1" << 0;
        QTest::newRow("column right of the grid") << 6 << 0 << 4 << "" << "0 1 2 3 4 5 - -" << "1,1" << 0;
        QTest::newRow("negative row") << 6 << -1 << 0 << "" << "0 1 2 3 4 5 - -" << "1,1" << 0;
        QTest::newRow("negative column") << 6 << 0 << -1 << "" << "0 1 2 3 4 5 - -" << "1,1" << 0;
    }

    void takeAt()
    {
        QFETCH(int, count);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, taken);
        QFETCH(QString, after);
        QFETCH(QString, cursorAfter);
        QFETCH(int, emptySignals);

        ZeGridWidget grid(2, 4);
        fill(grid, count);
        // Attached after filling, so that it counts just what takeAt sends.
        QSignalSpy empty(&grid, &ZeGridWidget::isEmpty);
        QWidget* w = grid.takeAt(row, column);
        // A refused take returns null, which becomes a null QString here; that compares equal to
        // the "" in the table.
        QCOMPARE(w ? w->objectName() : QString(), taken);
        QCOMPARE(cells(grid), after);
        QCOMPARE(cursor(grid), cursorAfter);
        QCOMPARE(empty.count(), emptySignals);
        // The taken widget belongs to the caller. For the rows that take nothing this deletes
        // null, which does nothing.
        delete w;
    }

    void emptiedGridStartsAgainAtTheFirstCell()
    {
        ZeGridWidget grid(2, 2);
        fill(grid, 2);
        int emptied = 0;
        QString cursorWhenEmptied;
        // The signal comes before takeAt returns, with the cursor already reset.
        connect(&grid, &ZeGridWidget::isEmpty, [&] {
            ++emptied;
            cursorWhenEmptied = cursor(grid);
        });
        // Removes the second label first, so one remains and the signal must stay away until the
        // next removal.
        delete grid.takeAt(0, 1);
        QCOMPARE(emptied, 0);
        delete grid.takeAt(0, 0);
        QCOMPARE(emptied, 1);
        QCOMPARE(cursorWhenEmptied, QString("0,-1"));
        // A take from a grid that is already empty returns null and must not report the emptying a
        // second time.
        QVERIFY(!grid.takeAt(0, 0));
        QCOMPARE(emptied, 1);

        QLabel* next = new QLabel;
        next->setObjectName("next");
        QVERIFY(grid.addWidget(next));
        QCOMPARE(cells(grid), QString("next - - -"));
        QCOMPARE(cursor(grid), QString("0,0"));
    }

    void fullGridRefusesAndKeepsItsCursor()
    {
        ZeGridWidget grid(2, 2);
        fill(grid, 4);
        QLabel* extra = new QLabel;
        QVERIFY(!grid.addWidget(extra));
        QCOMPARE(cursor(grid), QString("1,1"));
        // A refused widget gets no parent, so it still belongs to the caller, who can offer it
        // again as the test does below.
        QVERIFY(!extra->parent());
        QVERIFY(!grid.isAncestorOf(extra));

        // After a removal the next add lands in the freed last cell.
        delete grid.takeAt(0, 0);
        // The three remaining widgets have moved up to 0,0 to 1,0, which leaves 1,1 free for the
        // next add.
        QCOMPARE(cursor(grid), QString("1,0"));
        extra->setObjectName("extra");
        QVERIFY(grid.addWidget(extra));
        QCOMPARE(cells(grid), QString("1 2 3 extra"));
        QVERIFY(grid.isAncestorOf(extra));
    }

    void addAtCell_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("placed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("cursorAfter");

        // The grid holds "0" and "1" in its first two cells.
        QTest::newRow("free cell moves the cursor") << 1 << 2 << true << "0 1 - - - - x -" << "1,2";
        // The previous row leaves a gap: x goes to 1,2 while the cells between it and "1" stay
        // empty, and the cursor jumps to x. Here x goes right behind "1", as an add without
        // coordinates would place it.
        QTest::newRow("next free cell") << 0 << 2 << true << "0 1 x - - - - -" << "0,2";
        // An occupied cell refuses the widget instead of replacing or stacking it. This row and
        // the ones below expect the cursor to stay at 0,1.
        QTest::newRow("taken cell") << 0 << 1 << false << "0 1 - - - - - -" << "0,1";
        QTest::newRow("row outside") << 2 << 0 << false << "0 1 - - - - - -" << "0,1";
        QTest::newRow("column outside") << 0 << 4 << false << "0 1 - - - - - -" << "0,1";
        QTest::newRow("negative") << -1 << -1 << false << "0 1 - - - - - -" << "0,1";
    }

    void addAtCell()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, placed);
        QFETCH(QString, after);
        QFETCH(QString, cursorAfter);

        ZeGridWidget grid(2, 4);
        fill(grid, 2);
        QLabel* x = new QLabel;
        x->setObjectName("x");
        QCOMPARE(grid.addWidget(x, row, column), placed);
        QCOMPARE(cells(grid), after);
        QCOMPARE(cursor(grid), cursorAfter);
        // Once placed, the widget belongs to the grid; a refused one has no other owner.
        if (!placed)
            delete x;
    }

    void pageMovesItsFirstWidgetIntoThePreviousPage()
    {
        // How a paged browser closes a gap: take a card out, then refill the
        // last cell from the next page.
        ZeGridWidget page1(2, 2);
        ZeGridWidget page2(2, 2);
        fill(page1, 4);
        QList<QWidget*> second = fill(page2, 2);
        // Renamed because both pages were filled with labels counting from "0", and the result
        // must show which page a widget came from.
        second[0]->setObjectName("a");
        second[1]->setObjectName("b");

        // Page 1 goes from "0 1 2 3" to "0 2 3 -". The widget from page 2 then fills cell 1,1, and
        // "b" slides into the first cell of page 2.
        delete page1.takeAt(0, 1);
        QWidget* moved = page2.takeAt(0, 0);
        QVERIFY(page1.addWidget(moved, 1, 1));
        QCOMPARE(cells(page1), QString("0 2 3 a"));
        QCOMPARE(cells(page2), QString("b - - -"));
        QCOMPARE(cursor(page2), QString("0,0"));
    }

    void clearWidgetsDeletesAllSilently()
    {
        ZeGridWidget grid(2, 4);
        // A QPointer turns null when its object is destroyed, so the loop after clearWidgets shows
        // that the widgets were deleted at once and not merely taken out of the cells.
        QList<QPointer<QWidget>> guards;
        for (QWidget* w : fill(grid, 7))
            guards << w;
        QSignalSpy empty(&grid, &ZeGridWidget::isEmpty);
        grid.clearWidgets();
        for (const QPointer<QWidget>& g : guards)
            QVERIFY(g.isNull());
        // Clearing differs from taking the last widget: it sends no isEmpty signal, though the
        // cursor is reset in the same way.
        QCOMPARE(empty.count(), 0);
        QCOMPARE(cells(grid), QString("- - - - - - - -"));
        QCOMPARE(cursor(grid), QString("0,-1"));
        QLabel* next = new QLabel;
        next->setObjectName("n");
        QVERIFY(grid.addWidget(next));
        QCOMPARE(cells(grid), QString("n - - - - - - -"));
    }

    void drawsOnlyItsWidgets()
    {
        QWidget host;
        host.setStyleSheet("background-color:white");
        ZeGridWidget* grid = new ZeGridWidget(2, 2, &host);
        // Cells are 100 x 100 here, and a space of 20 puts 10 pixels on each side, so the first
        // widget covers 10 to 89 in both directions.
        grid->m_hSpace = grid->m_vSpace = 20;
        grid->resize(200, 200);
        for (int i = 0; i < 3; ++i) {
            QWidget* w = new QWidget;
            w->setStyleSheet("background-color:#2f99bd");
            grid->addWidget(w);
        }
        host.resize(200, 200);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QImage image = host.grab().toImage();
        // No grid lines, selection or focus frame in the cell margins.
        for (const QPoint& p : {QPoint(1, 1), QPoint(99, 50), QPoint(50, 99), QPoint(150, 150)})
            QCOMPARE(image.pixelColor(p), QColor(Qt::white));
        // The middle of the first widget shows its own colour, which proves that the grab holds
        // the widgets. Among the white points above, 150,150 is the middle of the fourth cell,
        // which stays empty.
        QCOMPARE(image.pixelColor(50, 50), QColor("#2f99bd"));
    }

    void cellsShareTheSizeLessTheirMargins()
    {
        ZeGridWidget grid(2, 4);
        grid.m_hSpace = 10;
        grid.m_vSpace = 7;  // odd: 3 on each side
        QList<QWidget*> ws = fill(grid, 5);
        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        for (int i = 0; i < ws.size(); ++i) {
            QWidget* cell = grid.cellWidget(i / 4, i % 4);
            QCOMPARE(cell->geometry(), QRect((i % 4) * 100, (i / 4) * 100, 100, 100));
            // Half of each space goes to each side: 10 gives 5 and leaves 100 - 10 = 90 in width,
            // while 7 / 2 gives 3 and leaves 100 - 6 = 94 in height.
            QCOMPARE(ws[i]->geometry(), QRect(5, 3, 90, 94));
        }
        // A widget moved back by a removal keeps its cell's margins.
        delete grid.takeAt(0, 0);
        // Lets the pending layout events run, so that the moved widget has its final geometry
        // before it is compared.
        QCoreApplication::processEvents();
        QCOMPARE(ws[4]->parentWidget(), grid.cellWidget(0, 3));
        QCOMPARE(ws[4]->geometry(), QRect(5, 3, 90, 94));
    }

    // ---- ZeTable ----

    void tableRows_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("rows");
        QTest::newRow("empty") << 3 << 0 << 0;
        QTest::newRow("one") << 3 << 1 << 1;
        QTest::newRow("one full row") << 3 << 3 << 1;
        QTest::newRow("one more") << 3 << 4 << 2;
        QTest::newRow("two full rows") << 3 << 6 << 2;
        // Rows are the count divided by the columns, rounded up: 7 widgets in 3 columns need 3
        // rows.
        QTest::newRow("seven") << 3 << 7 << 3;
        QTest::newRow("single column") << 1 << 4 << 4;
        QTest::newRow("five columns, eleven") << 5 << 11 << 3;
    }

    void tableRows()
    {
        QFETCH(int, columns);
        QFETCH(int, count);
        QFETCH(int, rows);
        ZeTable table(columns);
        QCOMPARE(table.rowCount(), 0);
        for (int i = 0; i < count; ++i)
            table.addWidget(new QLabel);
        // A null widget must not open a row, which would show after a full row or in an empty
        // table.
        table.addWidget(nullptr);
        QCOMPARE(table.rowCount(), rows);
        QCOMPARE(table.columnCount(), columns);
    }

    void widgetAt_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("expected");  // -1: null
        QTest::newRow("first") << 0 << 0;
        QTest::newRow("end of first row") << 2 << 2;
        QTest::newRow("fourth, second row") << 3 << 3;
        // An index counts cells in row order. Four widgets in three columns fill 0 to 3, so 4 and
        // 5 are empty cells of row 1 and 6 would start a row that does not exist. Each of these
        // gives null.
        QTest::newRow("empty cell of the last row") << 4 << -1;
        QTest::newRow("last cell of the last row") << 5 << -1;
        QTest::newRow("row past the table") << 6 << -1;
        QTest::newRow("far past") << 300 << -1;
        QTest::newRow("negative") << -1 << -1;
    }

    void widgetAt()
    {
        QFETCH(int, index);
        QFETCH(int, expected);
        ZeTable table(3);
        QList<QWidget*> ws;
        for (int i = 0; i < 4; ++i) {
            ws << new QLabel(QString::number(i));
            table.addWidget(ws.last());
        }
        QCOMPARE(table.widgetAt(index), expected < 0 ? nullptr : ws[expected]);
    }

    void tableRowHeightAndCentring()
    {
        g_windowRatio = 2.0f / 3.0f;
        ZeTable table(3);
        QWidget* a = new QWidget;
        a->setFixedSize(40, 50);
        QWidget* b = new QWidget;
        b->setFixedSize(30, 80);  // a taller widget later in the row does not grow it
        QWidget* c = new QWidget;
        c->setFixedSize(20, 30);
        QWidget* d = new QWidget;
        d->setFixedSize(20, 30);
        for (QWidget* w : {a, b, c, d})
            table.addWidget(w);
        // The first widget of a row sets its height, plus 20 design pixels. At 2/3 those become
        // 13.33, cut to 13, so row 0 is 63 high although b alone is 80.
        QCOMPARE(table.rowHeight(0), 50 + 13);  // 20 scaled at 2/3
        QCOMPARE(table.rowHeight(1), 30 + 13);

        table.resize(300, 200);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QWidget* cell = a->parentWidget();
        QCOMPARE(cell, table.cellWidget(0, 0));
        QCOMPARE(cell->size(), QSize(100, 63));
        // Centred in a 100 x 63 cell: (100 - 40) / 2 = 30 across and (63 - 50) / 2 = 6.5, cut to
        // 6, down.
        QCOMPARE(a->geometry(), QRect(30, 6, 40, 50));
        g_windowRatio = 1.0f;
    }

    void tableOverlayBar()
    {
        ZeTable table(2);
        for (int i = 0; i < 10; ++i) {
            QWidget* w = new QWidget;
            w->setFixedSize(50, 80);
            table.addWidget(w);
        }
        table.resize(300, 200);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QScrollBar* hidden = table.verticalScrollBar();
        QScrollBar* overlay = table.overlayScrollBar();
        QVERIFY(!hidden->isVisible());
        // Five rows of 100 in 200 pixels, scrolled by the pixel.
        QCOMPARE(hidden->maximum(), 300);
        QCOMPARE(overlay->minimum(), hidden->minimum());
        QCOMPARE(overlay->maximum(), hidden->maximum());
        QCOMPARE(overlay->height(), 200);
        // Three quarters of the content height: 3 * (300 + 200) / 4 = 375.
        QCOMPARE(overlay->pageStep(), 3 * (hidden->maximum() + 200) / 4);
        // A range change alone leaves the bar as it was.
        QVERIFY(overlay->isHidden());
        QCOMPARE(overlay->geometry().right(), table.width() - 1);

        QSignalSpy hiddenMoves(hidden, &QScrollBar::valueChanged);
        // A scroll of the hidden bar is what makes the overlay appear, and the overlay takes over
        // its value.
        hidden->setValue(30);
        QVERIFY(overlay->isVisible());
        QCOMPARE(overlay->value(), 30);
        // The two bars set each other, so a count of exactly one per move shows that the echo does
        // not come back as a second change.
        QCOMPARE(hiddenMoves.count(), 1);
        overlay->setValue(150);
        QCOMPARE(hidden->value(), 150);
        QCOMPARE(hiddenMoves.count(), 2);
        // Scrolled by 150, the top pixel lies 150 into the content, in row 1, and pixel 199 lies
        // at 349, in row 3.
        QCOMPARE(table.rowAt(0), 1);
        QCOMPARE(table.rowAt(199), 3);
    }

    void tableOverlayFollowsThePointer_data()
    {
        QTest::addColumn<int>("widgets");
        QTest::addColumn<bool>("shownWhileHovered");
        // Four widgets make two rows of 100, exactly the 200 pixels of the view, so there is
        // nothing to scroll.
        QTest::newRow("content fits") << 4 << false;
        QTest::newRow("content too tall") << 10 << true;
    }

    void tableOverlayFollowsThePointer()
    {
        QFETCH(int, widgets);
        QFETCH(bool, shownWhileHovered);
        const QPoint outside(700, 560);
        // The pointer is parked outside before the table appears; if it already lay over the
        // table, the bar could not be checked in its hidden state first.
        QCursor::setPos(outside);
        QCoreApplication::processEvents();
        ZeTable table(2);
        for (int i = 0; i < widgets; ++i) {
            QWidget* w = new QWidget;
            w->setFixedSize(50, 80);
            table.addWidget(w);
        }
        table.setGeometry(100, 100, 300, 200);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QVERIFY(table.overlayScrollBar()->isHidden());
        // Screen coordinates: the table covers 100 to 399 across and 100 to 299 down, so this
        // point is inside it.
        QCursor::setPos(QPoint(250, 200));
        QCoreApplication::processEvents();
        QVERIFY(table.underMouse());
        QCOMPARE(table.overlayScrollBar()->isVisible(), shownWhileHovered);
        QCursor::setPos(outside);
        QCoreApplication::processEvents();
        QVERIFY(table.overlayScrollBar()->isHidden());
    }
};

// Creates the application object and runs the class. The moc include that follows is needed
// because a class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
