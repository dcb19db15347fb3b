/*
 * Builds the compare picker over real files and reads back its lists, tables and layout. A picker
 * scans its folders while it is constructed, so a case first writes its pictures and sets their
 * times, then creates a ZeCompareWidget or a ZeMeasurePanel. The cases share two folder paths,
 * fixed once in initTestCase and emptied by init before each case, so no files carry over.
 * Selection is tested by clicking items fetched from the tables and recording what imageCompared
 * delivers.
 */
#include "zefont.h"
#include "zeglobal.h"
#include "zemaploader.h"
#include "zemeasurepanel.h"
#include "zemeasurepickers.h"
#include "zethumbimage.h"
#include "zethumbmanager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

// The compare picker over a sample folder beside this test and a library in
// a temporary home: which files it lists, in which order, under which names,
// and how a choice in one table clears the other.
class TestComparePicker : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    QString m_samples;
    QString m_library;

    static void picture(const QString& path, const QColor& color, int w = 64, int h = 48)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(color);
        QVERIFY(img.save(path));
    }

    // Qt writes no GIF; the picker only looks at the name.
    static void gif(const QString& path)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The length is passed because the data holds zero bytes, where a plain C string would
        // end: 6 letters, 7 bytes and the semicolon make 14.
        f.write(QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14));
    }

    static void touch(const QString& path, int minutesAgo)
    {
        QFile f(path);
        // ReadWrite keeps the content, where WriteOnly alone would truncate the picture. The file
        // has to be open for setFileTime to work.
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo),
                              QFileDevice::FileModificationTime));
    }

    static QStringList names(const QList<tagZE_FInfo>& list)
    {
        QStringList out;
        for (const tagZE_FInfo& f : list)
            out << f.name;
        return out;
    }

    // Gives null both for a table that was not built and for an index without an item, so a case
    // can use it to find where a table ends.
    static ZeThumbImage* item(ZeTable* table, int i)
    {
        return table ? qobject_cast<ZeThumbImage*>(table->widgetAt(i)) : nullptr;
    }

    // Writes the layout down in its own order, with anything that is not a label as "<table>".
    // Comparing the whole list therefore checks where a table was inserted and that nothing else
    // was added.
    static QStringList labelTexts(ZeCompareWidget& w)
    {
        QStringList texts;
        QLayout* layout = w.m_content->layout();
        for (int i = 0; i < layout->count(); ++i) {
            if (auto* label = qobject_cast<QLabel*>(layout->itemAt(i)->widget()))
                texts << label->text();
            else
                texts << "<table>";
        }
        return texts;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qRegisterMetaType<ZE_FInfo>("ZE_FInfo");
        // HOME is replaced before the library folder is first asked for, so it resolves inside the
        // temporary directory and not among the user's own pictures. If the comparisons below
        // fail, Qt Test runs none of the cases.
        qputenv("HOME", m_home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + "/.config").toLocal8Bit());
        g_windowRatio = 1.0f;
        ZeMapLoader::instance().initFrom(ZE_SOURCE_DIR, "en");
        ZeFont::instance().init();
        m_samples = QCoreApplication::applicationDirPath() + "/sample";
        m_library = m_home.path() + "/Pictures/Orvana Glimmer Education Series";
        QCOMPARE(ZeCompareWidget::libraryFolder(), m_library);
        QCOMPARE(ZeCompareWidget::sampleFolder(), m_samples);
    }
    void init()
    {
        QDir(m_samples).removeRecursively();
        QDir(m_library).removeRecursively();
    }
    // The samples lie beside the executable, so the temporary home does not take them along when
    // it is deleted.
    void cleanupTestCase() { QDir(m_samples).removeRecursively(); }

    void missingFoldersLeaveTheLabelsAlone()
    {
        ZeCompareWidget w;
        QVERIFY(!w.sampleTable && !w.libraryTable);
        QCOMPARE(labelTexts(w), (QStringList{"Samples", "Library"}));
    }

    void emptyFoldersLeaveTheLabelsAlone()
    {
        QVERIFY(QDir().mkpath(m_samples));
        QVERIFY(QDir().mkpath(m_library));
        // A folder with a picture's suffix and a GIF must both be passed over, which leaves the
        // library list as empty as the samples.
        QVERIFY(QDir().mkpath(m_library + "/folder.jpg"));
        gif(m_library + "/moving.gif");
        ZeCompareWidget w;
        QVERIFY(w.sampleList.isEmpty() && w.libraryList.isEmpty());
        QCOMPARE(labelTexts(w), (QStringList{"Samples", "Library"}));
    }

    void libraryListsPicturesNewestFirst()
    {
        QVERIFY(QDir().mkpath(m_library));
        picture(m_library + "/old.png", Qt::red);
        picture(m_library + "/X.JPG", Qt::green);
        picture(m_library + "/mid.tiff", Qt::blue);
        gif(m_library + "/anim.gif");
        picture(m_library + "/shot.bmp", Qt::white);
        QFile note(m_library + "/notes.txt");
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.close();
        // The link has an accepted suffix and a valid target, so its absence from the list shows
        // that links themselves are skipped.
        QVERIFY(QFile::link(m_library + "/old.png", m_library + "/link.jpg"));
        // The ages follow neither the names nor the order of writing: 10, 100, 200 and 300 minutes
        // give X, mid, shot, old.
        touch(m_library + "/old.png", 300);
        touch(m_library + "/X.JPG", 10);
        touch(m_library + "/mid.tiff", 100);
        touch(m_library + "/shot.bmp", 200);

        ZeCompareWidget w;
        QCOMPARE(names(w.libraryList), (QStringList{"X", "mid", "shot", "old"}));
        QCOMPARE(w.libraryList.at(0).path, m_library + "/X.JPG");
        QVERIFY(w.libraryTable);
        QCOMPARE(labelTexts(w), (QStringList{"Samples", "Library", "<table>"}));
        QVERIFY(item(w.libraryTable, 3));
        QVERIFY(!item(w.libraryTable, 4));
        QCOMPARE(item(w.libraryTable, 2)->index, 2);
        QVERIFY(!item(w.libraryTable, 0)->image().isNull());
    }

    void samplesByNameWithTheirShownNames()
    {
        QVERIFY(QDir().mkpath(m_samples));
        picture(m_samples + "/03_onion_cells.jpg", Qt::red);
        picture(m_samples + "/01_Leaf.png", Qt::green);
        picture(m_samples + "/ab.jpg", Qt::blue);
        ZeCompareWidget w;
        // Sorted by file name, but shown without the number prefix and with spaces for
        // underscores: 03_onion_cells becomes "onion cells". A name as short as "ab" leaves
        // nothing to show, yet the file stays listed.
        QCOMPARE(names(w.sampleList), (QStringList{"Leaf", "onion cells", ""}));
        QCOMPARE(w.sampleList.at(1).path, m_samples + "/03_onion_cells.jpg");
        QCOMPARE(labelTexts(w), (QStringList{"Samples", "<table>", "Library"}));
        QCOMPARE(w.sampleTable->height(), ZeScaled(260));
    }

    // A library picture with an embedded thumbnail shows the thumbnail; one
    // that does not decode gives an empty item, and nothing else breaks.
    void itemsUseThumbnailsAndSurviveBadFiles()
    {
        QVERIFY(QDir().mkpath(m_library));
        picture(m_library + "/big.jpg", Qt::darkGreen, 640, 480);
        QVERIFY(ZeThumbManager::instance().setThumbnail(m_library + "/big.jpg"));
        QFile bad(m_library + "/broken.jpg");
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a picture at all");
        bad.close();
        // Times are set last, since embedding the thumbnail and writing the broken file would
        // renew them; 5 against 50 minutes puts big at index 0.
        touch(m_library + "/big.jpg", 5);
        touch(m_library + "/broken.jpg", 50);

        ZeCompareWidget w;
        w.show();
        QCOMPARE(names(w.libraryList), (QStringList{"big", "broken"}));
        QCOMPARE(item(w.libraryTable, 0)->image().width(), ZeThumbManager::ThumbWidth);
        QVERIFY(item(w.libraryTable, 1)->image().isNull());
        QSignalSpy spy(&w, &ZeCompareWidget::imageCompared);
        QTest::mouseClick(item(w.libraryTable, 1), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
    }

    void oneSelectionAcrossBothTables()
    {
        QVERIFY(QDir().mkpath(m_samples));
        QVERIFY(QDir().mkpath(m_library));
        picture(m_samples + "/01_onion.jpg", Qt::red);
        picture(m_samples + "/02_cheek_cells.jpg", Qt::green);
        picture(m_library + "/mine.png", Qt::blue);

        ZeMeasurePanel panel;
        panel.show();
        panel.setCurFlexPanel(FLEX_COMPARE);
        ZeCompareWidget* w = panel.compareWidget();
        QList<tagZE_FInfo> got;
        connect(&panel, &ZeMeasurePanel::imageCompared,
                [&](const tagZE_FInfo& info) { got << info; });

        ZeThumbImage* sample = item(w->sampleTable, 1);
        ZeThumbImage* mine = item(w->libraryTable, 0);
        QTest::mouseClick(sample, Qt::LeftButton);
        QVERIFY(sample->selected);
        QTest::mouseClick(mine, Qt::LeftButton);
        QVERIFY(!sample->selected);
        QVERIFY(mine->selected);
        QCOMPARE(w->curItem, mine);
        // Clicking the item that is already current reports it again, so three clicks give three
        // entries and the last two are equal.
        QTest::mouseClick(mine, Qt::LeftButton);
        QCOMPARE(got.size(), 3);
        QCOMPARE(got.at(0).path, m_samples + "/02_cheek_cells.jpg");
        QCOMPARE(got.at(0).name, QString("cheek cells"));
        QCOMPARE(got.at(1), got.at(2));
        QCOMPARE(got.at(1).path, m_library + "/mine.png");
        QCOMPARE(got.at(1).name, QString("mine"));

        // Null is a valid argument and means no choice: both marks go, and curItem with them.
        w->setCurItem(nullptr);
        QVERIFY(!mine->selected && !sample->selected && !w->curItem);
    }

    // The lists are read when the picker is built, not when it is shown again.
    void listsAreReadOnce()
    {
        QVERIFY(QDir().mkpath(m_library));
        picture(m_library + "/first.png", Qt::red);
        ZeMeasurePanel panel;
        panel.setCurFlexPanel(FLEX_COMPARE);
        picture(m_library + "/later.png", Qt::green);
        panel.setCurFlexPanel(FLEX_NONE);
        panel.setCurFlexPanel(FLEX_COMPARE);
        QCOMPARE(names(panel.compareWidget()->libraryList), QStringList{"first"});
    }
};

QTEST_MAIN(TestComparePicker)
#include "tst_comparepicker.moc"
