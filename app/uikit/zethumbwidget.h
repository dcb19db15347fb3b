#ifndef ZETHUMBWIDGET_H
#define ZETHUMBWIDGET_H

#include "zefinfo.h"

#include <QList>
#include <QWidget>

class QPushButton;
class QStackedWidget;
class ZeGridWidget;
class ZeScrollWidget;
class ZeSideWidget;
class ZeThumbImage;

// Pages of picture cards in a fixed grid, circular page buttons under them and
// a column of round thumbnails of every picture at the left edge. Clicks,
// removals and renames are reported by the picture's position in the list.
class ZeThumbWidget : public QWidget
{
    Q_OBJECT
public:
    ZeThumbWidget(const bool& editable, QWidget* parent = nullptr);

    // Applies to pages made afterwards; positive values before the first addItem.
    void setPageSize(const int& rows, const int& columns);
    void setPageIndex(const int& index);
    void addItem(const tagZE_FInfo& info, bool last);
    void clearItems();

    int itemCount() const { return m_itemCount; }
    int pageCount() const;
    int pageIndex() const;
    ZeGridWidget* page(int index) const;
    QWidget* item(int index) const { return m_items.value(index); }
    ZeScrollWidget* strip() const { return m_strip; }
    // The round thumbnail at that strip position, null when there is none.
    ZeThumbImage* stripThumb(int index) const;
    ZeSideWidget* sideWidget() const { return m_sideWidget; }
    QPushButton* leftButton() const { return m_leftBtn; }
    QPushButton* rightButton() const { return m_rightBtn; }

    int m_hSpace = 10;
    int m_vSpace;

signals:
    void thumbClicked(const int& index);
    void thumbRemoved(const int& index);
    void thumbRenamed(const int& index, const QString& name);

public slots:
    void onThumbClicked();
    void onThumbRemoved();
    void onThumbRenamed(const QString& name);
    void onScrollThumbClicked();
    void onIsEmpty();
    void onLeftBtnClick();
    void onRightBtnClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void removeItemAt(int index);
    void refreshButtons();
    int senderIndex() const;

    bool m_editable;
    int m_itemCount = 0;
    int m_rows = 0;
    int m_columns = 0;
    int m_pageSize = 0;
    ZeGridWidget* m_curGrid = nullptr;
    QList<QWidget*> m_items;
    QList<ZeThumbImage*> m_stripThumbs; // in strip order, beside m_items
    QStackedWidget* m_pages;
    ZeSideWidget* m_sideWidget;
    ZeScrollWidget* m_strip;
    QPushButton* m_leftBtn;
    QPushButton* m_rightBtn;
};

#endif
