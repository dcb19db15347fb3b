/*
 * Sends real mouse clicks to the two buttons of a capture panel and counts the signals that come
 * out, while doSnap and doRecord move the panel between its states. Button colours are read from
 * rendered pixels, so the second test checks what a user sees as well as the enabled flag. Each
 * test builds its own panel, so no panel state passes between them.
 */
#include "zebutton.h"
#include "zecapturepanel.h"
#include "zefont.h"

#include <QSignalSpy>
#include <QtTest>

// The capture buttons react only while no snapshot is edited, and the record
// button shows whether a video is being recorded.
class TestCapturePanel : public QObject
{
    Q_OBJECT

    static void press(ZeButton* b)
    {
        QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
        QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    }

    static QColor face(ZeButton* b)
    {
        // Takes one pixel an eighth of the way across and a third of the way down the rendered
        // button, so the point follows the button's size.
        const QImage img = b->grab().toImage();
        return img.pixelColor(img.width() / 8, img.height() / 3);
    }

private slots:
    void initTestCase() { ZeFont::instance().init(); }

    void snapshotSilencesBothButtons()
    {
        ZeCapturePanel panel;
        panel.resize(280, 80);
        panel.show();
        QSignalSpy snap(&panel, &ZeCapturePanel::snapBtnCicked);
        QSignalSpy record(&panel, &ZeCapturePanel::recordBtnClicked);

        press(panel.m_snapBtn);
        press(panel.m_recordBtn);
        QCOMPARE(snap.count(), 1);
        QCOMPARE(record.count(), 1);

        // The counts must stay at 1 here. A click held back and delivered later would also be
        // caught, because the count after doSnap(false) would then be 3, not 2.
        panel.doSnap(true);
        press(panel.m_snapBtn);
        press(panel.m_recordBtn);
        QCOMPARE(snap.count(), 1);
        QCOMPARE(record.count(), 1);

        panel.doSnap(false);
        press(panel.m_snapBtn);
        press(panel.m_recordBtn);
        QCOMPARE(snap.count(), 2);
        QCOMPARE(record.count(), 2);
    }

    void recordingTurnsTheRecordButtonRed()
    {
        ZeCapturePanel panel;
        panel.resize(280, 80);
        panel.show();
        QVERIFY(panel.m_navBar->isHidden());
        QVERIFY(!panel.m_content->isHidden());
        const QColor idle = face(panel.m_recordBtn);
        // Comparing channels leaves the exact shade free; the colour's name is printed if the
        // check fails.
        QVERIFY2(idle.blue() > idle.red(), qPrintable(idle.name()));

        // Off without a recording before it is the idle look.
        panel.doRecord(false);
        QCOMPARE(face(panel.m_recordBtn), idle);
        QVERIFY(panel.m_snapBtn->isBtnEnabled());

        panel.doRecord(true);
        const QColor busy = face(panel.m_recordBtn);
        QVERIFY2(busy.red() > busy.blue(), qPrintable(busy.name()));
        QVERIFY(!panel.m_snapBtn->isBtnEnabled());
        // The record button also stops the recording.
        QSignalSpy record(&panel, &ZeCapturePanel::recordBtnClicked);
        QSignalSpy snap(&panel, &ZeCapturePanel::snapBtnCicked);
        press(panel.m_recordBtn);
        press(panel.m_snapBtn);
        QCOMPARE(record.count(), 1);
        QCOMPARE(snap.count(), 0);

        panel.doRecord(false);
        QCOMPARE(face(panel.m_recordBtn), idle);
        QVERIFY(panel.m_snapBtn->isBtnEnabled());
    }
};

QTEST_MAIN(TestCapturePanel)
#include "tst_capturepanel.moc"
