/*
 * Fills the dialog's content widget with a wrapped text and a row of buttons picked by bits, and
 * runs the box modally. Each button carries its bit as its id; a click stores that id and accepts
 * the dialog, and display() returns it. Leaving the box without a button is a rejection, which
 * display() turns into Cancel.
 */
#include "zemsgbox.h"

#include "zebutton.h"
#include "zefont.h"
#include "zeglobal.h"
#include "zemaploader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ZeMsgBox::ZeMsgBox(QString title, QString text, unsigned int buttons, QWidget* parent)
    : ZeDialog(title, parent)
{
    QLabel* textLabel = new QLabel(text, m_contentWidget);
    // Not scaled: a readable line length at every scale.
    textLabel->setMinimumWidth(360);
    textLabel->setWordWrap(true);
    textLabel->setAlignment(Qt::AlignVCenter);
    const int pad = ZeScaled(10);
    textLabel->setContentsMargins(pad, pad, pad, pad);
    textLabel->setFont(ZeFont::instance().getFont(FONT_ROBOTO_REGULAR, FONT_LEVAL_16));

    QHBoxLayout* row = new QHBoxLayout;
    row->addStretch(1);
    row->setSpacing(ZeScaled(10));
    struct Entry {
        unsigned int bit;
        const char* key;
    };
    // The array order is the order on screen, whatever the bit values: MSG_CANCEL | MSG_YES, which
    // is 6, gives Yes and then Cancel.
    const Entry entries[] = {{MSG_YES, "id_yes"}, {MSG_NO, "id_no"}, {MSG_OK, "id_ok"}, {MSG_CANCEL, "id_cancel"}};
    for (const Entry& e : entries) {
        if (buttons & e.bit)
            row->addWidget(createMsgButton(e.bit, ZeMapLoader::instance().value(e.key), e.bit != MSG_CANCEL));
    }

    QVBoxLayout* column = new QVBoxLayout(m_contentWidget);
    column->setSpacing(ZeScaled(10));
    column->setContentsMargins(pad, pad, pad, pad);
    column->addWidget(textLabel);
    column->addLayout(row);
}

ZeButton* ZeMsgBox::createMsgButton(unsigned int bit, const QString& text, const bool& primary)
{
    ZeButton* button = primary ? new ZeButton(QColor("#53c0e2"), QColor("#2f99bd"), this)
                               : new ZeButton(QColor("#a6a6a6"), QColor("#a6a6a6"), this);
    button->m_id = int(bit);
    button->setFixedSize(ZeScaled(90), ZeScaled(40));
    button->setShadowMargin(ZeScaledReal(2));
    button->m_textLabel->setFont(ZeFont::instance().getFont(FONT_ROBOTO_BOLD, FONT_LEVAL_16));
    button->m_textLabel->setText(text);
    // The class has no Q_OBJECT, so this connection by member pointer works where one by SLOT()
    // name would not.
    connect(button, &ZeButton::clicked, this, &ZeMsgBox::onMsgBtnClicked);
    return button;
}

void ZeMsgBox::onMsgBtnClicked()
{
    // No and Cancel accept as well: acceptance only means that a button was pressed, and the id
    // tells which.
    if (ZeButton* button = qobject_cast<ZeButton*>(sender()))
        m_result = button->m_id;
    accept();
}

int ZeMsgBox::display()
{
    if (exec() == QDialog::Accepted)
        return m_result;
    m_result = MSG_CANCEL;
    return m_result;
}
