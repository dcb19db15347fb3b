/*
 * Provides launch, menu and tab pages made of plain buttons whose clicks become signals or tab
 * changes. The tab page shows at most one content page: setCurTab() deletes the old one before it
 * adds the next, and index 0 means going back to the menu with no page left. Button texts are read
 * once during construction, so the string table must be loaded first.
 */
#include "zepages.h"
#include "zemaploader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ZeLaunchWidget::ZeLaunchWidget(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(ZeMapLoader::instance().value("id_title"), this);
    auto* start = new QPushButton(ZeMapLoader::instance().value("id_start"), this);
    // The button is kept in no member, so its object name is the handle for lookups and style
    // sheets.
    start->setObjectName("StartButton");
    layout->addStretch();
    layout->addWidget(title, 0, Qt::AlignCenter);
    layout->addWidget(start, 0, Qt::AlignCenter);
    layout->addStretch();
    connect(start, &QPushButton::clicked, this, &ZeLaunchWidget::getStarted);
}

ZeMenuWidget::ZeMenuWidget(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    const char* keys[] = {"id_microscope", "id_camera", "id_sample", "id_library"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(ZeMapLoader::instance().value(keys[i]), this);
        b->setObjectName(QString("MenuCard%1").arg(i + 1));
        layout->addWidget(b);
        // i is captured by value because the loop is over when the click comes. Ids start at 1: i
        // = 2 makes "MenuCard3" and emits 3.
        connect(b, &QPushButton::clicked, this, [this, i] { emit menuItemSelected(i + 1); });
    }
    auto* glossary = new QPushButton(ZeMapLoader::instance().value("id_glossary"), this);
    glossary->setObjectName("GlossaryButton");
    auto* help = new QPushButton(ZeMapLoader::instance().value("id_help"), this);
    help->setObjectName("HelpButton");
    layout->addWidget(glossary);
    layout->addWidget(help);
    connect(glossary, &QPushButton::clicked, this, &ZeMenuWidget::glossaryTriggered);
    connect(help, &QPushButton::clicked, this, &ZeMenuWidget::helpTriggered);
}

ZeTabWidget::ZeTabWidget(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    const char* keys[] = {"id_menu", "id_microscope", "id_camera", "id_sample", "id_library",
                          "id_glossary"};
    // Button 0 is the menu, so buttons 1 to 5 match the indices of the page names in setCurTab().
    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(ZeMapLoader::instance().value(keys[i]).toUpper(), this);
        b->setObjectName(QString("Tab%1").arg(i));
        bar->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] { onTabClicked(i); });
    }
    layout->addLayout(bar);
    auto* holder = new QWidget(this);
    m_pageLayout = new QVBoxLayout(holder);
    m_pageLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(holder, 1);
}

// Gives null while the layout is empty, as it is before the first tab is set and after a return to
// the menu.
QWidget* ZeTabWidget::currentPage() const
{
    QLayoutItem* item = m_pageLayout->itemAt(0);
    return item ? item->widget() : nullptr;
}

// index must be 0 to 5, the range of the names table. The old page is deleted at once, so pointers
// taken from currentPage() are invalid after a change.
void ZeTabWidget::setCurTab(const int& index)
{
    // Choosing the current tab again keeps its page, and for 0 emits no second returnMenu().
    if (index == m_curTab)
        return;
    // takeAt() only detaches the item, and deleting a layout item does not delete its widget, so
    // both are deleted, the widget first while the item can still name it.
    if (QLayoutItem* item = m_pageLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Set before the signal, so a slot that calls setCurTab(0) from returnMenu() stops at the
    // check above.
    m_curTab = index;
    if (index == 0) {
        emit returnMenu();
        return;
    }
    static const char* names[] = {"", "ZeScopeWidget", "ZeCamWidget", "ZeSampleWidget",
                                  "ZeLibraryWidget", "ZeGlossaryWidget"};
    auto* page = new QWidget(this);
    page->setObjectName(names[index]);
    m_pageLayout->addWidget(page);
}

void ZeTabWidget::onTabClicked(const int& index)
{
    setCurTab(index);
}

void ZeTabWidget::recieveHotplug()
{
    // Notices count only while the camera tab is current. The thread recorded is the one running
    // this slot, which with a queued connection is the receiver's, not the emitter's.
    if (m_curTab == 2)
        m_hotplugThreads.append(QThread::currentThread());
}
