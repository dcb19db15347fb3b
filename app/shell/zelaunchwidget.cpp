/*
 * Assembles the first page in two ways: the title and the start button sit in layouts on the
 * content widget, while the logo, the illustrations and the tint label are direct children placed
 * by hand in resizeEvent(). Texts, fonts and scaled sizes are read once during construction, so
 * they have to be ready before the page is made. A click on the start button leaves as
 * getStarted(), which the main window answers by showing the menu page.
 */
#include "zelaunchwidget.h"
#include "zebutton.h"
#include "zefont.h"
#include "zeglobal.h"
#include "zemaploader.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// The size is given before scaling; ZeScaled() is applied here, so callers must not scale it
// themselves.
QWidget* picture(const QString& style, int w, int h, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    widget->setFixedSize(ZeScaled(w), ZeScaled(h));
    widget->setStyleSheet(style);
    return widget;
}

QLabel* titlePart(const char* key, const char* colour, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(ZeMapLoader::instance().value(key), parent);
    label->setStyleSheet(QString("color:%1").arg(colour));
    label->setFont(font);
    return label;
}
}

// Both flags are false, so the base class creates no corner buttons and its resizeEvent() finds
// both pointers null and skips them.
ZeLaunchWidget::ZeLaunchWidget(QWidget* parent)
    : ZeBackgroundWidget(":/images/main/launch_background.png", false, false, parent)
{
    const ZeFont& fonts = ZeFont::instance();

    m_studentWidget = picture("border-image:url(:/images/main/launch_student.png)", 900, 900, this);
    m_cameraWidget = picture("border-image:url(:/images/main/launch_camera.png)", 600, 600, this);
    m_logoWidget = picture("image:url(:/images/main/launch_logo.png)", 300, 60, this);
    // The illustrations lie under the title and the start button: where they
    // overlap, the button must still get the click.
    m_cameraWidget->lower();
    // Lowered after the camera, which puts the student picture at the very bottom, beneath the
    // camera picture as well.
    m_studentWidget->lower();

    m_tintLabel = new QLabel(ZeMapLoader::instance().value("id_title_tint"), this);
    m_tintLabel->setFixedSize(ZeScaled(270), ZeScaled(60));
    m_tintLabel->setAlignment(Qt::AlignCenter);
    // One arg() call replaces both %1 markers, so the border and the text share a colour.
    m_tintLabel->setStyleSheet(QString("border:2px solid %1;color:%1").arg("#b4312c"));
    m_tintLabel->setFont(fonts.getFont(FONT_ROBOTO_BOLD, FONT_LEVAL_24));

    QLabel* part1 = titlePart("id_title_part1", "#176580",
                              fonts.getFont(FONT_ROBOTO_MEDIUM, FONT_LEVAL_60, -10), m_contentWidget);
    QLabel* part2 = titlePart("id_title_part2", "#2f99bd",
                              fonts.getFont(FONT_ROBOTO_BLACK, FONT_LEVAL_90), m_contentWidget);
    QLabel* part3 = titlePart("id_title_part3", "#2f99bd",
                              fonts.getFont(FONT_ROBOTO_REGULAR, FONT_LEVAL_60), m_contentWidget);

    m_startBtn = new ZeButton(QColor("#53c0e2"), QColor("#2f99bd"), m_contentWidget);
    m_startBtn->setFixedSize(ZeScaled(400), ZeScaled(90));
    m_startBtn->setImage(":/images/main/launch_start.png", false);
    m_startBtn->setContentsMargins(ZeScaled(60), ZeScaled(25), ZeScaled(60), ZeScaled(25));
    m_startBtn->m_textLabel->setText(ZeMapLoader::instance().value("id_start"));
    m_startBtn->m_textLabel->setFont(fonts.getFont(FONT_ROBOTO_BOLD, FONT_LEVAL_32));

    // The lines frame the first part and together reach the second part's width.
    const int w1 = QFontMetrics(part1->font()).horizontalAdvance(part1->text());
    const int w2 = QFontMetrics(part2->font()).horizontalAdvance(part2->text());
    // With w1 = 300 and w2 = 700 each line is 200 wide, and 200 + 300 + 200 gives 700, not
    // counting the row's spacing. When the first part is the wider one, the lines get width 0
    // instead of a negative value.
    const int lineWidth = qMax(0, int((w2 - w1) * 0.5));
    // The left line is opaque at its right end and the right line at its left end, so both fade
    // away from the title.
    auto* leftLine = new ZeGradientLine(false, m_contentWidget);
    auto* rightLine = new ZeGradientLine(true, m_contentWidget);
    leftLine->setFixedWidth(lineWidth);
    rightLine->setFixedWidth(lineWidth);

    auto* row1 = new QHBoxLayout;
    row1->setSpacing(20);
    row1->setContentsMargins(0, 0, 0, 0);
    row1->addStretch(1);
    row1->addWidget(leftLine);
    row1->addWidget(part1);
    row1->addWidget(rightLine);
    row1->addStretch(1);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(part2, 0, Qt::AlignVCenter);
    column->addWidget(part3, 0, Qt::AlignVCenter);
    auto* row2 = new QHBoxLayout;
    row2->setContentsMargins(0, 0, 0, 0);
    // The stretches centre the second and third parts as one block, not each on its own.
    row2->addStretch(1);
    row2->addLayout(column);
    row2->addStretch(1);

    auto* title = new QVBoxLayout;
    title->setSpacing(ZeScaled(10));
    title->setContentsMargins(0, 0, 0, 0);
    title->addLayout(row1);
    title->addLayout(row2);

    auto* page = new QVBoxLayout(m_contentWidget);
    page->setSpacing(0);
    const int margin = ZeScaled(30);
    page->setContentsMargins(margin, margin, margin, margin);
    page->addStretch(1);
    page->addLayout(title);
    page->addStretch(1);
    // The stretch factors 1, 1, 1 and 3 share out the height the title leaves, which keeps the
    // title above the middle: 600 spare becomes 100, 100, 100 and 300 as long as the button fits
    // in its 100. The alignment centres the button in its share.
    page->addWidget(m_startBtn, 1, Qt::AlignCenter);
    page->addStretch(3);

    connect(m_startBtn, &ZeButton::clicked, this, &ZeLaunchWidget::getStarted);
}

void ZeLaunchWidget::resizeEvent(QResizeEvent* event)
{
    const double W = width();
    const double H = height();
    m_logoWidget->move(ZeScaled(40), ZeScaled(60));
    m_studentWidget->move(0, height() - m_studentWidget->height());
    // Offsets count back from the right and bottom edges. On a 1920 x 1080 page where scaling
    // changes nothing, the camera picture lands at x = 1920 - 600 - 30 = 1290 and y = 1080 - 600 -
    // 100 = 380.
    m_cameraWidget->move(int(W - m_cameraWidget->width() - ZeScaledReal(30)),
                         int(H - m_cameraWidget->height() - ZeScaledReal(100)));
    m_tintLabel->move(int(W - m_tintLabel->width() - ZeScaledReal(40)),
                      int(H - m_tintLabel->height() - ZeScaledReal(40)));
    ZeBackgroundWidget::resizeEvent(event);
}
