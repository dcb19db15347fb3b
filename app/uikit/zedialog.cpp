/*
 * Builds a frameless dialog with its own title bar and shadow. A translucent window holds a panel,
 * and the panel stacks the title bar above an empty content widget for subclasses to fill. The
 * title bar relies on this nesting: dragging it moves its grandparent, and its close signal ends
 * the dialog as rejected.
 */
#include "zedialog.h"
#include "zefont.h"
#include "zeglobal.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

ZeDialogNavBar::ZeDialogNavBar(QString title, QWidget* parent) : QWidget(parent)
{
    setFixedHeight(ZeScaled(40));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::All, QPalette::Window, QColor("#d9d9d9"));
    setPalette(pal);

    m_titleLabel = new QLabel(title, this);
    m_titleLabel->setFont(ZeFont::instance().getFont(FONT_ROBOTO_BOLD, FONT_LEVAL_16));
    m_titleLabel->setStyleSheet(QString("color:%1").arg("#176580"));

    m_closeBtn = new QPushButton(this);
    m_closeBtn->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_closeBtn->setFlat(true);
    m_closeBtn->setStyleSheet("QPushButton{background-color:transparent;}");
    connect(m_closeBtn, &QPushButton::clicked, this, &ZeDialogNavBar::closeBtnClicked);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_titleLabel);
    layout->addStretch(1);
    layout->addWidget(m_closeBtn);
    layout->setContentsMargins(ZeScaled(10), 0, ZeScaled(10), 0);
}

// Presses on the close button stay with the button, so only the bar itself
// starts a drag.
void ZeDialogNavBar::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    // Global positions are needed because the bar moves along with the dialog, which would shift
    // local ones during the drag.
    m_lastPos = event->globalPos();
}

void ZeDialogNavBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    const QPoint p = event->globalPos();
    // The bar sits in the panel and the panel in the dialog, hence two steps up. A pointer going
    // from (100, 100) to (110, 105) moves the dialog by (10, 5), and the new position becomes the
    // base of the next step.
    QWidget* panel = parentWidget();
    QWidget* dialog = panel ? panel->parentWidget() : nullptr;
    if (dialog)
        dialog->move(dialog->pos() + (p - m_lastPos));
    m_lastPos = p;
}

void ZeDialogNavBar::mouseReleaseEvent(QMouseEvent*)
{
    m_pressed = false;
}

ZeDialog::ZeDialog(QString title, QWidget* parent) : QDialog(nullptr)
{
    Q_UNUSED(parent)
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);

    auto* center = new QWidget(this);
    center->setObjectName("CenterWidget");
    center->setStyleSheet(QString("#CenterWidget{background-color:%1}").arg("#f2f2f2"));
    auto* outer = new QHBoxLayout(this);
    // A window clips what is drawn outside it, so this margin gives the shadow, whose blur radius
    // is also 25 scaled, room to fade out.
    const int room = ZeScaled(25);
    outer->setContentsMargins(room, room, room, room);
    outer->addWidget(center);

    auto* shadow = new QGraphicsDropShadowEffect(center);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor("#a6a6a6"));
    shadow->setBlurRadius(ZeScaledReal(25));
    center->setGraphicsEffect(shadow);

    m_navBar = new ZeDialogNavBar(title, center);
    m_contentWidget = new QWidget(center);
    auto* column = new QVBoxLayout(center);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_navBar);
    column->addWidget(m_contentWidget);

    connect(m_navBar, &ZeDialogNavBar::closeBtnClicked, this, &ZeDialog::reject);
}
