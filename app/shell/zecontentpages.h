#ifndef ZECONTENTPAGES_H
#define ZECONTENTPAGES_H

// The content pages of the tab page.
#include "zecontentwidget.h"
// The camera page (tab 2) lives with the live view.
#include "zecamwidget.h"
// The lessons (tab 1), samples (tab 3), library (tab 4) and the glossary
// (tab 5) live with the library.
#include "zeglossarywidget.h"
#include "zelibrarywidget.h"
#include "zesamplewidget.h"
#include "zescopewidget.h"

#endif
