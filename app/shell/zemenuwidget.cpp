/*
 * Builds the menu page: a title between two fading lines, a row of four cards and a logo, held in
 * the centre by stretches. A card's click signal is passed straight on as menuItemSelected(), and
 * the main window hands its index to the tab page. The item inside a card looks up the card's zoom
 * and hover state in its own resizeEvent(), so its look is brought up to date when its size
 * changes.
 */
#include "zemenuwidget.h"
#include "zebasewidget.h"
#include "zefont.h"
#include "zeglobal.h"
#include "zemaploader.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ZeMenuWidget::ZeMenuWidget(QWidget* parent)
    : ZeBackgroundWidget(":/images/main/menu_background.png", true, true, parent)
{
    auto* title = new QLabel(ZeMapLoader::instance().value("id_title"), m_contentWidget);
    title->setStyleSheet(QString("color:%1").arg("#176580"));
    title->setFont(ZeFont::instance().getFont(FONT_ROBOTO_BLACK, FONT_LEVAL_60));
    title->setAlignment(Qt::AlignCenter);
    const int w = QFontMetrics(title->font()).horizontalAdvance(title->text());

    auto* upper = new ZeGradientLine(true, m_contentWidget);
    auto* lower = new ZeGradientLine(false, m_contentWidget);
    // Each line spans half the title, 300 for a title 600 wide. The upper one sits at the right
    // and is opaque at its left end, the lower one sits at the left and is opaque at its right
    // end, so both are strongest near the title's middle.
    upper->setFixedWidth(int(w * 0.5));
    lower->setFixedWidth(int(w * 0.5));
    auto* titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(ZeScaled(20));
    titleBlock->setContentsMargins(0, 0, 0, 0);
    titleBlock->addWidget(upper, 0, Qt::AlignRight);
    titleBlock->addWidget(title);
    titleBlock->addWidget(lower);

    // The id ends up as the argument of setCurTab(), so it must match the tab order. The cards use
    // 1 to 4; the main window itself uses 0 when returning to the menu and 5 for the glossary.
    struct Card { int id; const char* key; const char* image; };
    static const Card cards[] = {
        {1, "id_microscope", ":images/main/microscope.png"},
        {2, "id_camera", ":images/main/camera.png"},
        {3, "id_sample", ":images/main/sample.png"},
        {4, "id_library", ":images/main/library.png"},
    };
    auto* cardsRow = new QHBoxLayout;
    cardsRow->setSpacing(0);
    cardsRow->setContentsMargins(0, 0, 0, 0);
    cardsRow->addStretch(1);
    for (const Card& c : cards) {
        auto* card = new ZeBaseWidget(true, c.id, QColor(), QColor(), m_contentWidget);
        card->setFixedSize(ZeScaled(340), ZeScaled(460));
        auto* item = new ZeMenuItem(ZeUpper(ZeMapLoader::instance().value(c.key)), c.image, card);
        // Adding the item to this layout makes mainWidget() its parent, whatever parent it was
        // constructed with. That is why the item keeps its own pointer to the card.
        auto* inside = new QVBoxLayout(card->mainWidget());
        inside->setContentsMargins(0, 0, 0, 0);
        inside->addWidget(item);
        connect(card, &ZeBaseWidget::clicked, this, &ZeMenuWidget::menuItemSelected);
        cardsRow->addWidget(card);
    }
    cardsRow->addStretch(1);

    auto* logo = new QWidget(m_contentWidget);
    logo->setFixedSize(ZeScaled(270), ZeScaled(54));
    logo->setStyleSheet("image:url(:/images/main/logo.png)");

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    column->addLayout(titleBlock);
    // Equal stretches above, between and below the blocks spread the spare height evenly.
    column->addStretch(1);
    column->addLayout(cardsRow);
    column->addStretch(1);
    column->addWidget(logo, 0, Qt::AlignHCenter);
    column->addStretch(1);

    auto* page = new QHBoxLayout(m_contentWidget);
    page->addStretch(1);
    page->addLayout(column);
    page->addStretch(1);
}

// The card must outlive the item, since resizeEvent() uses the stored pointer without a check.
ZeMenuItem::ZeMenuItem(const QString& text, const QString& image, ZeBaseWidget* card)
    : QWidget(card), m_card(card)
{
    m_iconLabel = new QLabel(this);
    m_iconLabel->setStyleSheet(QString("image:url(%1)").arg(image));
    m_textLabel = new QLabel(text, this);
    m_textLabel->setFont(ZeFont::instance().getFont(FONT_ROBOTO_BLACK, FONT_LEVAL_24));
    m_textLabel->setAlignment(Qt::AlignBottom | Qt::AlignHCenter);
    m_textLabel->setWordWrap(true);
    m_textLabel->setStyleSheet(QString("color:%1").arg("#2f99bd"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_iconLabel);
    layout->addWidget(m_textLabel);
}

// The card's zoom changes its margins and so resizes the item.
void ZeMenuItem::resizeEvent(QResizeEvent* event)
{
    // The margin grows with the card, so the content keeps its proportions during the zoom: if
    // ZeScaledReal(20) gives 20, a scale of 1.1 makes the margin 22.
    const int m = int(ZeScaledReal(20) * m_card->scale());
    layout()->setContentsMargins(m, m, m, m);
    // Only the height is fixed, taken from the width the layout gave the label, so the icon area
    // stays square while the card changes size.
    m_iconLabel->setFixedHeight(m_iconLabel->width());
    // Every animation step resizes the item; repolish only on a real change.
    const QString style = QString("color:%1").arg(m_card->isHovered() ? "#2bbda9" : "#2f99bd");
    if (m_textLabel->styleSheet() != style)
        m_textLabel->setStyleSheet(style);
    QWidget::resizeEvent(event);
}
