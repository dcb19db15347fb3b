/*
 * Opens a sample picture in a viewer with previous and next buttons, using the file list that the
 * browse page already holds. The viewer only reports button clicks; the page owns the current
 * index, moves it and pushes the new picture and button states back. The viewer exists from
 * handleEnter to handleExit, and a null pointer stands for no open viewer.
 */
#include "zesamplewidget.h"

#include "zefont.h"
#include "zeglobal.h"
#include "zeimageview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Starts disabled, showing the second image, until setCurBrowseIndex knows whether there is a
// neighbour to step to.
QPushButton* stepButton(const char* enabled, const char* disabled, QWidget* parent)
{
    QPushButton* button = new QPushButton(parent);
    button->setFlat(true);
    button->setFixedSize(ZeScaled(80), ZeScaled(80));
    button->setStyleSheet(QString("QPushButton{background-color:transparent;border-image:url(%1);}"
                                  "QPushButton:disabled{border-image:url(%2);}")
                              .arg(enabled, disabled));
    button->setEnabled(false);
    return button;
}

} // namespace

ZeSampleDisplayWidget::ZeSampleDisplayWidget(QWidget* parent) : QWidget(parent)
{
    m_imageView = new ZeImageView(true, this);
    m_nameLabel = new QLabel(this);
    m_nameLabel->setFixedHeight(ZeScaled(45));
    m_nameLabel->setAlignment(Qt::AlignBottom | Qt::AlignHCenter);
    m_nameLabel->setFont(ZeFont::instance().getFont(FONT_ROBOTO_REGULAR, FONT_LEVAL_18, 2));
    m_prevBtn = stepButton(":/images/main/left_blue.png", ":/images/main/left_gray.png", this);
    m_nextBtn = stepButton(":/images/main/right_blue.png", ":/images/main/right_gray.png", this);
    // The click is forwarded as a signal because this widget knows neither the list nor its
    // position in it.
    connect(m_prevBtn, &QPushButton::clicked, this, &ZeSampleDisplayWidget::displayPreview);
    connect(m_nextBtn, &QPushButton::clicked, this, &ZeSampleDisplayWidget::displayNext);

    QVBoxLayout* picture = new QVBoxLayout;
    picture->setSpacing(0);
    picture->setContentsMargins(0, 0, 0, 0);
    picture->addWidget(m_imageView);
    picture->addWidget(m_nameLabel);

    QHBoxLayout* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(ZeScaled(300), ZeScaled(60), ZeScaled(300), ZeScaled(60));
    layout->addWidget(m_prevBtn);
    layout->addLayout(picture);
    layout->addWidget(m_nextBtn);
}

void ZeSampleDisplayWidget::setFileInfo(const tagZE_FInfo& info)
{
    m_imageView->setImage(info.path);
    m_nameLabel->setText(info.name);
}

ZeSampleWidget::ZeSampleWidget(QWidget* parent) : ZeBrowseWidget(true, parent) {}

void ZeSampleWidget::handleEnter(const int& index)
{
    // Expects no open viewer, as the pointer is overwritten; handleExit clears it before the
    // thumbnails can be clicked again.
    m_displayWidget = new ZeSampleDisplayWidget(this);
    // The lambdas read m_curIndex at the time of the click, so each step starts from the picture
    // then shown.
    connect(m_displayWidget, &ZeSampleDisplayWidget::displayPreview, this,
            [this] { setCurBrowseIndex(m_curIndex - 1); });
    connect(m_displayWidget, &ZeSampleDisplayWidget::displayNext, this,
            [this] { setCurBrowseIndex(m_curIndex + 1); });
    m_stackedWidget->addWidget(m_displayWidget);
    m_stackedWidget->setCurrentWidget(m_displayWidget);
    // Must follow the assignment of m_displayWidget, or the index would be stored but no picture
    // shown.
    setCurBrowseIndex(index);
}

void ZeSampleWidget::setCurBrowseIndex(const int& index)
{
    // A step past either end is ignored, and the shown picture stays.
    if (index < 0 || index >= m_files.size())
        return;
    m_curIndex = index;
    if (!m_displayWidget)
        return;
    m_displayWidget->setFileInfo(m_files[index]);
    // With five files, index 0 disables previous and index 4 disables next; a single file disables
    // both.
    m_displayWidget->m_prevBtn->setEnabled(index > 0);
    m_displayWidget->m_nextBtn->setEnabled(index < m_files.size() - 1);
}

void ZeSampleWidget::handleExit()
{
    if (!m_displayWidget)
        return;
    // removeWidget takes the page off the stack without deleting it, so the delete is needed.
    // Unlike the library page, this one does not list its folder again on the way back.
    m_stackedWidget->removeWidget(m_displayWidget);
    delete m_displayWidget;
    m_displayWidget = nullptr;
}
