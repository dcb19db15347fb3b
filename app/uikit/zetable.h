#ifndef ZETABLE_H
#define ZETABLE_H

#include <QTableWidget>

class QScrollBar;

// A table of n columns that grows a row at a time as widgets arrive, with the
// slim overlay scroll bar in place of its own.
class ZeTable : public QTableWidget
{
    Q_OBJECT
public:
    ZeTable(const int& columns, QWidget* parent = nullptr);

    // Next cell in row order, centred in it.
    void addWidget(QWidget* widget);
    // Row index / columns, column index mod columns; null outside the filled cells.
    QWidget* widgetAt(const int& index) const;

    QScrollBar* overlayScrollBar() const { return m_scrollBar; }

public slots:
    void onScrollRangeChanged(int min, int max);
    void onScrollValueChanged(int value);
    void onCustomScrollValueChanged(int value);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int m_curRow = 0;
    int m_curCol = -1;

protected:
    int m_rowSpace;

private:
    QScrollBar* m_scrollBar;
};

#endif
