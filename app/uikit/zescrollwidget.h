#ifndef ZESCROLLWIDGET_H
#define ZESCROLLWIDGET_H

#include <QWidget>

class QLayout;
class QLayoutItem;
class QScrollArea;
class QScrollBar;
class QVBoxLayout;

// A vertical list of widgets in a scroll area, with the slim overlay scroll bar
// that shows only while the pointer is over the list (and while it scrolls).
class ZeScrollWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ZeScrollWidget(QWidget* parent = nullptr);

    // fill false centres the widget horizontally; true gives it the list's width.
    void addWidget(QWidget* widget, bool fill = false);
    void addLayout(QLayout* layout);
    // Takes the entry out and deletes what it shows; out of range does nothing.
    void removeWidget(const int& index);
    // Every entry out, last to first, deleting what each shows.
    void clearWidgets();
    int indexOf(QWidget* widget) const;
    int count() const;
    // Closes the list with a stretch and puts it into the scroll area; call once
    // after the last entry.
    void addTail();
    void setMargin(const int& margin);
    void setSpace(const int& space);

    // The widget entries end up in; made there, they need no restyling.
    QWidget* listParent() const { return m_listWidget; }
    QScrollArea* scrollArea() const { return m_scrollArea; }
    QScrollBar* overlayScrollBar() const { return m_scrollBar; }

public slots:
    void onScrollRangeChanged(int min, int max);
    void onScrollValueChanged(int value);
    void onCustomScrollValueChanged(int value);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QVBoxLayout* listLayout() const;
    static void deleteEntry(QLayoutItem* item);

    QWidget* m_listWidget;
    QScrollArea* m_scrollArea;
    QScrollBar* m_scrollBar;
};

#endif
