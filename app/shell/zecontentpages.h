#ifndef ZECONTENTPAGES_H
#define ZECONTENTPAGES_H

// The content pages of the tab page. Each is an empty page for now; the
// areas that fill them replace their class here one by one.
#include "zecontentwidget.h"
// The lessons (tab 1), samples (tab 3), library (tab 4) and the glossary
// (tab 5) live with the library.
#include "zeglossarywidget.h"
#include "zelibrarywidget.h"
#include "zesamplewidget.h"
#include "zescopewidget.h"

// Tab 2: the live camera.
class ZeCamWidget : public ZeContentWidget
{
    Q_OBJECT
public:
    explicit ZeCamWidget(QWidget* parent = nullptr);
    // Looks for cameras again after a hot-plug notification.
    void enumCams();
};

#endif
