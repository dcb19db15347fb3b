#include "zescopewidget.h"
#include "zefont.h"
#include "zeglobal.h"
#include "zeimageview.h"
#include "zemaploader.h"
#include "zepopoverwidget.h"
#include "zescopepresentwidget.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// Sorting by name fixes the positions used to pair the two folders, so a picture and its thumbnail
// must sort to the same place. Subfolders are left out, which keeps the thumbnail folder from
// appearing among the lessons. The name is cut at the last dot only: "a.b.jpg" gives "a.b".
QList<tagZE_FInfo> listFiles(const QString& folder)
{
    QList<tagZE_FInfo> out;
    const QFileInfoList infos =
        QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& fi : infos)
        out.append(tagZE_FInfo{fi.absoluteFilePath(), fi.completeBaseName()});
    return out;
}
} // namespace

ZeScopeItem::ZeScopeItem(const QString& name, const QString& imagePath, ZeBaseWidget* card)
    : m_card(card)
{
    m_imageLabel = new QLabel(this);
    m_imageLabel->setStyleSheet(QString("image:url(%1)").arg(imagePath));
    m_nameLabel = new QLabel(name, this);
    m_nameLabel->setFont(ZeFont::instance().getFont(FONT_ROBOTO_BLACK, FONT_LEVAL_32));
    m_nameLabel->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    m_nameLabel->setWordWrap(true);
    m_nameLabel->setStyleSheet(QString("color:%1").arg("#2f99bd"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_imageLabel, 1);
    layout->addWidget(m_nameLabel);
}

void ZeScopeItem::resizeEvent(QResizeEvent* event)
{
    // The card's hover zoom resizes this content; everything follows the zoom.
    const double z = m_card ? m_card->scale() : 1.0;
    // Sizes are taken from the unzoomed values each time, so rounding never adds up over an
    // animation. If the scaled values are 20 and 60, the resting zoom of 0.96 gives a margin of 19
    // and a name height of 57.
    const int margin = int(ZeScaledReal(20) * z);
    layout()->setContentsMargins(margin, margin, margin, margin);
    m_nameLabel->setFixedHeight(int(ZeScaledReal(60) * z));
    // The card sets its hover flag before it starts the zoom, so the resizes that follow already
    // see the new state and recolour the name.
    const bool hovered = m_card && m_card->isHovered();
    m_nameLabel->setStyleSheet(QString("color:%1").arg(hovered ? "#2bbda9" : "#2f99bd"));
    QWidget::resizeEvent(event);
}

// Both bar colours are invalid, which hides the card's bottom bar.
ZeCamInfoWidget::ZeCamInfoWidget(QWidget* parent) : ZeBaseWidget(false, -1, QColor(), QColor(), parent)
{
    auto* title = new QLabel(ZeMapLoader::instance().value("id_dc_how"), m_mainWidget);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(ZeFont::instance().getFont(FONT_ROBOTO_BLACK, FONT_LEVAL_36));
    title->setStyleSheet(QString("color:%1").arg("#176580"));
    auto* layout = new QVBoxLayout(m_mainWidget);
    layout->setSpacing(ZeScaled(20));
    // No left margin, so the number tabs sit flush with the panel's edge.
    layout->setContentsMargins(0, ZeScaled(30), ZeScaled(30), ZeScaled(30));
    layout->addWidget(title);
    layout->addStretch();
    for (int step = 1; step <= 4; ++step)
        layout->addLayout(createStepLayout(step));
    layout->addStretch();
}

QHBoxLayout* ZeCamInfoWidget::createStepLayout(const int& step)
{
    // Created without a parent; the constructor's addLayout call adopts the row.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    auto* number = new QLabel(QString::number(step), m_mainWidget);
    number->setFixedSize(ZeScaled(40), ZeScaled(80));
    number->setAlignment(Qt::AlignCenter);
    number->setFont(ZeFont::instance().getFont(FONT_ROBOTO_BOLD, FONT_LEVAL_24));
    // setFixedSize above has already resized the label, so height() is usable here. A height of 80
    // gives a radius of 40, equal to the width of 40, and so a half disc. One arg call fills both
    // places marked %2.
    number->setStyleSheet(QString("background-color:%1;color:white;border-top-right-radius:%2px;"
                                  "border-bottom-right-radius:%2px;")
                              .arg("#2bbda9")
                              .arg(number->height() / 2));
    row->addWidget(number);
    row->addStretch();
    // Step 2, for example, shows 2a.jpg and 2b.jpg beside the text of id_dc_step2.
    row->addWidget(createStepImageItem(QString(":/images/microscope/camera/%1a.jpg").arg(step)));
    row->addWidget(createStepImageItem(QString(":/images/microscope/camera/%1b.jpg").arg(step)));
    const QString key = QString("id_dc_step%1").arg(step);
    // The byte array from toLatin1 lives only to the end of this statement, so its pointer must
    // not be stored for later use.
    row->addWidget(createStepPopItem(ZeMapLoader::instance().value(key.toLatin1().constData())), 0,
                   Qt::AlignVCenter);
    row->addStretch();
    return row;
}

QWidget* ZeCamInfoWidget::createStepImageItem(const QString& path)
{
    auto* frame = new QFrame(m_mainWidget);
    frame->setFixedSize(ZeScaled(150), ZeScaled(150));
    // A style sheet without a selector also reaches child widgets. The picture label therefore
    // gets an object name and switches the border off for itself; otherwise it would draw a second
    // one.
    frame->setStyleSheet(QString("border:4px solid %1;").arg("#bfefff"));
    auto* image = new QLabel(frame);
    image->setObjectName("Imglbl");
    image->setStyleSheet(QString("#Imglbl{border-image:url(%1);border:none;}").arg(path));
    auto* layout = new QVBoxLayout(frame);
    // Matches the 4px border, so the picture starts where the border ends.
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(image);
    return frame;
}

ZePopoverWidget* ZeCamInfoWidget::createStepPopItem(const QString& text)
{
    auto* bubble = new ZePopoverWidget(false, this);
    bubble->m_arrowPos = 2;
    bubble->m_borderColor = QColor("#bfefff");
    bubble->m_bgColor = QColor("#bfefff");
    bubble->setContentSize(QSize(ZeScaled(360), ZeScaled(150)));
    auto* label = new QLabel(text);
    label->setStyleSheet(QString("color:%1").arg("#176580"));
    label->setFont(ZeFont::instance().getFont(FONT_ROBOTO_BOLD, FONT_LEVAL_16));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(true);
    bubble->setWidget(label);
    return bubble;
}

ZeCamPresentWidget::ZeCamPresentWidget(QWidget* parent) : QWidget(parent)
{
    m_infoWidget = new ZeCamInfoWidget(this);
    m_imageView = new ZeImageView(true, this);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(ZeScaled(240), ZeScaled(90), ZeScaled(240), ZeScaled(90));
    // The space is shared 3 to 2: of 1000 free pixels the steps get 600 and the picture 400.
    layout->addWidget(m_infoWidget, 3);
    layout->addWidget(m_imageView, 2);
}

void ZeCamPresentWidget::loadImage(const QString& path)
{
    m_imageView->setImage(path);
}

ZeScopeWidget::ZeScopeWidget(QWidget* parent) : ZeContentWidget(WIDGET_SCOPE, parent)
{
    m_files = listFiles(":/images/microscope");
    m_thumbs = listFiles(":/images/microscope/thumbnail");
    const ZeMapLoader& strings = ZeMapLoader::instance();
    // The order must follow the sorted picture files, since name i captions file i.
    m_names << strings.value("id_cm") << strings.value("id_dc") << strings.value("id_sm");
    // Comes last because it builds the cards from the three lists filled above.
    initWidget();
}

void ZeScopeWidget::initWidget()
{
    m_stackedWidget = new QStackedWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stackedWidget);

    m_cardsPage = new QWidget(m_stackedWidget);
    auto* row = new QHBoxLayout(m_cardsPage);
    row->setSpacing(ZeScaled(15));
    row->addStretch();
    // Stops at the shorter list, so a picture without a thumbnail gets no card. A missing name
    // only leaves the caption empty.
    for (int i = 0; i < m_files.size() && i < m_thumbs.size(); ++i) {
        ZeBaseWidget* card = createScopeBaseWidget(i, m_names.value(i), m_thumbs[i].path);
        connect(card, &ZeBaseWidget::clicked, this, &ZeScopeWidget::onScopeItemClicked);
        row->addWidget(card);
        m_cards << card;
    }
    row->addStretch();
    m_stackedWidget->addWidget(m_cardsPage);
    m_stackedWidget->setCurrentWidget(m_cardsPage);
    // The stack fills the whole tab, so the buttons have to be lifted above it to stay visible and
    // clickable.
    m_leftBtn->raise();
    m_rightBtn->raise();
}

ZeBaseWidget* ZeScopeWidget::createScopeBaseWidget(const int& id, const QString& name,
                                                   const QString& imagePath)
{
    auto* card = new ZeBaseWidget(true, id, QColor("#bfefff"), QColor("#2bbda9"), m_cardsPage);
    card->setFixedSize(ZeScaled(450), ZeScaled(560));
    auto* layout = new QVBoxLayout(card->mainWidget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ZeScopeItem(name, imagePath, card));
    return card;
}

void ZeScopeWidget::onScopeItemClicked(const int& tag)
{
    m_curIndex = tag;
    presentAt(m_curIndex);
}

void ZeScopeWidget::deleteLessonPage()
{
    // Cleared here, so a later step never deletes the same page again.
    if (QWidget* page = m_page.data()) {
        m_page = nullptr;
        // removeWidget takes the page out of the stack but leaves it alive, hence the delete that
        // follows.
        m_stackedWidget->removeWidget(page);
        delete page;
    }
}

void ZeScopeWidget::presentAt(const int& index)
{
    const ZeMapLoader& strings = ZeMapLoader::instance();
    if (index >= 0 && index < m_files.size()) {
        deleteLessonPage();
        m_curIndex = index;
        const int last = m_files.size() - 1;
        // Names exist for three lessons only; further ones get empty captions.
        m_leftLabel->setText(ZeUpper(index == 0 ? strings.value("id_back") : m_names.value(index - 1)));
        m_rightLabel->setText(ZeUpper(index == last ? strings.value("id_back") : m_names.value(index + 1)));
        m_leftBtn->show();
        m_rightBtn->show();
        QWidget* page = nullptr;
        if (index == 1) {
            auto* cam = new ZeCamPresentWidget(m_stackedWidget);
            cam->loadImage(m_files[index].path);
            page = cam;
        } else {
            auto* scope = new ZeScopePresentWidget(m_names.value(index), m_stackedWidget);
            scope->loadImage(m_files[index].path);
            page = scope;
        }
        m_page = page;
        m_stackedWidget->addWidget(page);
        m_stackedWidget->setCurrentWidget(page);
        m_leftBtn->raise();
        m_rightBtn->raise();
        return;
    }
    m_curIndex = -1;
    m_leftBtn->hide();
    m_rightBtn->hide();
    deleteLessonPage();
    m_stackedWidget->setCurrentWidget(m_cardsPage);
}

void ZeScopeWidget::onLeftBtnClicked()
{
    deleteLessonPage();
    // From lesson 0 this gives -1, which presentAt takes as the way back to the cards.
    --m_curIndex;
    presentAt(m_curIndex);
}

void ZeScopeWidget::onRightBtnClicked()
{
    deleteLessonPage();
    // From the last of three lessons this gives 3, which is out of range and also leads back to
    // the cards.
    ++m_curIndex;
    presentAt(m_curIndex);
}
