#include "zelibrarywidget.h"

#include "zedisplaywidget.h"
#include "zepanelwidget.h"

#include <QStackedWidget>

ZeLibraryWidget::ZeLibraryWidget(QWidget* parent) : ZeBrowseWidget(false, parent) {}

void ZeLibraryWidget::handleEnter(const int& index)
{
    if (index < 0 || index >= m_files.size() || m_displayWidget)
        return;
    m_displayWidget = new ZeDisplayWidget(false, this);
    m_displayWidget->presentWithFilePath(m_files[index]);
    m_displayWidget->enableUI(true);
    m_displayWidget->m_panelWidget->setPanelMode(PANEL_NONE);
    m_stackedWidget->addWidget(m_displayWidget);
    m_stackedWidget->setCurrentWidget(m_displayWidget);
}

// Unsaved annotations go with the page. A picture saved under a new name
// changes the count and so rebuilds the list; one saved over itself does not.
void ZeLibraryWidget::handleExit()
{
    if (m_displayWidget) {
        m_stackedWidget->removeWidget(m_displayWidget);
        delete m_displayWidget;
        m_displayWidget = nullptr;
    }
    updateWidget();
}
