#include "zecontentpages.h"

ZeCamWidget::ZeCamWidget(QWidget* parent) : ZeContentWidget(WIDGET_CAMERA, parent) {}

// No camera support in this page yet, so there is nothing to look for.
void ZeCamWidget::enumCams() {}

ZeSampleWidget::ZeSampleWidget(QWidget* parent) : ZeContentWidget(WIDGET_SAMPLE, parent) {}

ZeLibraryWidget::ZeLibraryWidget(QWidget* parent) : ZeContentWidget(WIDGET_LIBRARY, parent) {}
