/*
 * Fills a grid from left to right and top to bottom, wrapping each widget in a cell of its own so
 * that it sits centred. A row and a column counter remember the last filled cell, and widgetAt()
 * turns a running index back into a cell. The table's own scroll bar is hidden but stays in charge
 * of range and value; the overlay bar mirrors it and passes drags back.
 */
#include "zetable.h"

#include "zeglobal.h"
#include "zeoverlayscrollbar.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>

ZeTable::ZeTable(const int& columns, QWidget* parent)
    : QTableWidget(parent)
    , m_rowSpace(ZeScaled(20))
{
    setStyleSheet("border:none;background-color:transparent");
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Pixels, not rows: the overlay bar's page step adds the bar's height to the
    // range, and rows of pictures scroll smoothly.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    m_scrollBar = zeCreateOverlayScrollBar(this, 0);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &ZeTable::onScrollRangeChanged);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ZeTable::onScrollValueChanged);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &ZeTable::onCustomScrollValueChanged);

    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setFocusPolicy(Qt::NoFocus);
    setColumnCount(qMax(0, columns));
    setRowCount(0);
}

void ZeTable::addWidget(QWidget* widget)
{
    if (!widget || columnCount() == 0)
        return;
    // The column starts at -1, so the first widget lands in row 0, column 0; with 3 columns the
    // fourth goes to row 1, column 0.
    ++m_curCol;
    if (m_curCol >= columnCount()) {
        ++m_curRow;
        m_curCol = 0;
    }
    if (m_curCol == 0) {
        insertRow(rowCount());
        // The row's first widget sets the height, so it needs its final size before it is added.
        setRowHeight(rowCount() - 1, widget->height() + m_rowSpace);
    }
    QWidget* cell = new QWidget;
    QHBoxLayout* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(widget, 0, Qt::AlignCenter);
    setCellWidget(m_curRow, m_curCol, cell);
}

QWidget* ZeTable::widgetAt(const int& index) const
{
    const int cols = columnCount();
    if (index < 0 || cols == 0)
        return nullptr;
    // With 3 columns, index 7 is row 2, column 1.
    const int row = index / cols;
    const int col = index % cols;
    if (row >= rowCount())
        return nullptr;
    // Cells after the last widget in an unfinished row have no cell widget.
    QWidget* cell = cellWidget(row, col);
    if (!cell || !cell->layout() || cell->layout()->count() == 0)
        return nullptr;
    return cell->layout()->itemAt(0)->widget();
}

void ZeTable::onScrollRangeChanged(int min, int max)
{
    m_scrollBar->setRange(min, max);
    // With max 500 and a bar 300 high the step is 600.
    m_scrollBar->setPageStep(3 * (max + m_scrollBar->height()) / 4);
}

void ZeTable::onScrollValueChanged(int value)
{
    if (m_scrollBar->isHidden())
        m_scrollBar->show();
    zeSetBarValueQuietly(m_scrollBar, value);
}

void ZeTable::onCustomScrollValueChanged(int value)
{
    verticalScrollBar()->setValue(value);
}

void ZeTable::enterEvent(QEvent* event)
{
    if (m_scrollBar->maximum() != 0)
        m_scrollBar->show();
    QTableWidget::enterEvent(event);
}

void ZeTable::leaveEvent(QEvent* event)
{
    m_scrollBar->hide();
    QTableWidget::leaveEvent(event);
}
