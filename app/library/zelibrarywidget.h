#ifndef ZELIBRARYWIDGET_H
#define ZELIBRARYWIDGET_H

#include "zebrowsewidget.h"

// Tab 4: the pictures the user saved, newest first; cards can be renamed and
// deleted.
class ZeLibraryWidget : public ZeBrowseWidget
{
    Q_OBJECT
public:
    explicit ZeLibraryWidget(QWidget* parent = nullptr);

    void handleEnter(const int& index) override;
    void handleExit() override;
};

#endif
