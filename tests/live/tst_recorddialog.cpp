/*
 * Drives the record dialog through its panel's widgets and compares what they show, what
 * getVideoParam() returns and what the settings store holds. init() fills the panel from the last
 * accepted choices, at first those in the store or the defaults; getVideoParam() reads the panel
 * and accepts its state; destroying the dialog writes the accepted state out. Each test starts
 * from an empty store. Calls that open a modal window block until it closes, so the answer is
 * scheduled with a timer first.
 */
#include "zebutton.h"
#include "zedialog.h"
#include "zefont.h"
#include "zemaploader.h"
#include "zerecorddialog.h"
#include "zerecordpanel.h"

#include "livetest.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSlider>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <memory>

// The record dialog: what it proposes, how stored choices come back, and
// when they reach the settings.
namespace {
// The default folder, put together apart from the dialog's own code, so that the tests of the
// defaults, the automatic button and the browse start have something independent to compare with.
QString pictureFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) +
           "/Orvana Glimmer Education Series";
}
}

class TestRecordDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZeFont::instance().init();
        ZeMapLoader::instance().initFrom(ZE_SOURCE_DIR, "en");
    }

    void init()
    {
        std::unique_ptr<QSettings> s(openStore());
        s->clear();
    }

    void defaults()
    {
        QDir(pictureFolder()).removeRecursively();
        ZeRecordDialog dlg;
        // The folder was just deleted and init() has not run yet, so it is the constructor that
        // creates it.
        QVERIFY(QDir(pictureFolder()).exists());
        dlg.init();
        ZeRecordPanel* p = dlg.m_recordPanel;
        QVERIFY(p->m_mp4Radio->isChecked());
        QCOMPARE(p->getDirName(), pictureFolder());
        QVERIFY(QRegularExpression("^\\d{14}$").match(p->getFileName()).hasMatch());
        QCOMPARE(p->m_qualitySlider->value(), 80);
        QCOMPARE(p->m_qualityEdit->text(), QString("80"));
        QCOMPARE(p->m_bitRateSlider->value(), 10);
        // With mp4 checked only the quality slider shows. The bit rate keeps its value of 10 while
        // hidden and is still returned, as 10 * 1000000.
        QVERIFY(p->m_bitRateSlider->isHidden());
        QVERIFY(!p->m_qualitySlider->isHidden());

        const VideoParam v = dlg.getVideoParam();
        QCOMPARE(v.format, 0);
        QCOMPARE(v.dir, pictureFolder());
        QCOMPARE(v.fileName, p->getFileName());
        QCOMPARE(v.bitRate, 10000000);
        QCOMPARE(v.quality, 80);
        QCOMPARE(dlg.navBar()->titleLabel()->text(), QString("Record options"));
        QCOMPARE(dlg.m_startBtn->m_textLabel->text(), QString("Start"));
    }

    // Shown and returned values have separate columns because they can differ. A stored quality of
    // 10 stays 10 in the edit, while the slider stops at its minimum of 25 and 25 is returned; 150
    // stops at 100.
    void storedChoices_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");   // the edit's text, or the checked radio
        QTest::addColumn<int>("slider");     // -1: not a slider
        QTest::addColumn<int>("returned");

        QTest::newRow("bit rate in whole Mbit/s") << "VideoParamBitRate" << QVariant(2500000) << "2" << 2 << 2000000;
        QTest::newRow("quality under the range shown as stored")
            << "VideoParamQuality" << QVariant(10) << "10" << 25 << 25;
        QTest::newRow("quality over the range") << "VideoParamQuality" << QVariant(150) << "150" << 100 << 100;
        QTest::newRow("wmv") << "VideoParamFormat" << QVariant(1) << "wmv" << -1 << 1;
        QTest::newRow("avi") << "VideoParamFormat" << QVariant(2) << "avi" << -1 << 2;
        QTest::newRow("unknown format: nothing checked, avi returned")
            << "VideoParamFormat" << QVariant(5) << "" << -1 << 2;
    }

    void storedChoices()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        QFETCH(int, slider);
        QFETCH(int, returned);
        {
            std::unique_ptr<QSettings> s(openStore());
            s->setValue(key, stored);
        }
        ZeRecordDialog dlg;
        dlg.init();
        ZeRecordPanel* p = dlg.m_recordPanel;
        const VideoParam v = dlg.getVideoParam();
        if (key == "VideoParamBitRate") {
            QCOMPARE(p->m_bitRateEdit->text(), shown);
            QCOMPARE(p->m_bitRateSlider->value(), slider);
            QCOMPARE(v.bitRate, returned);
        } else if (key == "VideoParamQuality") {
            QCOMPARE(p->m_qualityEdit->text(), shown);
            QCOMPARE(p->m_qualitySlider->value(), slider);
            QCOMPARE(v.quality, returned);
        } else {
            QString checked;
            // The text stays empty when no button is on, which is what the row with format 5
            // expects.
            for (QRadioButton* r : {p->m_mp4Radio, p->m_wmvRadio, p->m_aviRadio})
                if (r->isChecked())
                    checked = r->text();
            QCOMPARE(checked, shown);
            QCOMPARE(v.format, returned);
        }
    }

    void storedFolderAndFreshName()
    {
        {
            std::unique_ptr<QSettings> s(openStore());
            s->setValue("VideoParamDir", "/tmp/somewhere/else");
        }
        ZeRecordDialog dlg;
        dlg.init();
        QCOMPARE(dlg.m_recordPanel->getDirName(), QString("/tmp/somewhere/else"));
        // The name is set by hand first, so that 14 digits afterwards prove the button replaced
        // it.
        dlg.m_recordPanel->setFileName("mine");
        press(dlg.m_recordPanel->m_dirAutoBtn);
        QCOMPARE(dlg.m_recordPanel->getDirName(), pictureFolder());
        press(dlg.m_recordPanel->m_fileAutoBtn);
        QVERIFY(QRegularExpression("^\\d{14}$").match(dlg.m_recordPanel->getFileName()).hasMatch());
    }

    // Settings are written when the dialog goes, and only the accepted
    // choice counts: init after a cancelled edit shows the last accepted one.
    void settingsAtDestruction()
    {
        // Held by pointer, so that the test can destroy the dialog at a chosen moment and look at
        // the store before and after.
        auto dlg = std::make_unique<ZeRecordDialog>();
        dlg->init();
        ZeRecordPanel* p = dlg->m_recordPanel;
        p->m_aviRadio->setChecked(true);
        p->setDirName("/tmp/videos");
        p->setQuality(60);
        // The result is not needed: the call itself accepts avi, /tmp/videos and 60. The wmv
        // choice made after it is dropped by the next init().
        dlg->getVideoParam();
        p->m_wmvRadio->setChecked(true); // edited but never accepted
        {
            std::unique_ptr<QSettings> s(openStore());
            QVERIFY(!s->contains("VideoParamFormat"));
            QVERIFY(!s->contains("VideoParamQuality"));
        }
        dlg->init();
        QVERIFY(p->m_aviRadio->isChecked());
        QCOMPARE(p->getDirName(), QString("/tmp/videos"));
        dlg.reset();
        std::unique_ptr<QSettings> s(openStore());
        QCOMPARE(s->value("VideoParamFormat").toInt(), 2);
        QCOMPARE(s->value("VideoParamDir").toString(), QString("/tmp/videos"));
        QCOMPARE(s->value("VideoParamQuality").toInt(), 60);
        // The bit rate was never touched, yet it is written with its default. The file name is the
        // one choice left out of the store.
        QCOMPARE(s->value("VideoParamBitRate").toInt(), 10000000);
        QVERIFY(!s->contains("VideoParamFileName"));
    }

    void browseStartsInPictureFolder()
    {
        ZeRecordDialog dlg;
        dlg.init();
        dlg.m_recordPanel->setDirName("/tmp/entered");
        QString startDir;
        bool seen = false;
        // Runs inside the file dialog's event loop, since press() does not return until that
        // dialog closes. The timer fires once: if no file dialog is up after 200 ms, seen stays
        // false.
        QTimer::singleShot(200, [&] {
            auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (fd) {
                seen = true;
                startDir = fd->directory().absolutePath();
                fd->reject();
            }
        });
        press(dlg.m_recordPanel->m_dirBrowseBtn);
        QVERIFY(seen);
        QCOMPARE(startDir, QDir(pictureFolder()).absolutePath());
        QCOMPARE(dlg.m_recordPanel->getDirName(), QString("/tmp/entered"));
    }

    void startAccepts_data()
    {
        QTest::addColumn<bool>("start");
        QTest::newRow("start") << true;
        QTest::newRow("close") << false;
    }

    void startAccepts()
    {
        QFETCH(bool, start);
        ZeRecordDialog dlg;
        dlg.init();
        // Must be set up before exec(), which returns only when the dialog closes: with 1 after
        // Start, with 0 after the close button.
        QTimer::singleShot(100, [&] {
            if (start)
                press(dlg.m_startBtn);
            else
                dlg.navBar()->closeButton()->click();
        });
        QCOMPARE(dlg.exec(), start ? 1 : 0);
    }

    // Every way the user moves a slider shows in its edit: a drag, the
    // keyboard, a click on the groove.
    void editFollowsSlider()
    {
        ZeRecordDialog dlg;
        dlg.init();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QSlider* s = dlg.m_recordPanel->m_qualitySlider;
        QLineEdit* e = dlg.m_recordPanel->m_qualityEdit;
        QCOMPARE(s->value(), 80);

        // Groove, far left of the handle.
        QTest::mouseClick(s, Qt::LeftButton, Qt::NoModifier, QPoint(3, s->height() / 2));
        // Only a lower value is expected, because the widget style decides whether a groove click
        // moves by a page or jumps to the pointer.
        QVERIFY(s->value() < 80);
        QCOMPARE(e->text(), QString::number(s->value()));

        s->setFocus();
        QTest::keyClick(s, Qt::Key_End);
        QCOMPARE(s->value(), 100);
        QCOMPARE(e->text(), QString("100"));

        // Typed values move the slider.
        e->setText("40");
        // setText() does not emit editingFinished, which Enter or leaving the field would cause,
        // so the signal is emitted by hand. 40 lies within the slider's range of 25 to 100 and
        // passes unchanged.
        emit e->editingFinished();
        QCOMPARE(s->value(), 40);
        QCOMPARE(dlg.getVideoParam().quality, 40);
    }
};

QTEST_MAIN(TestRecordDialog)
#include "tst_recorddialog.moc"
