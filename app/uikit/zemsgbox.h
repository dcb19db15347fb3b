#ifndef ZEMSGBOX_H
#define ZEMSGBOX_H

#include "zedialog.h"

class ZeButton;

// Button bits of a message box; other bits are ignored.
enum eMsgButton : unsigned int {
    MSG_OK = 1,
    MSG_CANCEL = 2,
    MSG_YES = 4,
    MSG_NO = 8
};

// The modal question box: a title, a wrapped text and a right-aligned row of
// buttons chosen by a bit set, always in the order Yes, No, OK, Cancel.
class ZeMsgBox : public ZeDialog
{
public:
    ZeMsgBox(QString title, QString text, unsigned int buttons, QWidget* parent = nullptr);

    // Runs the box modally and returns the bit of the button pressed; closing it
    // any other way (title bar, Escape) counts as Cancel.
    int display();

    ZeButton* createMsgButton(unsigned int bit, const QString& text, const bool& primary);
    void onMsgBtnClicked();

private:
    int m_result = 0;
};

#endif
