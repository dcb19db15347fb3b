/*
 * Tests the library page against real files, together with the rules for listing, naming and
 * renaming in ZeBrowseRules. The page cases write pictures with chosen ages into the library
 * folder, build a page on them, act on a card as a user would, and compare the disk with the
 * page's entries and captions. Entries and cards share one index, newest picture first, so the
 * ages decide which card a case touches. The pictures have to be there before the page that should
 * list them is built.
 */
#include "browsetest.h"

// The library page and the folder rules both pages share.
class TestBrowsePages : public QObject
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
        // init() removes this folder with its contents before each test, so its place is checked
        // first; a failure here keeps the tests from running.
        QVERIFY(m_lib.startsWith(QDir::homePath() + "/Pictures/"));
        QVERIFY(m_lib.endsWith("/Orvana Glimmer Education Series"));
    }
    // Removes the folder itself, not just the files, so that libraryPageListsNewestFirst() can see
    // the page make it.
    void init() { QDir(m_lib).removeRecursively(); }
    void cleanupTestCase() { QDir(m_lib).removeRecursively(); }

    void displayNames_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("sample");
        QTest::addColumn<QString>("name");
        // A sample name loses its first three characters and its underscores become spaces; with
        // three characters or fewer nothing is left.
        QTest::newRow("sample") << "01_Onion_Skin.jpg" << true << "Onion Skin";
        QTest::newRow("sample lower case") << "03_onion_cells.jpg" << true << "onion cells";
        QTest::newRow("sample too short") << "abc.jpg" << true << "";
        QTest::newRow("sample shorter") << "ab.jpg" << true << "";
        QTest::newRow("library") << "IMG_20210324101010.JPG" << false << "IMG_20210324101010";
        QTest::newRow("library, two dots") << "IMG_1.x.jpg" << false << "IMG_1";
    }
    void displayNames()
    {
        QFETCH(QString, file);
        QFETCH(bool, sample);
        QFETCH(QString, name);
        QCOMPARE(ZeBrowseRules::displayName(QFileInfo("/some/folder/" + file), sample), name);
    }

    void typedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("problem");
        QTest::newRow("plain") << "Leaf" << "";
        QTest::newRow("with a dot inside") << "Leaf.2" << "";
        QTest::newRow("spaces inside") << "Onion cells" << "";
        QTest::newRow("empty") << "" << "id_lib_name_empty";
        QTest::newRow("blank") << "   " << "id_lib_name_empty";
        QTest::newRow("dot") << "." << "id_lib_name_dot";
        QTest::newRow("dot dot") << ".." << "id_lib_name_dot";
        QTest::newRow("hidden") << ".Leaf" << "id_lib_name_dot";
        // The leading dot is reported ahead of the slash when a name has both.
        QTest::newRow("up a folder") << "../x" << "id_lib_name_dot";
        QTest::newRow("slash") << "a/b" << "id_lib_name_slash";
        QTest::newRow("backslash") << "a\\b" << "id_lib_name_slash";
    }
    void typedNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, problem);
        QCOMPARE(QString(ZeBrowseRules::nameProblem(name)), problem);
        if (!problem.isEmpty())
            QVERIFY(!ZeMapLoader::instance().value(problem.toLatin1().constData()).isEmpty());
    }

    void renamedPathKeepsTheExtension()
    {
        QCOMPARE(ZeBrowseRules::renamedPath("/p/IMG_20210324_101010.jpg", "IMG_20210324_101010", "Leaf"),
                 QString("/p/Leaf.jpg"));
        // The base name ends at the first dot, so .x.jpg counts as the extension and is kept.
        QCOMPARE(ZeBrowseRules::renamedPath("/p/IMG_1.x.jpg", "IMG_1", "Leaf"), QString("/p/Leaf.x.jpg"));
    }

    void listingOrderAndFilters()
    {
        QTemporaryDir dir;
        const QString d = dir.path();
        picture(d + "/b.jpg", Qt::red, 3600);
        picture(d + "/a.png", Qt::green, 60);
        picture(d + "/C.JPG", Qt::blue, 1800);
        // picture() writes JPEG data here and into d.gif alike; the suffix decides, and .tiff is
        // taken while .tif is not.
        picture(d + "/x.tiff", Qt::blue, 7200);
        picture(d + "/B.jpeg", Qt::blue, 3600);
        picture(d + "/d.gif", Qt::blue);
        picture(d + "/e.tif", Qt::blue);
        picture(d + "/.hidden.jpg", Qt::blue);
        QVERIFY(QFile::link(d + "/a.png", d + "/link.jpg"));
        QVERIFY(QDir(d).mkdir("folder.jpg"));

        // Newest first; b.jpg and B.jpeg share their time and go by name.
        QCOMPARE(fileNames(ZeBrowseRules::listFiles(d, false)),
                 QStringList({"a.png", "C.JPG", "B.jpeg", "b.jpg", "x.tiff"}));
        // Samples by name, capitals first.
        QCOMPARE(fileNames(ZeBrowseRules::listFiles(d, true)),
                 QStringList({"B.jpeg", "C.JPG", "a.png", "b.jpg", "x.tiff"}));
    }

    void libraryPageListsNewestFirst()
    {
        QVERIFY(!QDir(m_lib).exists());
        ZeLibraryWidget empty;
        QVERIFY(QDir(m_lib).exists());
        QCOMPARE(empty.files().size(), 0);
        QCOMPARE(empty.type(), WIDGET_LIBRARY);

        picture(m_lib + "/b.jpg", Qt::red, 3600);
        picture(m_lib + "/a.png", Qt::green, 60);
        // A page reads the folder when it is built, so the pictures above need a second one.
        ZeLibraryWidget page;
        QCOMPARE(names(page.files()), QStringList({"a", "b"}));
        QCOMPARE(caption(page, 0), QString("a"));
        QCOMPARE(caption(page, 1), QString("b"));
        QVERIFY(card(page, 0)->m_thumbLabel->m_editable);
        QVERIFY(card(page, 0)->m_thumbImage->deletable);
    }

    void renamingRenamesTheFile()
    {
        picture(m_lib + "/IMG_20210324_101010.jpg");
        ZeLibraryWidget page;
        typeName(page, 0, "Leaf");
        QCOMPARE(onDisk(m_lib), QStringList{"Leaf.jpg"});
        QCOMPARE(page.files().first().path, m_lib + "/Leaf.jpg");
        QCOMPARE(page.files().first().name, QString("Leaf"));
        QCOMPARE(caption(page, 0), QString("Leaf"));
    }

    void refusedRenames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString taken = ZeMapLoader::instance().value("id_lib_name_taken");
        const QString failed = ZeMapLoader::instance().value("id_lib_rename_failed");
        // 300 letters pass the rules for typed names but are over the 255-byte limit usual for a
        // file name, so the rename itself fails.
        const QString tooLong(300, 'x');
        QTest::newRow("empty") << "" << ZeMapLoader::instance().value("id_lib_name_empty");
        QTest::newRow("up a folder") << "../x" << ZeMapLoader::instance().value("id_lib_name_dot");
        QTest::newRow("hidden") << ".x" << ZeMapLoader::instance().value("id_lib_name_dot");
        QTest::newRow("into a folder") << "sub/x" << ZeMapLoader::instance().value("id_lib_name_slash");
        QTest::newRow("taken") << "older" << taken.arg("older");
        QTest::newRow("too long") << tooLong << failed.arg(tooLong);
    }
    void refusedRenames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        picture(m_lib + "/older.jpg", Qt::red, 3600);
        picture(m_lib + "/newer.jpg", Qt::green, 60);
        QVERIFY(QDir(m_lib).mkdir("sub"));
        const QStringList before = onDisk(m_lib);
        ZeLibraryWidget page;
        const QList<tagZE_FInfo> entries = page.files();
        // Has to exist before typeName(): the message box blocks that call until the watcher's
        // timer closes it. With no answer set it presses no button.
        BoxWatcher boxes;
        typeName(page, 0, typed);
        QCOMPARE(boxes.texts, QStringList{message});
        QCOMPARE(onDisk(m_lib), before);
        // onDisk() does not look into folders, so the one that "sub/x" aims at is checked by
        // itself.
        QVERIFY(QDir(m_lib + "/sub").isEmpty());
        QCOMPARE(page.files(), entries);
        QCOMPARE(caption(page, 0), QString("newer"));
    }

    void aFailedRenameNeverDeletesAnotherPicture()
    {
        picture(m_lib + "/a.jpg", Qt::red, 3600);
        picture(m_lib + "/b.jpg", Qt::green, 60);
        ZeLibraryWidget page;
        {
            BoxWatcher boxes;
            // Card 0 is b.jpg, and the name a is taken. If the entry took over the path a.jpg in
            // spite of the refusal, the delete below would remove the wrong file; b.jpg has to go
            // and a.jpg to stay.
            typeName(page, 0, "a");
            QCOMPARE(boxes.texts.size(), 1);
        }
        clickDelete(page, 0);
        QCOMPARE(onDisk(m_lib), QStringList{"a.jpg"});
        QCOMPARE(names(page.files()), QStringList{"a"});
    }

    void deletingOneOfNine()
    {
        // IMG_0 is 900 seconds old and IMG_8 is 100, so the list runs from IMG_8 down to IMG_0 and
        // card 3 is IMG_5.
        for (int i = 0; i < 9; ++i)
            picture(m_lib + QString("/IMG_%1.JPG").arg(i), Qt::blue, 100 * (9 - i));
        ZeLibraryWidget page;
        page.resize(1920, 1000);
        page.show();
        // Eight cards fill a page at this size, so the ninth needs a second page, which the
        // deletion takes away.
        QCOMPARE(page.thumbWidget()->pageCount(), 2);
        QSignalSpy removed(page.thumbWidget(), &ZeThumbWidget::thumbRemoved);
        clickDelete(page, 3);
        QCOMPARE(removed.count(), 1);
        QVERIFY(!QFile::exists(m_lib + "/IMG_5.JPG"));
        QCOMPARE(onDisk(m_lib).size(), 8);
        QCOMPARE(page.files().size(), 8);
        QVERIFY(!names(page.files()).contains("IMG_5"));
        QCOMPARE(page.thumbWidget()->pageCount(), 1);
        ZeLibraryWidget again;
        QCOMPARE(again.files().size(), 8);
    }

    void removalsOutOfRangeTouchNothing()
    {
        picture(m_lib + "/a.jpg");
        ZeLibraryWidget page;
        // The one entry has index 0, so 1 is just past the end and -1 before the start.
        page.onItemRemoved(1);
        page.onItemRemoved(-1);
        page.onItemRenamed(1, "x");
        QCOMPARE(onDisk(m_lib), QStringList{"a.jpg"});
        QCOMPARE(page.files().size(), 1);
    }

    void backRebuildsOnlyWhenTheCountChanged()
    {
        picture(m_lib + "/a.jpg", Qt::red, 300);
        picture(m_lib + "/b.jpg", Qt::green, 200);
        ZeLibraryWidget page;
        const QList<tagZE_FInfo> before = page.files();
        // The folder still holds two pictures, so the page keeps its old list, with the old name
        // for c.jpg.
        QVERIFY(QFile::rename(m_lib + "/a.jpg", m_lib + "/c.jpg"));
        page.onRightBtnClicked();
        QCOMPARE(page.files(), before);
        QCOMPARE(caption(page, 1), QString("a"));

        // The third picture makes the count differ from the list and forces a rebuild, which now
        // finds c.jpg as well; it kept its age in the rename and stays last.
        picture(m_lib + "/new.jpg");
        page.onRightBtnClicked();
        QCOMPARE(names(page.files()), QStringList({"new", "b", "c"}));
        QCOMPARE(caption(page, 0), QString("new"));
        QCOMPARE(page.thumbWidget()->itemCount(), 3);
        QVERIFY(page.rightButton()->isHidden());
    }

    void theLibraryFolderIsWhereTheDisplayPageSaves()
    {
        // With two different folders a picture saved on the display page would not show up in the
        // library.
        QCOMPARE(ZeBrowseRules::libraryFolder(), ZeDisplayWidget::pictureFolder());
    }
};

QTEST_MAIN(TestBrowsePages)
#include "tst_browsepages.moc"
