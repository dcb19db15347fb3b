#ifndef ZECONTENTPAGES_H
#define ZECONTENTPAGES_H

// The content pages of the tab page. The empty ones wait for the areas that
// fill them to replace their class here.
#include "zecontentwidget.h"
// The camera page (tab 2) lives with the live view.
#include "zecamwidget.h"
// The lessons (tab 1) and the glossary (tab 5) live with the library.
#include "zeglossarywidget.h"
#include "zescopewidget.h"

// Tab 3: the sample pictures.
class ZeSampleWidget : public ZeContentWidget
{
    Q_OBJECT
public:
    explicit ZeSampleWidget(QWidget* parent = nullptr);
};

// Tab 4: the library of pictures taken.
class ZeLibraryWidget : public ZeContentWidget
{
    Q_OBJECT
public:
    explicit ZeLibraryWidget(QWidget* parent = nullptr);
};

#endif
