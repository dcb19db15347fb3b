/*
 * Builds the common frame of the full-window pages: a background picture, an empty content widget
 * for subclasses to fill, a footer and optional corner buttons. The buttons are kept out of the
 * layout, so resizeEvent() places them whenever the page changes size. Their clicks leave as the
 * page's own signals, which lets the owner decide what they open. The gradient line is independent
 * of the page and paints itself from its current size.
 */
#include "zebackgroundwidget.h"
#include "zefont.h"
#include "zeglobal.h"
#include "zemaploader.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QUrl>
#include <QVBoxLayout>

ZeBackgroundWidget::ZeBackgroundWidget(const QString& image, bool glossary, bool help,
                                       QWidget* parent)
    : QWidget(parent)
{
    setObjectName("BackgroundWidget");
    // The id selector must match the object name set above; it limits the picture to this widget,
    // while a rule without a selector would reach the children too.
    setStyleSheet(QString("#BackgroundWidget{border-image:url(%1)}").arg(image));

    m_contentWidget = new QWidget(this);

    auto* footer = new QLabel(this);
    footer->setFixedHeight(ZeScaled(45));
    footer->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    footer->setFont(ZeFont::instance().getFont(FONT_ROBOTO_REGULAR, FONT_LEVAL_16));
    footer->setText(ZeMapLoader::instance().value("id_copyright"));
    connect(footer, &QLabel::linkActivated, this, &ZeBackgroundWidget::openLink);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_contentWidget);
    layout->addWidget(footer);

    // Created after the content widget and outside the layout, so the buttons stack above the
    // content instead of taking space from it.
    if (glossary) {
        m_glossaryBtn = makeCornerButton(":/images/main/glossary_black.png", "id_glossary");
        connect(m_glossaryBtn, &QPushButton::clicked, this, &ZeBackgroundWidget::glossaryTriggered);
    }
    if (help) {
        m_helpBtn = makeCornerButton(":/images/main/help.png", "id_help");
        connect(m_helpBtn, &QPushButton::clicked, this, &ZeBackgroundWidget::helpTriggered);
    }
}

// The picture and the text are child widgets that do not handle mouse presses, so a click on
// either still reaches the button.
QPushButton* ZeBackgroundWidget::makeCornerButton(const QString& image, const char* key)
{
    auto* btn = new QPushButton(this);
    btn->setStyleSheet("border:none");
    btn->setFixedSize(ZeScaled(100), ZeScaled(100));
    auto* icon = new QWidget(btn);
    icon->setFixedSize(ZeScaled(60), ZeScaled(60));
    icon->setStyleSheet(QString("image:url(%1)").arg(image));
    auto* text = new QLabel(ZeMapLoader::instance().value(key), btn);
    text->setFont(ZeFont::instance().getFont(FONT_ROBOTO_MEDIUM, FONT_LEVAL_18));
    text->setAlignment(Qt::AlignCenter);
    auto* column = new QVBoxLayout(btn);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addWidget(text);
    return btn;
}

void ZeBackgroundWidget::openLink(const QString& link)
{
    QDesktopServices::openUrl(QUrl(link, QUrl::TolerantMode));
}

void ZeBackgroundWidget::resizeEvent(QResizeEvent* event)
{
    const double m = ZeScaledReal(40);
    const double W = width();
    const double H = height();
    if (m_helpBtn)
        m_helpBtn->move(int(W - m - m_helpBtn->width()), int(H - m - m_helpBtn->height()));
    if (m_glossaryBtn) {
        // The help button has the corner and the glossary button goes to its left, half a margin
        // away; without a help button it takes the corner. With a width of 1000, m = 40 and
        // buttons 100 wide, help starts at 860 and glossary at 1000 - 40 - 100 - 120 = 740.
        const double beside = m_helpBtn ? m / 2 + m_helpBtn->width() : 0.0;
        m_glossaryBtn->move(int(W - m - m_glossaryBtn->width() - beside),
                            int(H - m - m_glossaryBtn->height()));
    }
    QWidget::resizeEvent(event);
}

// A plain widget subclass shows its style-sheet picture only when it asks.
void ZeBackgroundWidget::paintEvent(QPaintEvent* event)
{
    {
        QStyleOption opt;
        opt.initFrom(this);
        // The inner block ends this painter before the base handler gets the event.
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_Widget, &opt, &painter, this);
    }
    QWidget::paintEvent(event);
}

ZeGradientLine::ZeGradientLine(bool fadeRight, QWidget* parent)
    : QWidget(parent), m_fadeRight(fadeRight), m_thickness(ZeScaled(8))
{
    setFixedHeight(ZeScaled(8));
}

void ZeGradientLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double W = width();
    const double H = height();
    QColor opaque("#2f99bd");
    QColor clear("#2f99bd");
    opaque.setAlphaF(1.0);
    clear.setAlphaF(0.0);
    QLinearGradient g(QPointF(0, H / 2), QPointF(W, H / 2));
    // Position 0 is the left edge: with m_fadeRight set the line is opaque there and clear at the
    // right, otherwise the reverse.
    g.setColorAt(m_fadeRight ? 0 : 1, opaque);
    g.setColorAt(m_fadeRight ? 1 : 0, clear);
    painter.setPen(Qt::NoPen);
    painter.setBrush(g);
    painter.drawRect(QRectF(0, H / 2 - m_thickness / 2.0, W, m_thickness));
}
