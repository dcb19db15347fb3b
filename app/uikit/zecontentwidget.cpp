/*
 * Builds two navigation buttons that float over a page and routes their clicks to virtual slots.
 * Local helpers make the arrow image and the half-rounded button; the constructor fills each
 * button with an arrow and a wrapped label, then hides it. Resizing the page puts both buttons
 * back at mid-height on their edges.
 */
#include "zecontentwidget.h"
#include "zefont.h"
#include "zeglobal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
QLabel* makeArrow(const char* image, QWidget* parent)
{
    const int a = ZeScaled(30);
    auto* arrow = new QLabel(parent);
    arrow->setFixedSize(a, a);
    arrow->setStyleSheet(QString("border-image:url(%1)").arg(image));
    return arrow;
}

QPushButton* makeNavButton(const char* roundedSide, QWidget* parent)
{
    auto* btn = new QPushButton(parent);
    btn->setFlat(true);
    // The size has to be fixed before the style sheet is built, because the corner radius is half
    // the button's height: a height of 80 gives 40px, which turns the named side into a half
    // circle.
    btn->setFixedSize(ZeScaled(200), ZeScaled(80));
    btn->setStyleSheet(QString("background-color:%1;color:%2;border-top-%4-radius:%3px;"
                               "border-bottom-%4-radius:%3px;")
                           .arg("#176580", "#bfefff")
                           .arg(btn->height() / 2)
                           .arg(roundedSide));
    return btn;
}
}

ZeContentWidget::ZeContentWidget(eWidgetType type, QWidget* parent)
    : QWidget(parent), m_type(type)
{
    const QFont font = ZeFont::instance().getFont(FONT_ROBOTO_BLACK, FONT_LEVAL_18, 1);
    const int a = ZeScaled(30);
    const int third = int(ZeScaledReal(30) / 3);

    // The outer corners stay square against the page edge.
    m_leftBtn = makeNavButton("right", this);
    m_leftLabel = new QLabel(m_leftBtn);
    m_leftLabel->setAlignment(Qt::AlignCenter);
    m_leftLabel->setWordWrap(true);
    m_leftLabel->setFont(font);
    auto* left = new QHBoxLayout(m_leftBtn);
    left->setSpacing(0);
    left->setContentsMargins(third, 0, a, 0);
    left->addWidget(makeArrow(":/images/main/left_lightblue.png", m_leftBtn), 0, Qt::AlignVCenter);
    left->addWidget(m_leftLabel);

    m_rightBtn = makeNavButton("left", this);
    m_rightLabel = new QLabel(m_rightBtn);
    m_rightLabel->setAlignment(Qt::AlignCenter);
    m_rightLabel->setWordWrap(true);
    m_rightLabel->setFont(font);
    auto* right = new QHBoxLayout(m_rightBtn);
    right->setSpacing(0);
    right->setContentsMargins(a, 0, third, 0);
    right->addWidget(m_rightLabel);
    right->addWidget(makeArrow(":/images/main/right_lightblue.png", m_rightBtn), 0,
                     Qt::AlignVCenter);

    // Both slots are virtual, so an override in a subclass receives the clicks without another
    // connection.
    connect(m_leftBtn, &QPushButton::clicked, this, &ZeContentWidget::onLeftBtnClicked);
    connect(m_rightBtn, &QPushButton::clicked, this, &ZeContentWidget::onRightBtnClicked);
    // An explicit hide keeps the buttons hidden when the page itself is shown.
    m_leftBtn->hide();
    m_rightBtn->hide();
}

void ZeContentWidget::onLeftBtnClicked() {}

void ZeContentWidget::onRightBtnClicked() {}

// Not in a layout: the buttons float over whatever the page lays out.
void ZeContentWidget::resizeEvent(QResizeEvent* event)
{
    // Hidden buttons are moved too, so one shown later is already in place. On a page 600 high, an
    // 80 high button gets y = 300 - 40 = 260.
    const int y = height() / 2 - m_leftBtn->height() / 2;
    m_leftBtn->move(0, y);
    m_rightBtn->move(width() - m_rightBtn->width(), height() / 2 - m_rightBtn->height() / 2);
    QWidget::resizeEvent(event);
}
