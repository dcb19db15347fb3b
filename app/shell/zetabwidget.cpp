/*
 * Builds the tab bar and swaps the page below it. A press on a ZeTab emits clicked with the tab's
 * number, onTabClicked passes it to setCurTab, and that destroys the old page, restyles tabs and
 * separators and adds the page from createPage. The same number indexes m_tabs, picks the
 * separators and selects the page, so these must stay in step. m_curTab is 0 while no page is
 * shown, and m_pageLayout holds at most one item.
 */
#include "zetabwidget.h"
#include "zecontentpages.h"
#include "zefont.h"
#include "zeglobal.h"
#include "zemaploader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ZeTab::ZeTab(const int& index, const QString& text, QWidget* parent, const QString& normalImage,
             const QString& selectedImage)
    : QWidget(parent), m_index(index), m_normalImage(normalImage), m_selectedImage(selectedImage)
{
    setAutoFillBackground(true);
    setFixedWidth(ZeScaled(220));

    m_iconLabel = new QLabel(this);
    m_iconLabel->setFixedSize(ZeScaled(60), ZeScaled(60));
    m_textLabel = new QLabel(text, this);
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setFont(ZeFont::instance().getFont(FONT_ROBOTO_BLACK, FONT_LEVAL_18));

    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(ZeScaled(10));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_iconLabel);
    layout->addWidget(m_textLabel);

    // The test is isNull, not isEmpty: a tab built with the default QString() hides its picture
    // label, while an empty but non-null string would count as a picture.
    if (m_normalImage.isNull())
        m_iconLabel->hide();
    setSelected(false);
}

void ZeTab::setWindowColor(const QColor& color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::All, QPalette::Window, color);
    setPalette(pal);
}

// Also used by leaveEvent with the unchanged state, to take the hover tint away. The transparent
// colour lets the bar show through an unselected tab.
void ZeTab::setSelected(const bool& selected)
{
    m_selected = selected;
    setWindowColor(selected ? QColor("#2bbda9") : QColor(Qt::transparent));
    QPalette pal = m_textLabel->palette();
    pal.setColor(QPalette::All, QPalette::WindowText, selected ? QColor(Qt::white) : QColor("#176580"));
    m_textLabel->setPalette(pal);
    if (!m_normalImage.isNull())
        m_iconLabel->setStyleSheet(QString("image:url(%1);padding:%2px")
                                       .arg(selected ? m_selectedImage : m_normalImage)
                                       .arg(ZeScaledReal(8)));
}

void ZeTab::enterEvent(QEvent* event)
{
    if (!m_selected) {
        QColor tint("#2bbda9");
        tint.setAlphaF(0.2);
        setWindowColor(tint);
    }
    QWidget::enterEvent(event);
}

void ZeTab::leaveEvent(QEvent* event)
{
    setSelected(m_selected);
    QWidget::leaveEvent(event);
}

// Reacts to the press of any mouse button. The tab does not select itself; setCurTab does that.
void ZeTab::mousePressEvent(QMouseEvent*)
{
    emit clicked(m_index);
}

ZeTabWidget::ZeTabWidget(QWidget* parent)
    : ZeBackgroundWidget(":/images/main/background.png", false, true, parent)
{
    auto* holder = new QWidget(m_contentWidget);
    m_pageLayout = new QVBoxLayout(holder);
    m_pageLayout->setContentsMargins(0, 0, 0, 0);

    auto* bar = new QWidget(m_contentWidget);
    bar->setObjectName("TabBar");
    bar->setFixedHeight(ZeScaled(75));
    bar->setStyleSheet(QString("#TabBar{background-color:%1}").arg("#bfefff"));

    auto* logo = new QWidget(bar);
    logo->setFixedWidth(ZeScaled(280));
    logo->setStyleSheet(QString("background-color:white;image:url(:/images/main/logo.png);padding:%1px")
                            .arg(ZeScaledReal(15)));

    // A row's position is the tab number handed to ZeTab, so moving a row also means changing
    // createPage and colourSeparators.
    struct TabInfo { const char* key; const char* normal; const char* selected; };
    static const TabInfo tabs[] = {
        {"id_menu", nullptr, nullptr},
        {"id_microscope", nullptr, nullptr},
        {"id_camera", nullptr, nullptr},
        {"id_sample", nullptr, nullptr},
        {"id_library", nullptr, nullptr},
        {"id_glossary", ":/images/main/glossary_blue.png", ":/images/main/glossary_white.png"},
    };
    for (int i = 0; i < 6; ++i) {
        const TabInfo& t = tabs[i];
        auto* tab = new ZeTab(i, ZeUpper(ZeMapLoader::instance().value(t.key)), bar,
                              t.normal ? QString(t.normal) : QString(),
                              t.selected ? QString(t.selected) : QString());
        m_tabs.append(tab);
        auto* sep = new QLabel(bar);
        sep->setFixedWidth(2);
        sep->setStyleSheet(QString("background-color:%1").arg("#2f99bd"));
        m_separators.append(sep);
        connect(tab, &ZeTab::clicked, this, &ZeTabWidget::onTabClicked);
    }

    auto* row = new QHBoxLayout(bar);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(logo);
    // Separator i ends up to the right of tab i for 0 to 4, and separator 5 to the left of tab 5,
    // which the stretch pushes to the far right. colourSeparators relies on this order.
    for (int i = 0; i < 5; ++i) {
        row->addWidget(m_tabs[i]);
        row->addWidget(m_separators[i]);
    }
    row->addStretch(1);
    row->addWidget(m_separators[5]);
    row->addWidget(m_tabs[5]);
    row->addStretch(0);

    auto* page = new QVBoxLayout(m_contentWidget);
    page->setSpacing(0);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(bar);
    page->addWidget(holder);
}

QWidget* ZeTabWidget::currentPage() const
{
    QLayoutItem* item = m_pageLayout->itemAt(0);
    return item ? item->widget() : nullptr;
}

// Tabs 1 to 4 have a bar on each side; tab 5 only the one on its left.
void ZeTabWidget::colourSeparators(int tab, const char* colour)
{
    // Tab 3, for instance, colours separators 2 and 3. Tab 0 matches neither branch and changes
    // nothing.
    const QString style = QString("background-color:%1").arg(colour);
    if (tab == 5) {
        m_separators[5]->setStyleSheet(style);
    } else if (tab >= 1 && tab <= 4) {
        m_separators[tab - 1]->setStyleSheet(style);
        m_separators[tab]->setStyleSheet(style);
    }
}

QWidget* ZeTabWidget::createPage(int index)
{
    switch (index) {
    case 1: return new ZeScopeWidget(this);
    case 2: return new ZeCamWidget(this);
    case 3: return new ZeSampleWidget(this);
    case 4: return new ZeLibraryWidget(this);
    case 5: return new ZeGlossaryWidget(this);
    default: return nullptr;
    }
}

void ZeTabWidget::setCurTab(const int& index)
{
    if (index == m_curTab || index < 0 || index >= m_tabs.size())
        return;
    // The old page and everything it owns go before the new one is built.
    if (QLayoutItem* item = m_pageLayout->takeAt(0)) {
        // Deleting the item alone would leave the widget alive. The deletion is immediate, so
        // setCurTab must not be called from code of the page being replaced.
        delete item->widget();
        delete item;
    }
    // The old tab is reset before the new one is coloured because neighbours share a separator:
    // going from 2 to 3 resets 1 and 2, then colours 2 and 3. The other order would leave
    // separator 2 in the reset colour.
    if (m_curTab != 0) {
        m_tabs[m_curTab]->setSelected(false);
        colourSeparators(m_curTab, "#53c0e2");
    }
    // Set before returnMenu is emitted, so that a directly connected slot already reads 0 from
    // curTab().
    m_curTab = index;
    if (index == 0) {
        emit returnMenu();
        return;
    }
    m_tabs[index]->setSelected(true);
    colourSeparators(index, "#2bbda9");
    if (QWidget* page = createPage(index))
        m_pageLayout->addWidget(page);
}

void ZeTabWidget::onTabClicked(const int& index)
{
    setCurTab(index);
}

void ZeTabWidget::recieveHotplug()
{
    if (m_curTab != 2)
        return;
    QLayoutItem* item = m_pageLayout->itemAt(0);
    auto* cam = item ? qobject_cast<ZeCamWidget*>(item->widget()) : nullptr;
    if (!cam)
        return;
    // cam is used again after the signal, so a directly connected slot must not switch tabs.
    emit hotplugForwarded();
    cam->enumCams();
}
