/*
 * Keeps two views of one picture list in step: cards spread over grid pages, and round thumbnails
 * in a side strip. Adding an item puts it at the end of both, opening a new page when the current
 * one is full. A card or thumbnail that signals is looked up in its list, and the position found
 * there is what the outgoing signals carry. Removal pulls later cards forward across page borders,
 * and a page that runs empty reports back and is dropped. The page size has to be set before the
 * first item is added.
 */
#include "zethumbwidget.h"

#include "zeglobal.h"
#include "zegridwidget.h"
#include "zescrollwidget.h"
#include "zesidewidget.h"
#include "zethumbimage.h"
#include "zethumbitem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Builds a round button with the arrow image inset by a third of its size. At 80 pixels the corner
// radius is 40 and the margins are 26, leaving 28 pixels for the arrow. It starts disabled;
// refreshButtons enables it once there is a page to go to.
QPushButton* pageButton(const QString& arrow, QWidget* parent)
{
    QPushButton* button = new QPushButton(parent);
    button->setFlat(true);
    const int size = ZeScaled(80);
    button->setFixedSize(size, size);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QString("QPushButton{background-color:%1;border-radius:%3px;}"
                "QPushButton:disabled{background-color:%2;}")
            .arg("#53c0e2", "#d9d9d9")
            .arg(size / 2));
    QLabel* label = new QLabel(button);
    label->setStyleSheet(QString("border-image:url(%1)").arg(arrow));
    QHBoxLayout* layout = new QHBoxLayout(button);
    const int m = size / 3;
    layout->setContentsMargins(m, m, m, m);
    layout->addWidget(label);
    button->setEnabled(false);
    return button;
}

} // namespace

ZeThumbWidget::ZeThumbWidget(const bool& editable, QWidget* parent)
    : QWidget(parent), m_vSpace(ZeScaled(10)), m_editable(editable)
{
    m_pages = new QStackedWidget(this);
    m_leftBtn = pageButton(":/images/main/left_white.png", this);
    m_rightBtn = pageButton(":/images/main/right_white.png", this);
    connect(m_leftBtn, &QPushButton::clicked, this, &ZeThumbWidget::onLeftBtnClick);
    connect(m_rightBtn, &QPushButton::clicked, this, &ZeThumbWidget::onRightBtnClicked);

    // Made without a parent; adding it to the side widget's stack below gives it one.
    m_strip = new ZeScrollWidget;
    m_strip->setMargin(ZeScaled(20));
    m_strip->setSpace(ZeScaled(20));
    m_sideWidget = new ZeSideWidget(this);
    m_sideWidget->m_stackedWidget->addWidget(m_strip);
    m_sideWidget->m_stackedWidget->setCurrentWidget(m_strip);

    QHBoxLayout* row = new QHBoxLayout;
    row->setSpacing(ZeScaled(30));
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(m_leftBtn);
    row->addWidget(m_rightBtn);
    row->addStretch();

    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setSpacing(ZeScaled(30));
    const int m = ZeScaled(120);
    // The side column is not part of this layout, so the left margin includes its width to keep
    // the pages from lying under it.
    layout->setContentsMargins(int(m_sideWidget->width() + 120 * g_windowRatio + 0.5), m, m, m);
    layout->addWidget(m_pages);
    layout->addLayout(row);

    // An empty widget shows neither column nor buttons; addItem brings them up.
    m_sideWidget->hide();
    m_leftBtn->hide();
    m_rightBtn->hide();
}

void ZeThumbWidget::setPageSize(const int& rows, const int& columns)
{
    m_rows = rows;
    m_columns = columns;
    m_pageSize = rows * columns;
}

int ZeThumbWidget::pageCount() const
{
    return m_pages->count();
}

int ZeThumbWidget::pageIndex() const
{
    return m_pages->currentIndex();
}

ZeGridWidget* ZeThumbWidget::page(int index) const
{
    return qobject_cast<ZeGridWidget*>(m_pages->widget(index));
}

ZeThumbImage* ZeThumbWidget::stripThumb(int index) const
{
    return m_stripThumbs.value(index);
}

void ZeThumbWidget::setPageIndex(const int& index)
{
    if (index < 0 || index >= m_pages->count())
        return;
    m_pages->setCurrentIndex(index);
    refreshButtons();
}

void ZeThumbWidget::addItem(const tagZE_FInfo& info, bool last)
{
    // Until setPageSize has been given positive values nothing is added, which also keeps the
    // modulo further down from dividing by zero.
    if (m_pageSize <= 0)
        return;
    m_sideWidget->show();
    m_leftBtn->show();
    m_rightBtn->show();
    ++m_itemCount;

    // A null m_curGrid means that the next card opens a page. Spacing is copied into the grid
    // here, so later changes to m_hSpace or m_vSpace reach new pages only.
    if (!m_curGrid) {
        ZeGridWidget* grid = new ZeGridWidget(m_rows, m_columns, m_pages);
        grid->m_hSpace = m_hSpace;
        grid->m_vSpace = m_vSpace;
        connect(grid, &ZeGridWidget::isEmpty, this, &ZeThumbWidget::onIsEmpty);
        m_pages->addWidget(grid);
        m_curGrid = grid;
    }
    // Made inside the page it goes to, and the page inside the stack: moving
    // a finished widget tree under another parent restyles all of it.
    ZeThumbItem* card = new ZeThumbItem(false, m_curGrid);
    card->m_thumbImage->setThumbImage(info.path, true);
    card->m_thumbLabel->m_textLabel->setText(info.name);
    if (m_editable) {
        card->m_thumbImage->deletable = true;
        card->m_thumbLabel->m_editable = true;
    }
    connect(card, &ZeThumbItem::itemImageClicked, this, &ZeThumbWidget::onThumbClicked);
    connect(card, &ZeThumbItem::itemImageRemoved, this, &ZeThumbWidget::onThumbRemoved);
    connect(card, &ZeThumbItem::itemTextChanged, this, &ZeThumbWidget::onThumbRenamed);
    m_items.append(card);

    m_curGrid->addWidget(card);
    // With six cards to a page the sixth clears the pointer, and the seventh starts the next page.
    if (m_items.size() % m_pageSize == 0)
        m_curGrid = nullptr;

    ZeThumbImage* round = new ZeThumbImage(false, m_strip->listParent());
    const int size = ZeScaled(180);
    round->setFixedSize(size, size);
    // The card has just read the same file; a picture without an EXIF
    // thumbnail is not decoded twice.
    if (card->m_thumbImage->svgRenderer()) {
        // An SVG card draws through its renderer and has no picture to share, so the round
        // thumbnail builds a renderer of its own.
        round->setThumbImage(info.path, true);
    } else {
        QImage picture = card->m_thumbImage->image();
        round->setImage(picture);
    }
    round->ellipse = true;
    connect(round, &ZeThumbImage::clicked, this, &ZeThumbWidget::onScrollThumbClicked);
    m_strip->addWidget(round);
    m_stripThumbs.append(round);
    if (last)
        m_strip->addTail();
    refreshButtons();
}

void ZeThumbWidget::clearItems()
{
    m_itemCount = 0;
    m_curGrid = nullptr;
    m_items.clear();
    // Counting down keeps k valid while pages leave the stack.
    for (int k = m_pages->count() - 1; k >= 0; --k) {
        ZeGridWidget* grid = page(k);
        grid->clearWidgets();
        m_pages->removeWidget(grid);
        delete grid;
    }
    m_strip->clearWidgets();
    m_stripThumbs.clear();
}

// Works only inside a slot called by a card's signal. The position is looked up at that moment, so
// it stays right after earlier removals; a direct call or an unknown sender gives -1, which the
// callers ignore.
int ZeThumbWidget::senderIndex() const
{
    return m_items.indexOf(qobject_cast<QWidget*>(sender()));
}

void ZeThumbWidget::onThumbClicked()
{
    const int i = senderIndex();
    if (i >= 0)
        emit thumbClicked(i);
}

void ZeThumbWidget::onThumbRenamed(const QString& name)
{
    const int i = senderIndex();
    if (i >= 0)
        emit thumbRenamed(i, name);
}

// The position is taken first, because removeItemAt drops the card from m_items. The same position
// then serves for the strip, whose list runs parallel. The signal goes out last, so a receiver
// already sees the reduced item count.
void ZeThumbWidget::onThumbRemoved()
{
    const int i = senderIndex();
    if (i < 0)
        return;
    removeItemAt(i);
    if (ZeThumbImage* round = m_stripThumbs.value(i)) {
        m_stripThumbs.removeAt(i);
        round->hide();
        // Taken out of the layout at once, since deleteLater leaves the object alive until control
        // returns to the event loop.
        if (QWidget* list = round->parentWidget())
            if (QLayout* layout = list->layout())
                layout->removeWidget(round);
        round->deleteLater();
    }
    emit thumbRemoved(i);
}

void ZeThumbWidget::onScrollThumbClicked()
{
    const int j = m_stripThumbs.indexOf(qobject_cast<ZeThumbImage*>(sender()));
    if (j < 0 || m_pageSize <= 0)
        return;
    // With six cards to a page, strip position 13 lies on page 2, counted from 0.
    const int p = j / m_pageSize;
    if (p < m_pages->count()) {
        m_pages->setCurrentIndex(p);
        refreshButtons();
    }
    emit thumbClicked(j);
}

// Removes one card and refills its page from the ones after it: the first card of each later page
// moves into the last cell of the page before. With 2 rows of 3 and 14 items, index 7 is page 1,
// row 0, column 1; after it goes, page 2 gives its first card to page 1 and keeps one.
void ZeThumbWidget::removeItemAt(int index)
{
    if (index < 0 || index >= m_itemCount || m_pageSize <= 0)
        return;
    --m_itemCount;
    m_items.removeAt(index);
    const int a = index / m_pageSize;
    const int inPage = index % m_pageSize;
    m_curGrid = nullptr;
    // The page count is read afresh on each pass because pages can disappear during the loop.
    for (int k = a; k < m_pages->count(); ++k) {
        ZeGridWidget* grid = page(k);
        if (k == a) {
            // This runs inside the card's own delete-button signal chain.
            if (QWidget* card = grid->takeAt(inPage / m_columns, inPage % m_columns)) {
                card->hide();
                card->deleteLater();
            }
        }
        // Taking the first card of the next page may empty and drop it
        // (onIsEmpty runs inside takeAt), which ends the loop.
        if (k + 1 < m_pages->count()) {
            if (QWidget* first = page(k + 1)->takeAt(0, 0))
                grid->addWidget(first, m_rows - 1, m_columns - 1);
        }
    }
}

// Page 0 stays even when empty, and a sender that is not in the stack gives -1 and is ignored as
// well.
void ZeThumbWidget::onIsEmpty()
{
    ZeGridWidget* emptied = qobject_cast<ZeGridWidget*>(sender());
    const int b = m_pages->indexOf(emptied);
    if (b <= 0)
        return;
    // Read before the removal, because the stack picks a new current page by itself when the shown
    // one leaves.
    const int p = m_pages->currentIndex();
    m_pages->removeWidget(emptied);
    // The grid is still in the middle of emitting its signal, so it must outlive this slot.
    emptied->deleteLater();
    // Pages behind the removed one move down by one. Dropping page 2 while page 3 shows gives 2,
    // the same page as before; dropping it while page 1 shows leaves 1.
    const int show = b <= p ? p - 1 : p;
    if (show >= 0 && show < m_pages->count()) {
        m_pages->setCurrentIndex(show);
        refreshButtons();
    }
}

void ZeThumbWidget::onLeftBtnClick()
{
    const int p = m_pages->currentIndex();
    if (p > 0 && p < m_pages->count()) {
        m_pages->setCurrentIndex(p - 1);
        refreshButtons();
    }
}

void ZeThumbWidget::onRightBtnClicked()
{
    const int p = m_pages->currentIndex();
    if (p + 1 < m_pages->count()) {
        m_pages->setCurrentIndex(p + 1);
        refreshButtons();
    }
}

// Has to follow each change of page or page count. An empty stack has index -1, which disables
// both buttons.
void ZeThumbWidget::refreshButtons()
{
    const int p = m_pages->currentIndex();
    m_leftBtn->setEnabled(p > 0);
    m_rightBtn->setEnabled(p >= 0 && p + 1 < m_pages->count());
}

// The side column is placed by hand at the left edge, shortened so that its shadow still fits
// below it.
void ZeThumbWidget::resizeEvent(QResizeEvent* event)
{
    m_sideWidget->setFixedHeight(int(height() - m_sideWidget->getEffectMargin()));
    m_sideWidget->move(0, 0);
    QWidget::resizeEvent(event);
}
