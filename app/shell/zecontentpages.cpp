#include "zecontentpages.h"

ZeCamWidget::ZeCamWidget(QWidget* parent) : ZeContentWidget(WIDGET_CAMERA, parent) {}

// No camera support in this page yet, so there is nothing to look for.
void ZeCamWidget::enumCams() {}
