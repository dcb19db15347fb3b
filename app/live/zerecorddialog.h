#ifndef ZERECORDDIALOG_H
#define ZERECORDDIALOG_H

#include "zedialog.h"
#include "zevideoparam.h"

class ZeButton;
class ZeRecordPanel;

// Asks for the container, file name, folder and quality of a recording.
// The last accepted choice is kept while the dialog lives; format, folder,
// bit rate and quality reach the settings when it is deleted.
class ZeRecordDialog : public ZeDialog
{
    Q_OBJECT
public:
    explicit ZeRecordDialog(QWidget* parent = nullptr);
    ~ZeRecordDialog() override;

    // Shows the current choice with a fresh file name.
    void init();
    // Reads the panel into the current choice and returns it.
    VideoParam getVideoParam();

    // The user's pictures folder for this program, made when missing.
    static QString pictureFolder();

    ZeRecordPanel* m_recordPanel = nullptr;
    ZeButton* m_startBtn = nullptr;
    VideoParam m_defParam;
    VideoParam m_param;

private slots:
    void onFileAuto();
    void onDirBrowse();
    void onDirAuto();
};

#endif // ZERECORDDIALOG_H
