/*
 * Arranges widgets in a table whose cells each hold a container with a horizontal layout. Widgets
 * move between these layouts while the containers stay in place. An add leaves the cursor on the
 * cell it filled, and taking a widget at or before the cursor steps it back by one. The cursor
 * starts at row 0, column -1, so that the first add lands on (0, 0).
 */
#include "zegridwidget.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLayoutItem>

ZeGridWidget::ZeGridWidget(int rows, int columns, QWidget* parent)
    : QTableWidget(parent)
{
    setStyleSheet("border:none;background-color:transparent");
    setRowCount(qMax(0, rows));
    setColumnCount(qMax(0, columns));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    // A page of cards, not an item view: no focus frame around the current cell.
    setFocusPolicy(Qt::NoFocus);

    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            QWidget* cell = new QWidget;
            new QHBoxLayout(cell);
            setCellWidget(r, c, cell);
        }
    }
}

QHBoxLayout* ZeGridWidget::cellLayout(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    QWidget* cell = cellWidget(row, column);
    return cell ? qobject_cast<QHBoxLayout*>(cell->layout()) : nullptr;
}

QWidget* ZeGridWidget::widgetIn(int row, int column) const
{
    QHBoxLayout* layout = cellLayout(row, column);
    if (!layout || layout->count() == 0)
        return nullptr;
    return layout->itemAt(0)->widget();
}

// The cell must lie in the grid; both adds check that first. Half the spacing goes on each side,
// so an m_hSpace of 10 leaves 10 between neighbours but 5 at the outer edges. Changing the spacing
// later does not touch widgets already placed.
void ZeGridWidget::place(QWidget* widget, int row, int column)
{
    QHBoxLayout* layout = cellLayout(row, column);
    layout->setContentsMargins(m_hSpace / 2, m_vSpace / 2, m_hSpace / 2, m_vSpace / 2);
    layout->addWidget(widget);
}

bool ZeGridWidget::addWidget(QWidget* widget)
{
    if (!widget || columnCount() == 0)
        return false;
    // With three columns, a cursor at (0, 2) gives column 3, which wraps to (1, 0).
    int row = m_curRow;
    int col = m_curCol + 1;
    if (col >= columnCount()) {
        ++row;
        col = 0;
    }
    // A full grid keeps its cursor on the last cell, so later removals and adds
    // still line up with the widgets that are really there.
    if (row >= rowCount() || widgetIn(row, col))
        return false;
    m_curRow = row;
    m_curCol = col;
    place(widget, row, col);
    return true;
}

bool ZeGridWidget::addWidget(QWidget* widget, const int& row, const int& column)
{
    if (!widget || !cellLayout(row, column) || widgetIn(row, column))
        return false;
    m_curRow = row;
    m_curCol = column;
    place(widget, row, column);
    return true;
}

// Cells are numbered row by row, and the widgets after the taken one, up to the cursor, move one
// number back. With three columns and the cursor at (1, 1), number 4, taking (0, 1), number 1,
// moves cells 2, 3 and 4 to 1, 2 and 3 and leaves the cursor at (1, 0).
QWidget* ZeGridWidget::takeAt(int row, int column)
{
    QHBoxLayout* layout = cellLayout(row, column);
    if (!layout || layout->count() == 0)
        return nullptr;
    QLayoutItem* item = layout->takeAt(0);
    QWidget* taken = item->widget();
    delete item;

    const int cols = columnCount();
    const int takenIndex = row * cols + column;
    const int cursorIndex = m_curRow * cols + m_curCol;
    // A widget that an explicit add left beyond the cursor has no later
    // widgets to move back and does not move the cursor.
    if (takenIndex > cursorIndex)
        return taken;

    for (int i = takenIndex + 1; i <= cursorIndex; ++i) {
        QHBoxLayout* from = cellLayout(i / cols, i % cols);
        // The gap still moves back with the rest, because the cell before it has just been
        // vacated.
        if (from->count() == 0)
            continue;
        QLayoutItem* moving = from->takeAt(0);
        QWidget* w = moving->widget();
        delete moving;
        QHBoxLayout* to = cellLayout((i - 1) / cols, (i - 1) % cols);
        to->setContentsMargins(from->contentsMargins());
        to->addWidget(w);
    }

    --m_curCol;
    if (m_curCol < 0) {
        m_curCol = cols - 1;
        --m_curRow;
    }
    // Stepping back from (0, 0) restores the starting position before the signal goes out, so a
    // directly connected slot can add a widget at once.
    if (m_curRow < 0) {
        m_curRow = 0;
        m_curCol = -1;
        emit isEmpty();
    }
    return taken;
}

void ZeGridWidget::clearWidgets()
{
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            QHBoxLayout* layout = cellLayout(r, c);
            while (layout && layout->count() > 0) {
                QLayoutItem* item = layout->takeAt(0);
                // Deletion is immediate, so pointers to the placed widgets are invalid once this
                // returns.
                delete item->widget();
                delete item;
            }
        }
    }
    m_curRow = 0;
    m_curCol = -1;
}
