#include "zethumbitem.h"

#include "zefont.h"
#include "zeglobal.h"
#include "zethumbimage.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

ZeThumbLabel::ZeThumbLabel(QWidget* parent) : QWidget(parent)
{
    m_textLabel = new QLabel(this);
    m_textLabel->setFont(ZeFont::instance().getFont(FONT_ROBOTO_REGULAR, FONT_LEVAL_18, 2));
    m_textLabel->setAlignment(Qt::AlignCenter);
    QHBoxLayout* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_textLabel);
}

void ZeThumbLabel::makeEdit()
{
    m_edit = new QLineEdit(m_textLabel);
    m_edit->setFont(m_textLabel->font());
    m_edit->setStyleSheet("background-color:white;border:1px solid black;");
    m_edit->setSizePolicy(QSizePolicy::Minimum, m_edit->sizePolicy().verticalPolicy());
    connect(m_edit, &QLineEdit::editingFinished, this, &ZeThumbLabel::onEditFinished);
    QVBoxLayout* over = new QVBoxLayout(m_textLabel);
    over->setContentsMargins(0, 0, 0, 0);
    over->addWidget(m_edit);
}

void ZeThumbLabel::setEditState(const bool& editing)
{
    m_editing = editing;
    if (!m_edit) {
        if (!editing)
            return;
        makeEdit();
    }
    m_edit->setEnabled(editing);
    m_edit->setReadOnly(!editing);
    if (editing) {
        m_edit->setText(m_textLabel->text());
        m_edit->show();
        m_edit->setFocus();
        m_edit->selectAll();
    } else {
        m_edit->hide();
    }
}

void ZeThumbLabel::onEditFinished()
{
    // Return and the focus loss that follows both finish an edit; so does a
    // dialog the owner opens in reply. Only the first one counts.
    if (!m_editing)
        return;
    const QString text = m_edit->text();
    setEditState(false);
    if (text != m_textLabel->text()) {
        m_textLabel->setText(text);
        emit textChanged(text);
    }
}

void ZeThumbLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_editable)
        return;
    event->accept();
    setEditState(true);
}

ZeThumbItem::ZeThumbItem(bool fitInside, QWidget* parent) : QWidget(parent)
{
    setObjectName("ThumbItem");
    QGraphicsDropShadowEffect* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor("#a6a6a6"));
    shadow->setBlurRadius(25 * g_windowRatio + 0.5);
    setGraphicsEffect(shadow);

    m_thumbImage = new ZeThumbImage(fitInside, this);
    m_thumbLabel = new ZeThumbLabel(this);
    m_thumbLabel->setFixedHeight(ZeScaled(60));

    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    const int m = ZeScaled(10);
    layout->setContentsMargins(m, m, m, 0);
    layout->addWidget(m_thumbImage);
    layout->addWidget(m_thumbLabel);

    connect(m_thumbImage, &ZeThumbImage::clicked, this, &ZeThumbItem::itemImageClicked);
    connect(m_thumbImage, &ZeThumbImage::removed, this, &ZeThumbItem::itemImageRemoved);
    connect(m_thumbLabel, &ZeThumbLabel::textChanged, this, &ZeThumbItem::itemTextChanged);
}

void ZeThumbItem::paintEvent(QPaintEvent* event)
{
    // Painted white here rather than through a style sheet of its own: a
    // library page holds hundreds of cards, and each sheet is resolved again
    // for the card's whole subtree when the card moves into its grid.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    QWidget::paintEvent(event);
}
