#ifndef ZEGRIDWIDGET_H
#define ZEGRIDWIDGET_H

#include <QTableWidget>

class QHBoxLayout;

// A fixed rows x columns grid filled in row order through an insertion cursor.
// Taking a widget out closes the gap: every later widget moves one cell back.
class ZeGridWidget : public QTableWidget
{
    Q_OBJECT
public:
    ZeGridWidget(int rows, int columns, QWidget* parent = nullptr);

    // Next cell after the cursor. Returns false, and leaves the cursor where it
    // is, when the widget was not placed (null, grid full, cell taken); the
    // caller then still owns it.
    bool addWidget(QWidget* widget);
    // That cell; the cursor moves there. False when not placed (null, outside
    // the grid, or the cell already holds a widget).
    bool addWidget(QWidget* widget, const int& row, const int& column);
    // Removes and returns the widget of a cell (null when there is none); the
    // caller owns it. It stays a child of the grid until reparented or deleted.
    QWidget* takeAt(int row, int column);
    // Deletes every widget and resets the cursor; emits nothing.
    void clearWidgets();

    int curRow() const { return m_curRow; }
    int curCol() const { return m_curCol; }
    QWidget* widgetIn(int row, int column) const;

signals:
    // The last widget was taken.
    void isEmpty();

private:
    QHBoxLayout* cellLayout(int row, int column) const;
    void place(QWidget* widget, int row, int column);

    int m_curRow = 0;
    int m_curCol = -1;

public:
    int m_hSpace = 0;
    int m_vSpace = 0;
};

#endif
