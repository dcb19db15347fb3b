#include "zelibrarywidget.h"

ZeLibraryWidget::ZeLibraryWidget(QWidget* parent) : ZeBrowseWidget(false, parent) {}

// Opening a picture for annotation needs the stored-picture display page,
// which this layer does not have yet: a click leaves the browser as it is.
void ZeLibraryWidget::handleEnter(const int&) {}

void ZeLibraryWidget::handleExit()
{
    updateWidget();
}
