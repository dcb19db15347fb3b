#include "zecapturepanel.h"

#include "zebutton.h"
#include "zemaploader.h"

#include <QHBoxLayout>

ZeCapturePanel::ZeCapturePanel(QWidget* parent) : ZePanel(parent)
{
    initPanel(QString());
    m_navBar->hide();
    setCollapse(true);
}

void ZeCapturePanel::initConent()
{
    m_snapBtn = panelButton(ZeMapLoader::instance().value("id_snap"), ":/images/main/snap.png");
    m_recordBtn =
        panelButton(ZeMapLoader::instance().value("id_record"), ":/images/main/record_stop.png");
    connect(m_snapBtn, &ZeButton::clicked, this, &ZeCapturePanel::snapBtnCicked);
    connect(m_recordBtn, &ZeButton::clicked, this, &ZeCapturePanel::recordBtnClicked);

    auto* layout = new QHBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(m_spacing);
    layout->addWidget(m_snapBtn, 1);
    layout->addWidget(m_recordBtn, 1);
}

void ZeCapturePanel::doSnap(const bool& on)
{
    enablePanel(!on);
}

void ZeCapturePanel::doRecord(const bool& on)
{
    m_snapBtn->enableBtn(!on);
    if (on) {
        m_recordBtn->setImage(":/images/main/record_start.png", true);
        m_recordBtn->setColor(QColor("#ff777d"), QColor("#ff434c"));
    } else {
        m_recordBtn->setImage(":/images/main/record_stop.png", true);
        m_recordBtn->setColor(QColor("#53c0e2"), QColor("#2f99bd"));
    }
}

void ZeCapturePanel::enablePanel(const bool& enable)
{
    m_snapBtn->enableBtn(enable);
    m_recordBtn->enableBtn(enable);
}

void ZeCapturePanel::initParams(const CamParams&) {}
