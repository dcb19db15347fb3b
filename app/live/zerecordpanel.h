#ifndef ZERECORDPANEL_H
#define ZERECORDPANEL_H

#include "zepanel.h"
#include "zevideoparam.h"

class QIntValidator;

// The content of the record dialog: format, file name, folder and quality
// in numbered sections (a bit-rate section exists but stays hidden).
class ZeRecordPanel : public ZePanel
{
    Q_OBJECT
public:
    explicit ZeRecordPanel(QWidget* parent = nullptr);

    void enablePanel(const bool& enable) override;
    void initParams(const CamParams& params) override;
    void initConent() override;

    // Checks mp4, wmv or avi; another value changes nothing.
    void setFormat(const eVideoFormat& format);
    // 0 for mp4, 1 for wmv, 2 otherwise (also when none is checked).
    int getFormat() const;
    void setFileName(const QString& name);
    QString getFileName() const;
    void setDirName(const QString& dir);
    QString getDirName() const;
    // Mbit/s. Both setters do nothing while the user holds the slider; the
    // slider is clamped to its range, the edit shows the value as given.
    void setBitRate(const int& mbps);
    int getBitRate() const;
    void setQuality(const int& quality);
    int getQuality() const;

    QRadioButton* m_mp4Radio = nullptr;
    QRadioButton* m_wmvRadio = nullptr;
    QRadioButton* m_aviRadio = nullptr;
    QLineEdit* m_fileEdit = nullptr;
    ZeButton* m_fileAutoBtn = nullptr;
    QLineEdit* m_dirEdit = nullptr;
    ZeButton* m_dirBrowseBtn = nullptr;
    ZeButton* m_dirAutoBtn = nullptr;
    QLabel* m_bitRateLabel = nullptr;
    QSlider* m_bitRateSlider = nullptr;
    QLineEdit* m_bitRateEdit = nullptr;
    QSlider* m_qualitySlider = nullptr;
    QLineEdit* m_qualityEdit = nullptr;

signals:
    void fileAutoBtnClicked();
    void dirBrowseBtnClicked();
    void dirAutoBtnClicked();

private slots:
    void onBitRateSliderMoved(int val);
    void onBitRateEditFinished();
    void onQualitySliderMoved(int val);
    void onQualityEditFinished();

private:
    QIntValidator* m_bitRateValidator = nullptr;
    QIntValidator* m_qualityValidator = nullptr;
    // Set while a setter moves a slider, whose edit then shows the given value.
    bool m_setting = false;
};

#endif // ZERECORDPANEL_H
