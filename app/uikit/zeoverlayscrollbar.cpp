#include "zeoverlayscrollbar.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QSignalBlocker>

QScrollBar* zeCreateOverlayScrollBar(QWidget* host, int margin)
{
    QScrollBar* bar = new QScrollBar(Qt::Vertical, host);
    bar->setRange(0, 0);
    bar->setStyleSheet(
        "QScrollBar:vertical{background-color:transparent;border:none;width:12px;margin:0px 0px 0px 0px;"
        "padding:2px;}"
        "QScrollBar::handle:vertical{background-color:rgba(0, 0, 0, 0.25);border-radius:4px;}"
        "QScrollBar::handle:vertical:hover {background-color:rgba(0, 0, 0, 0.4);}"
        "QScrollBar::sub-page:vertical {background-color:transparent;}"
        "QScrollBar::add-page:vertical {background-color:transparent;}"
        "QScrollBar::sub-line:vertical {height:0px;}"
        "QScrollBar::add-line:vertical {height:0px;}");
    // Keep its place in the layout while hidden, so that its height (which the
    // page step is computed from) follows the widget even before it first shows.
    QSizePolicy policy = bar->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    bar->setSizePolicy(policy);
    bar->hide();

    // A layout on the scrolling widget manages only the bar: the viewport is
    // placed by the scroll area itself, so the bar lies over the content.
    QHBoxLayout* layout = new QHBoxLayout(host);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(bar, 1, Qt::AlignRight);
    return bar;
}

void zeSetBarValueQuietly(QScrollBar* bar, int value)
{
    // The overlay bar's own valueChanged drives the hidden bar; while it follows
    // the hidden bar it must not answer, or a value clamped by a range that is
    // about to change would scroll the content back.
    const QSignalBlocker block(bar);
    bar->setValue(value);
}
