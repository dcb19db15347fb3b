#include "browsetest.h"

// The sample page and its viewer, on a "sample" folder next to the test
// program, and the pictures the build puts next to the real one.
class TestSamplePages : public QObject
{
    Q_OBJECT
    QString m_samples;

private slots:
    void initTestCase()
    {
        g_windowRatio = 1.0f;
        ZeFont::instance().init();
        ZeMapLoader::instance().loadXML(ZE_SOURCE_DIR "/i18n/en.xml", false);
        m_samples = QCoreApplication::applicationDirPath() + "/sample";
        QCOMPARE(ZeBrowseRules::sampleFolder(), m_samples);
    }
    void init() { QDir(m_samples).removeRecursively(); }
    void cleanupTestCase() { QDir(m_samples).removeRecursively(); }

    void samplePageAndViewer()
    {
        QVERIFY(QDir().mkpath(m_samples));
        picture(m_samples + "/02_Blood_Smear.jpg", Qt::red);
        picture(m_samples + "/01_Onion_Skin.jpg", Qt::yellow);
        picture(m_samples + "/03_Pond_Water.png", Qt::green);
        ZeSampleWidget page;
        page.resize(1920, 1000);
        page.show();
        QCOMPARE(page.type(), WIDGET_SAMPLE);
        QCOMPARE(names(page.files()), QStringList({"Onion Skin", "Blood Smear", "Pond Water"}));
        QVERIFY(!card(page, 0)->m_thumbLabel->m_editable);
        QVERIFY(!card(page, 0)->m_thumbImage->deletable);
        QVERIFY(page.rightButton()->isHidden());

        QTest::mouseClick(card(page, 0)->m_thumbImage, Qt::LeftButton);
        ZeSampleDisplayWidget* viewer = page.displayWidget();
        QVERIFY(viewer);
        QCOMPARE(page.stackedWidget()->currentWidget(), viewer);
        QVERIFY(!page.rightButton()->isHidden());
        QCOMPARE(viewer->m_nameLabel->text(), QString("Onion Skin"));
        QCOMPARE(viewer->m_imageView->image().pixelColor(5, 5).red() > 200, true);
        QVERIFY(!viewer->m_prevBtn->isEnabled());
        QVERIFY(viewer->m_nextBtn->isEnabled());

        QTest::mouseClick(viewer->m_nextBtn, Qt::LeftButton);
        QCOMPARE(page.curIndex(), 1);
        QCOMPARE(viewer->m_nameLabel->text(), QString("Blood Smear"));
        QVERIFY(viewer->m_prevBtn->isEnabled());
        QVERIFY(viewer->m_nextBtn->isEnabled());
        QTest::mouseClick(viewer->m_nextBtn, Qt::LeftButton);
        QCOMPARE(viewer->m_nameLabel->text(), QString("Pond Water"));
        QVERIFY(!viewer->m_nextBtn->isEnabled());
        QTest::mouseClick(viewer->m_prevBtn, Qt::LeftButton);
        QCOMPARE(viewer->m_nameLabel->text(), QString("Blood Smear"));

        // "BACK": the same browser page, the folder not read again.
        picture(m_samples + "/04_Cheek_Cells.jpg");
        page.onRightBtnClicked();
        QVERIFY(!page.displayWidget());
        QCOMPARE(page.stackedWidget()->currentWidget(), page.thumbWidget());
        QVERIFY(page.rightButton()->isHidden());
        QCOMPARE(page.files().size(), 3);
        QCOMPARE(page.thumbWidget()->pageIndex(), 0);
    }

    void backFromTheViewerKeepsTheBrowserPage()
    {
        for (int i = 1; i <= 10; ++i)
            picture(m_samples + QString("/%1_Sample.jpg").arg(i, 2, 10, QChar('0')));
        ZeSampleWidget page;
        page.resize(1920, 1000);
        page.show();
        QCOMPARE(page.thumbWidget()->pageCount(), 2);
        page.thumbWidget()->setPageIndex(1);
        QTest::mouseClick(card(page, 9)->m_thumbImage, Qt::LeftButton);
        QVERIFY(page.displayWidget());
        QVERIFY(page.displayWidget()->m_prevBtn->isEnabled());
        QVERIFY(!page.displayWidget()->m_nextBtn->isEnabled());
        QTest::mouseClick(page.rightButton(), Qt::LeftButton);
        QCOMPARE(page.stackedWidget()->currentWidget(), page.thumbWidget());
        QCOMPARE(page.thumbWidget()->pageIndex(), 1);
    }

    void noSampleFolderListsNothing()
    {
        ZeSampleWidget page;
        QVERIFY(!QDir(m_samples).exists());
        QCOMPARE(page.files().size(), 0);
    }

    // The pictures the build makes for the sample folder.
    void shippedSamplesListInFileOrder()
    {
        const QList<tagZE_FInfo> files = ZeBrowseRules::listFiles(ZE_OUT_DIR "/sample", true);
        QVERIFY(files.size() >= 9);
        QCOMPARE(files.first().name, QString("Onion Epidermis"));
        for (const auto& f : files) {
            QVERIFY2(!f.name.contains('_') && !f.name.isEmpty(), qPrintable(f.path));
        }
        QStringList sorted = fileNames(files);
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(fileNames(files), sorted);
    }
};

QTEST_MAIN(TestSamplePages)
#include "tst_samplepages.moc"
