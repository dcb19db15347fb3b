/*
 * Builds the content of the record dialog and offers plain setters and getters over its widgets.
 * initConent makes those widgets, so it has to run before any setter or getter, which use the
 * pointers unchecked. Bit rate and quality each pair a slider with a number edit: the slider holds
 * the value that is read back, the edit mirrors it, and m_setting keeps a move made by code from
 * rewriting the edit. The three buttons only pass their clicks on as signals.
 */
#include "zerecordpanel.h"

#include "zebutton.h"
#include "zeglobal.h"
#include "zemaploader.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {
// The widgets keep the string they were built with; a later change in the loader does not reach
// them.
QString text(const char* key)
{
    return ZeMapLoader::instance().value(key);
}
}

ZeRecordPanel::ZeRecordPanel(QWidget* parent)
    : ZePanel(parent)
{
    initPanel(QString());
    m_navBar->hide();
    m_content->setContentsMargins(0, 0, 0, 0);
    setCollapse(true);
}

// Ignores its argument, so the record fields stay as they are whether the panel is switched on or
// off.
void ZeRecordPanel::enablePanel(const bool&) {}

// No camera record feeds this panel; its values come from the setters and the user.
void ZeRecordPanel::initParams(const CamParams&) {}

void ZeRecordPanel::initConent()
{
    QLabel* formatLabel = panelLabel("1. " + text("id_record_format"));
    QLabel* fileLabel = panelLabel("2. " + text("id_record_file"));
    QLabel* dirLabel = panelLabel("3. " + text("id_record_dir"));
    // This label and the next both carry number 4: the bit-rate row is hidden below, so quality
    // takes its place in the sequence. Showing both rows would give two sections the same number.
    m_bitRateLabel = panelLabel("4. " + text("id_record_br"));
    QLabel* qualityLabel = panelLabel("4. " + text("id_record_qu"));

    // One parent, so checking one radio button unchecks the others.
    m_mp4Radio = panelRadioButton("mp4");
    m_wmvRadio = panelRadioButton("wmv");
    m_aviRadio = panelRadioButton("avi");
    auto* formatRow = new QHBoxLayout;
    formatRow->setContentsMargins(0, 0, 0, 0);
    formatRow->addWidget(m_mp4Radio, 1);
    formatRow->addWidget(m_wmvRadio, 1);
    formatRow->addWidget(m_aviRadio, 1);

    auto makeNameEdit = [this]() {
        QLineEdit* edit = panelLineEdit();
        edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        edit->setText(QString());
        edit->setFixedSize(ZeScaled(400), ZeScaled(40));
        return edit;
    };
    m_fileEdit = makeNameEdit();
    m_fileAutoBtn = panelButton(text("id_auto"), QString());
    m_fileAutoBtn->setFixedWidth(ZeScaled(110));
    auto* fileRow = new QHBoxLayout;
    fileRow->setSpacing(m_spacing);
    fileRow->setContentsMargins(0, 0, 0, 0);
    fileRow->addWidget(m_fileEdit);
    fileRow->addWidget(m_fileAutoBtn);

    m_dirEdit = makeNameEdit();
    m_dirBrowseBtn = panelButton(text("id_browse"), QString());
    m_dirBrowseBtn->setFixedWidth(ZeScaled(110));
    m_dirAutoBtn = panelButton(text("id_auto"), QString());
    m_dirAutoBtn->setFixedWidth(ZeScaled(110));
    auto* dirButtons = new QVBoxLayout;
    dirButtons->setSpacing(m_spacing);
    dirButtons->setContentsMargins(0, 0, 0, 0);
    dirButtons->addWidget(m_dirBrowseBtn);
    dirButtons->addWidget(m_dirAutoBtn);
    auto* dirRow = new QHBoxLayout;
    dirRow->setSpacing(m_spacing);
    dirRow->setContentsMargins(0, 0, 0, 0);
    dirRow->addWidget(m_dirEdit);
    dirRow->addLayout(dirButtons);

    m_bitRateSlider = panelSlider();
    m_bitRateSlider->setRange(1, 100);
    m_bitRateEdit = panelLineEdit();
    auto* bitRateRow = new QHBoxLayout;
    bitRateRow->setSpacing(2 * m_spacing);
    bitRateRow->setContentsMargins(0, 0, 0, 0);
    bitRateRow->addWidget(m_bitRateSlider);
    bitRateRow->addWidget(m_bitRateEdit);
    // Hidden widgets take no room in the layout, but the slider still holds a value, so setBitRate
    // and getBitRate work with nothing on show.
    m_bitRateLabel->hide();
    m_bitRateSlider->hide();
    m_bitRateEdit->hide();

    m_qualitySlider = panelSlider();
    m_qualitySlider->setRange(25, 100);
    m_qualityEdit = panelLineEdit();
    auto* qualityRow = new QHBoxLayout;
    qualityRow->setSpacing(2 * m_spacing);
    qualityRow->setContentsMargins(0, 0, 0, 0);
    qualityRow->addWidget(m_qualitySlider);
    qualityRow->addWidget(m_qualityEdit);

    // These limits repeat the slider ranges and must change with them. QLineEdit emits
    // editingFinished only for text its validator accepts, so a quality typed as 10, below 25,
    // never reaches the slider.
    m_bitRateValidator = new QIntValidator(1, 100, this);
    m_bitRateEdit->setValidator(m_bitRateValidator);
    m_qualityValidator = new QIntValidator(25, 100, this);
    m_qualityEdit->setValidator(m_qualityValidator);

    auto* layout = new QVBoxLayout(m_content);
    layout->setSpacing(m_spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(formatLabel);
    layout->addLayout(formatRow);
    layout->addWidget(fileLabel);
    layout->addLayout(fileRow);
    layout->addWidget(dirLabel);
    layout->addLayout(dirRow);
    layout->addWidget(m_bitRateLabel);
    layout->addLayout(bitRateRow);
    layout->addWidget(qualityLabel);
    layout->addLayout(qualityRow);

    connect(m_fileAutoBtn, &ZeButton::clicked, this, &ZeRecordPanel::fileAutoBtnClicked);
    connect(m_dirBrowseBtn, &ZeButton::clicked, this, &ZeRecordPanel::dirBrowseBtnClicked);
    connect(m_dirAutoBtn, &ZeButton::clicked, this, &ZeRecordPanel::dirAutoBtnClicked);
    // A drag reports through sliderMoved and, while tracking is on, through valueChanged below as
    // well; the edit then gets the same text twice.
    connect(m_bitRateSlider, &QSlider::sliderMoved, this, &ZeRecordPanel::onBitRateSliderMoved);
    connect(m_bitRateEdit, &QLineEdit::editingFinished, this, &ZeRecordPanel::onBitRateEditFinished);
    connect(m_qualitySlider, &QSlider::sliderMoved, this, &ZeRecordPanel::onQualitySliderMoved);
    connect(m_qualityEdit, &QLineEdit::editingFinished, this, &ZeRecordPanel::onQualityEditFinished);
    // A click on the groove or a key moves the slider without a drag: the
    // edit must still show what will be recorded.
    connect(m_bitRateSlider, &QSlider::valueChanged, this, [this](int v) {
        if (!m_setting)
            onBitRateSliderMoved(v);
    });
    connect(m_qualitySlider, &QSlider::valueChanged, this, [this](int v) {
        if (!m_setting)
            onQualitySliderMoved(v);
    });
}

void ZeRecordPanel::setFormat(const eVideoFormat& format)
{
    switch (format) {
    case VIDEO_FORMAT_MP4:
        m_mp4Radio->setChecked(true);
        break;
    case VIDEO_FORMAT_WMV:
        m_wmvRadio->setChecked(true);
        break;
    case VIDEO_FORMAT_AVI:
        m_aviRadio->setChecked(true);
        break;
    default:
        break;
    }
}

// Tests two buttons and takes whatever remains as avi, so a fourth format would need a test here
// as well as a case in setFormat.
int ZeRecordPanel::getFormat() const
{
    if (m_mp4Radio->isChecked())
        return VIDEO_FORMAT_MP4;
    if (m_wmvRadio->isChecked())
        return VIDEO_FORMAT_WMV;
    return VIDEO_FORMAT_AVI;
}

void ZeRecordPanel::setFileName(const QString& name)
{
    m_fileEdit->setText(name);
}

QString ZeRecordPanel::getFileName() const
{
    return m_fileEdit->text();
}

void ZeRecordPanel::setDirName(const QString& dir)
{
    m_dirEdit->setText(dir);
}

QString ZeRecordPanel::getDirName() const
{
    return m_dirEdit->text();
}

void ZeRecordPanel::setBitRate(const int& mbps)
{
    if (m_bitRateSlider->isSliderDown())
        return;
    // setValue emits valueChanged before it returns, so the flag has to be up during the call and
    // down again right after it, or later user moves would no longer reach the edit.
    m_setting = true;
    m_bitRateSlider->setValue(mbps);
    m_setting = false;
    m_bitRateEdit->setText(QString::number(mbps));
}

int ZeRecordPanel::getBitRate() const
{
    // Reads the slider, not the edit: digits still being typed do not count until the edit is
    // finished.
    return m_bitRateSlider->value();
}

void ZeRecordPanel::setQuality(const int& quality)
{
    if (m_qualitySlider->isSliderDown())
        return;
    m_setting = true;
    m_qualitySlider->setValue(quality);
    m_setting = false;
    // Given 10, the slider stops at 25 and getQuality returns 25, while the edit reads 10. setText
    // does not emit editingFinished, so this text is not fed back to the slider.
    m_qualityEdit->setText(QString::number(quality));
}

int ZeRecordPanel::getQuality() const
{
    return m_qualitySlider->value();
}

void ZeRecordPanel::onBitRateSliderMoved(int val)
{
    m_bitRateEdit->setText(QString::number(val));
}

void ZeRecordPanel::onBitRateEditFinished()
{
    // The flag leaves the text as the user typed it; without it valueChanged would write the
    // number into the edit again.
    m_setting = true;
    m_bitRateSlider->setValue(m_bitRateEdit->text().toInt(nullptr, 10));
    m_setting = false;
}

void ZeRecordPanel::onQualitySliderMoved(int val)
{
    m_qualityEdit->setText(QString::number(val));
}

void ZeRecordPanel::onQualityEditFinished()
{
    m_setting = true;
    m_qualitySlider->setValue(m_qualityEdit->text().toInt(nullptr, 10));
    m_setting = false;
}
