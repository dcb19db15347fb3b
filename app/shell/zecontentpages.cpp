#include "zecontentpages.h"

ZeSampleWidget::ZeSampleWidget(QWidget* parent) : ZeContentWidget(WIDGET_SAMPLE, parent) {}

ZeLibraryWidget::ZeLibraryWidget(QWidget* parent) : ZeContentWidget(WIDGET_LIBRARY, parent) {}
