#ifndef ZELIBRARYWIDGET_H
#define ZELIBRARYWIDGET_H

#include "zebrowsewidget.h"

class ZeDisplayWidget;

// Tab 4: the pictures the user saved, newest first; cards can be renamed and
// deleted, and a click reopens the picture for annotating and saving.
class ZeLibraryWidget : public ZeBrowseWidget
{
    Q_OBJECT
public:
    explicit ZeLibraryWidget(QWidget* parent = nullptr);

    void handleEnter(const int& index) override;
    void handleExit() override;

    ZeDisplayWidget* displayWidget() const { return m_displayWidget; }

private:
    ZeDisplayWidget* m_displayWidget = nullptr;
};

#endif
