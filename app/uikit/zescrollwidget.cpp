/*
 * Stacks widgets and nested layouts in a vertical list and scrolls it with an overlay bar; the
 * scroll area's own bar is hidden but still holds the real range and value. Range and value
 * changes of the hidden bar are copied to the overlay, and a drag on the overlay is written back
 * to the hidden bar, which moves the list. Entries are added first, then addTail() puts the list
 * into the scroll area.
 */
#include "zescrollwidget.h"

#include "zeglobal.h"
#include "zeoverlayscrollbar.h"

#include <QCursor>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

ZeScrollWidget::ZeScrollWidget(QWidget* parent)
    : QWidget(parent)
{
    // The list is a hidden child until addTail() hands it to the scroll area, so
    // it is never without an owner.
    m_listWidget = new QWidget(this);
    m_listWidget->hide();
    QVBoxLayout* list = new QVBoxLayout(m_listWidget);
    list->setContentsMargins(1, 1, 1, 1);
    list->setSpacing(1);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Switched off, this bar still computes range and value, and the overlay follows its signals.
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);

    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scrollArea);

    m_scrollBar = zeCreateOverlayScrollBar(m_scrollArea, ZeScaled(5));
    QScrollBar* hidden = m_scrollArea->verticalScrollBar();
    connect(hidden, &QScrollBar::rangeChanged, this, &ZeScrollWidget::onScrollRangeChanged);
    connect(hidden, &QScrollBar::valueChanged, this, &ZeScrollWidget::onScrollValueChanged);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &ZeScrollWidget::onCustomScrollValueChanged);
}

QVBoxLayout* ZeScrollWidget::listLayout() const
{
    // The cast holds as long as the constructor's QVBoxLayout stays the list's layout.
    return static_cast<QVBoxLayout*>(m_listWidget->layout());
}

void ZeScrollWidget::addWidget(QWidget* widget, bool fill)
{
    if (!widget)
        return;
    if (fill)
        listLayout()->addWidget(widget);
    else
        listLayout()->addWidget(widget, 0, Qt::AlignHCenter);
}

void ZeScrollWidget::addLayout(QLayout* layout)
{
    if (layout)
        listLayout()->addLayout(layout);
}

void ZeScrollWidget::deleteEntry(QLayoutItem* item)
{
    if (QLayout* layout = item->layout()) {
        // A layout entry owns nothing in Qt's tree: the widgets it arranges are
        // children of the list and would stay behind on screen.
        while (QLayoutItem* inner = layout->takeAt(0))
            deleteEntry(inner);
        // The layout is itself the item, so this frees both; going on to delete item would free it
        // twice.
        delete layout;
        return;
    }
    delete item->widget();
    delete item;
}

void ZeScrollWidget::removeWidget(const int& index)
{
    if (index < 0 || index >= listLayout()->count())
        return;
    deleteEntry(listLayout()->takeAt(index));
}

void ZeScrollWidget::clearWidgets()
{
    // Backwards, so that the indexes still to come stay valid.
    for (int i = listLayout()->count() - 1; i >= 0; --i)
        deleteEntry(listLayout()->takeAt(i));
}

int ZeScrollWidget::indexOf(QWidget* widget) const
{
    // Stretches and layouts report a null widget; they are not entries to find.
    if (!widget)
        return -1;
    return listLayout()->indexOf(widget);
}

int ZeScrollWidget::count() const
{
    // Nested layouts count as one entry, and the tail stretch counts too.
    return listLayout()->count();
}

void ZeScrollWidget::addTail()
{
    listLayout()->addStretch(0);
    m_scrollArea->setWidget(m_listWidget);
}

void ZeScrollWidget::setMargin(const int& margin)
{
    listLayout()->setContentsMargins(margin, margin, margin, margin);
}

void ZeScrollWidget::setSpace(const int& space)
{
    listLayout()->setSpacing(space);
}

void ZeScrollWidget::onScrollRangeChanged(int min, int max)
{
    m_scrollBar->setRange(min, max);
    // With max 600 and a bar 400 high the step is 250.
    m_scrollBar->setPageStep((max + m_scrollBar->height()) / 4);
    // No enter event comes when the list grows under a resting pointer, so the position is checked
    // here.
    const bool inside = rect().contains(mapFromGlobal(QCursor::pos()));
    m_scrollBar->setVisible(max != 0 && inside);
}

void ZeScrollWidget::onScrollValueChanged(int value)
{
    if (m_scrollBar->isHidden())
        m_scrollBar->show();
    zeSetBarValueQuietly(m_scrollBar, value);
}

void ZeScrollWidget::onCustomScrollValueChanged(int value)
{
    // The echo through onScrollValueChanged() dies out, since setValue() emits nothing for an
    // unchanged value.
    m_scrollArea->verticalScrollBar()->setValue(value);
}

void ZeScrollWidget::enterEvent(QEvent* event)
{
    if (m_scrollBar->maximum() != 0)
        m_scrollBar->show();
    QWidget::enterEvent(event);
}

void ZeScrollWidget::leaveEvent(QEvent* event)
{
    m_scrollBar->hide();
    QWidget::leaveEvent(event);
}
