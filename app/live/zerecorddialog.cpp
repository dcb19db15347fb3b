#include "zerecorddialog.h"

#include "zebutton.h"
#include "zefont.h"
#include "zeglobal.h"
#include "zemaploader.h"
#include "zerecordpanel.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QSettings>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {
const char kOrganization[] = "Orvana";
const char kApplication[] = "Orvana Glimmer Education Series";
}

QString ZeRecordDialog::pictureFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + "/" + kApplication;
}

ZeRecordDialog::ZeRecordDialog(QWidget* parent)
    : ZeDialog(ZeMapLoader::instance().value("id_record_opt"), parent)
{
    const QString pictures = pictureFolder();
    QDir().mkpath(pictures);
    m_defParam.format = VIDEO_FORMAT_MP4;
    m_defParam.dir = pictures;
    m_defParam.fileName.clear();
    m_defParam.bitRate = 10000000;
    m_defParam.quality = 80;

    {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, kOrganization, kApplication);
        m_param.format = s.value("VideoParamFormat", m_defParam.format).toInt();
        m_param.dir = s.value("VideoParamDir", pictures).toString();
        m_param.bitRate = s.value("VideoParamBitRate", m_defParam.bitRate).toInt();
        m_param.quality = s.value("VideoParamQuality", m_defParam.quality).toInt();
    }
    m_param.fileName.clear();

    m_recordPanel = new ZeRecordPanel(this);

    m_startBtn = new ZeButton(QColor("#ff777d"), QColor("#ff434c"), this);
    m_startBtn->setFixedSize(ZeScaled(280), ZeScaled(60));
    m_startBtn->m_textLabel->setFont(ZeFont::instance().getFont(FONT_ROBOTO_BOLD, FONT_LEVAL_18, 0));
    m_startBtn->m_textLabel->setText(ZeMapLoader::instance().value("id_record_start"));
    m_startBtn->setImage(":/images/main/record_start.png", true);
    m_startBtn->setContentsMargins(ZeScaled(40), ZeScaled(15), ZeScaled(40), ZeScaled(15));
    m_startBtn->setShadowMargin(ZeScaledReal(3));

    auto* layout = new QVBoxLayout(m_contentWidget);
    layout->setSpacing(ZeScaled(20));
    layout->setContentsMargins(ZeScaled(20), ZeScaled(20), ZeScaled(20), ZeScaled(20));
    layout->addWidget(m_recordPanel);
    layout->addWidget(m_startBtn, 0, Qt::AlignHCenter);

    connect(m_recordPanel, &ZeRecordPanel::fileAutoBtnClicked, this, &ZeRecordDialog::onFileAuto);
    connect(m_recordPanel, &ZeRecordPanel::dirBrowseBtnClicked, this, &ZeRecordDialog::onDirBrowse);
    connect(m_recordPanel, &ZeRecordPanel::dirAutoBtnClicked, this, &ZeRecordDialog::onDirAuto);
    connect(m_startBtn, &ZeButton::clicked, this, &ZeRecordDialog::accept);
}

ZeRecordDialog::~ZeRecordDialog()
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, kOrganization, kApplication);
    s.setValue("VideoParamFormat", m_param.format);
    s.setValue("VideoParamDir", m_param.dir);
    s.setValue("VideoParamBitRate", m_param.bitRate);
    s.setValue("VideoParamQuality", m_param.quality);
}

void ZeRecordDialog::init()
{
    m_recordPanel->setFormat(eVideoFormat(m_param.format));
    m_recordPanel->setDirName(m_param.dir);
    onFileAuto();
    m_recordPanel->setBitRate(m_param.bitRate / 1000000);
    m_recordPanel->setQuality(m_param.quality);
}

VideoParam ZeRecordDialog::getVideoParam()
{
    m_param.format = m_recordPanel->getFormat();
    m_param.dir = m_recordPanel->getDirName();
    m_param.fileName = m_recordPanel->getFileName();
    m_param.bitRate = m_recordPanel->getBitRate() * 1000000;
    m_param.quality = m_recordPanel->getQuality();
    return m_param;
}

void ZeRecordDialog::onFileAuto()
{
    m_recordPanel->setFileName(QDateTime::currentDateTime().toString("yyyyMMddHHmmss"));
}

void ZeRecordDialog::onDirBrowse()
{
    const QString dir = QFileDialog::getExistingDirectory(this, QString(), m_defParam.dir,
                                                          QFileDialog::ShowDirsOnly);
    if (!dir.isEmpty())
        m_recordPanel->setDirName(dir);
}

void ZeRecordDialog::onDirAuto()
{
    m_recordPanel->setDirName(m_defParam.dir);
}
