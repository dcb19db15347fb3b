/*
 * Drives the library page with mouse clicks: a card opens its picture on a display page, a save
 * goes through the question box, and the back button returns to the cards. Each case starts from
 * two pictures with set ages, a.jpg 300 and b.jpg 200 seconds old, so a.jpg is card 1. What is
 * listed after going back depends on whether the number of files changed.
 */
#include "browsetest.h"

// A library picture reopened on the display page, saved over itself or under
// a new name, and what "BACK" lists afterwards.
class TestLibraryEdit : public QObject
{
    Q_OBJECT
    QString m_lib;

private slots:
    void initTestCase()
    {
        g_windowRatio = 1.0f;
        ZeFont::instance().init();
        ZeMapLoader::instance().loadXML(ZE_SOURCE_DIR "/i18n/en.xml", false);
        m_lib = ZeBrowseRules::libraryFolder();
    }
    void init() { QDir(m_lib).removeRecursively(); }
    void cleanupTestCase() { QDir(m_lib).removeRecursively(); }

    void aClickReopensThePictureUntilBack()
    {
        picture(m_lib + "/a.jpg", Qt::red, 300);
        picture(m_lib + "/b.jpg", Qt::green, 200);
        ZeLibraryWidget page;
        page.resize(1920, 1000);
        page.show();
        QTest::mouseClick(card(page, 1)->m_thumbImage, Qt::LeftButton);
        ZeDisplayWidget* shown = page.displayWidget();
        QVERIFY(shown);
        QCOMPARE(page.stackedWidget()->currentWidget(), shown);
        QCOMPARE(shown->filePath(), m_lib + "/a.jpg");
        QVERIFY(!page.rightButton()->isHidden());
        QVERIFY(shown->m_saveBtn->isHidden());

        // A QPointer turns null when its object is destroyed, which shows that the display page is
        // gone by the time the click returns.
        QPointer<ZeDisplayWidget> gone = shown;
        QTest::mouseClick(page.rightButton(), Qt::LeftButton);
        QVERIFY(!gone);
        QVERIFY(!page.displayWidget());
        QCOMPARE(page.stackedWidget()->currentWidget(), page.thumbWidget());
        QVERIFY(page.rightButton()->isHidden());
    }

    void savingFromTheLibrary_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("saveAs");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("over itself") << int(MSG_YES) << "" << QStringList({"b", "a"});
        // Leaf.JPG is a third file, so the list is rebuilt and the new picture comes first; a.jpg
        // keeps its old time and stays last.
        QTest::newRow("under a new name") << int(MSG_NO) << "Leaf" << QStringList({"Leaf", "b", "a"});
    }
    void savingFromTheLibrary()
    {
        QFETCH(int, answer);
        QFETCH(QString, saveAs);
        QFETCH(QStringList, listed);
        picture(m_lib + "/a.jpg", Qt::red, 300);
        picture(m_lib + "/b.jpg", Qt::green, 200);
        ZeLibraryWidget page;
        page.resize(1920, 1000);
        page.show();
        QTest::mouseClick(card(page, 1)->m_thumbImage, Qt::LeftButton);
        QVERIFY(page.displayWidget());
        {
            // Lives just for the save: it answers the question and, after MSG_NO, types the new
            // name into the file dialog.
            BoxWatcher boxes;
            boxes.answer = answer;
            boxes.saveAs = saveAs;
            page.displayWidget()->m_saveBtn->click();
            QCOMPARE(boxes.texts, QStringList{ZeMapLoader::instance().value("id_save_inf")});
        }
        if (!saveAs.isEmpty())
            QVERIFY2(QFile::exists(m_lib + "/" + saveAs + ".JPG"), qPrintable(onDisk(m_lib).join(' ')));
        const QDateTime written = QFileInfo(m_lib + "/a.jpg").lastModified();
        page.onRightBtnClicked();
        // Saved over itself: same count, so the old order and cards stay.
        QCOMPARE(names(page.files()), listed);
        QCOMPARE(caption(page, 0), listed.first());
        // a.jpg began 300 seconds old, so a time within the last minute proves that it was written
        // again.
        if (saveAs.isEmpty())
            QVERIFY(written.secsTo(QDateTime::currentDateTime()) < 60);
    }
};

QTEST_MAIN(TestLibraryEdit)
#include "tst_libraryedit.moc"
