// The help document that the build makes: every chapter and every tool-bar
// caption is in its text, its pictures are in the file; and the typesetter
// refuses chapters whose pictures are missing or blank.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

const QString kPdf = QStringLiteral(ZE_OUT_DIR "/help/help.pdf");
const QString kChapters = QStringLiteral(ZE_SOURCE_DIR "/docs/help");

// A code of -1 stands for a program that did not start, crashed or ran past the time limit, so a
// check for 0 covers those too.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

Run run(const QString& program, const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // A leak report from an address-sanitizer build would change the exit code that the tests
    // compare.
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    p.setProcessEnvironment(env);
    p.start(program, args);
    Run r;
    // False on a failed start as well as on a timeout; the result then keeps its -1 and empty
    // texts.
    if (!p.waitForFinished(60000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The text of a PDF with every run of white space made one space.
QString pdfText(const QString& pdf)
{
    // The dash sends the text to standard output. Titles and captions that the layout breaks over
    // two lines still match, since simplified() joins them.
    const Run r = run("pdftotext", {pdf, "-"});
    if (r.code != 0)
        return QString();
    return r.out.simplified();
}

QStringList chapterFiles()
{
    // Two digits and a dash lead the name, so sorting by name gives the chapter order.
    return QDir(kChapters).entryList({"[0-9][0-9]-*.md"}, QDir::Files, QDir::Name);
}

QString readText(const QString& path)
{
    // An unreadable file gives an empty text, and through chapterTitle() an empty title, which
    // chapterTitleInText() rejects.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString chapterTitle(const QString& file)
{
    const QString first = readText(kChapters + "/" + file).section('\n', 0, 0);
    return first.startsWith("# ") ? first.mid(2).trimmed() : QString();
}

// The English captions of the tool bar: every id_mb_* text of en.xml.
QMap<QString, QString> toolCaptions()
{
    // An unreadable or broken en.xml gives an empty or short map; toolCaptionInToolChapter_data()
    // catches that by asking for at least 14 captions.
    QMap<QString, QString> out;
    QFile f(ZE_SOURCE_DIR "/i18n/en.xml");
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&f);
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (xml.isStartElement() && xml.name() == QLatin1String("str")) {
            const QString id = xml.attributes().value("id").toString();
            if (id.startsWith("id_mb_"))
                out.insert(id, xml.attributes().value("val").toString());
        }
        if (xml.hasError())
            break;
        if (!xml.isStartElement())
            xml.readNext();
    }
    return out;
}

// A picture with plenty going on, as a screenshot has.
QImage busyPicture(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    // A fixed seed draws the same picture on each run, so a refusal cannot come and go by chance.
    QRandomGenerator rng(7);
    img.fill(Qt::white);
    QPainter p(&img);
    for (int i = 0; i < 40; ++i) {
        p.setBrush(QColor::fromHsv(rng.bounded(360), 200, 100 + rng.bounded(150)));
        p.drawEllipse(QPoint(rng.bounded(w), rng.bounded(h)), 10 + rng.bounded(60), 10 + rng.bounded(40));
    }
    return img;
}

void writeFile(const QString& path, const QString& text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

} // namespace

class TestHelpDoc : public QObject
{
    Q_OBJECT
private slots:
    // If this fails, QTest runs none of the test functions, so they may take the PDF and the
    // chapters as present.
    void initTestCase()
    {
        QVERIFY2(QFile::exists(kPdf), qPrintable(kPdf));
        QVERIFY2(chapterFiles().size() >= 10, "the chapters of docs/help are missing");
    }

    void chapterTitleInText_data()
    {
        QTest::addColumn<QString>("title");
        for (const QString& f : chapterFiles())
            QTest::newRow(qPrintable(f)) << chapterTitle(f);
    }
    void chapterTitleInText()
    {
        QFETCH(QString, title);
        QVERIFY(!title.isEmpty());
        const QString text = pdfText(kPdf);
        // Once in the contents, once over the chapter.
        QVERIFY2(text.count(title) >= 2, qPrintable(title));
    }

    // Each caption stands in the tool-bar chapter itself, not just anywhere.
    void toolCaptionInToolChapter_data()
    {
        QTest::addColumn<QString>("caption");
        const QMap<QString, QString> captions = toolCaptions();
        QVERIFY(captions.size() >= 14);
        for (auto it = captions.begin(); it != captions.end(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.value();
    }
    void toolCaptionInToolChapter()
    {
        QFETCH(QString, caption);
        const QString text = pdfText(kPdf);
        const QString start = "Snapshot and the tool bar";
        const QString next = "The measurement panel and its pickers";
        // The first hit is the line in the contents; the search goes on behind it to find the
        // heading of the chapter. The chapter's text then runs up to the second hit of the next
        // chapter's title. A title that is missing gives -1, which the check below turns into a
        // failure.
        const int from = text.indexOf(start, text.indexOf(start) + start.size());
        const int to = text.indexOf(next, text.indexOf(next) + next.size());
        QVERIFY2(from > 0 && to > from, "the tool-bar chapter is not where expected");
        const QString chapter = text.mid(from, to - from);
        // Whole words are asked for, so a caption "Save" would not be met by "Saved"; escape()
        // keeps punctuation in a caption from acting as a pattern.
        QVERIFY2(chapter.contains(QRegularExpression("\\b" + QRegularExpression::escape(caption) + "\\b")),
                 qPrintable(caption));
    }

    // Every picture the chapters name is in the file, the icons among them.
    void picturesInPdf()
    {
        // A set, so a picture named in two chapters counts once; the file may hold more images
        // than there are names, hence the >= below.
        QSet<QString> named;
        // Captures the name in the round brackets, "shot" in the fixtures below; the caption
        // before it may be empty, as it is for an icon.
        const QRegularExpression ref("!\\[[^\\]]*\\]\\(([^)]+)\\)");
        for (const QString& f : chapterFiles()) {
            auto it = ref.globalMatch(readText(kChapters + "/" + f));
            while (it.hasNext())
                named.insert(it.next().captured(1));
        }
        QVERIFY(named.contains("camera_live"));
        QVERIFY(named.contains("tool_guides"));
        const Run r = run("pdfimages", {"-list", kPdf});
        QCOMPARE(r.code, 0);
        int images = 0, screens = 0, icons = 0;
        // pdfimages prints two heading lines, then page, number, type, width and height in the
        // first five columns. Masks have a type of their own and are not counted.
        for (const QString& line : r.out.split('\n').mid(2)) {
            const QStringList c = line.simplified().split(' ');
            if (c.size() < 5 || c[2] != "image")
                continue;
            ++images;
            if (c[3] == "1280" && c[4] == "720")
                ++screens;
            if (c[3] == "128" && c[4] == "128")
                ++icons;
        }
        QVERIFY2(images >= named.size(), qPrintable(QString("%1 images for %2 pictures").arg(images).arg(named.size())));
        QVERIFY(screens >= 10);
        // An exact count, where screenshots have just a lower limit: adding or dropping a tool
        // icon means changing this number.
        QCOMPARE(icons, 14);
    }

    // The typesetter on a one-chapter fixture: what it takes and what it refuses.
    void refusals_data()
    {
        QTest::addColumn<QString>("chapter");
        QTest::addColumn<QString>("picture"); // "busy", "flat" or "" (none made)
        QTest::addColumn<QString>("refusal"); // empty: accepted

        const QString figure = "# Fixture chapter\n\nSome text.\n\n![A caption](shot)\n";
        const QString icon = "# Fixture chapter\n\n| ![](shot) | **Tool** | Does things. |\n";
        QTest::newRow("picture made") << figure << "busy" << QString();
        QTest::newRow("icon made") << icon << "busy" << QString();
        QTest::newRow("picture not made") << figure << "" << "picture \"shot\" was not made";
        QTest::newRow("icon not made") << icon << "" << "picture \"shot\" was not made";
        QTest::newRow("blank picture") << figure << "flat" << "picture \"shot\" is blank";
        QTest::newRow("blank icon") << icon << "flat" << "picture \"shot\" is blank";
        // This row and the next get a usable picture, so the name or the missing title is what is
        // left to refuse.
        QTest::newRow("path as name") << QString("# Fixture chapter\n\n![A caption](../shot)\n") << "busy"
                                      << "bad picture name";
        QTest::newRow("no title") << QString("Some text.\n\n![A caption](shot)\n") << "busy" << "no chapter title";
    }
    void refusals()
    {
        QFETCH(QString, chapter);
        QFETCH(QString, picture);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir().mkpath(dir.filePath("src")) && QDir().mkpath(dir.filePath("shots")));
        writeFile(dir.filePath("src/01-fixture.md"), chapter);
        if (picture == "busy") {
            QVERIFY(busyPicture(640, 360).save(dir.filePath("shots/shot.png")));
        } else if (picture == "flat") {
            // Readable and of the same size as the busy picture, so its single colour is what has
            // to cause the refusal.
            QImage flat(640, 360, QImage::Format_RGB32);
            flat.fill(QColor(200, 200, 200));
            QVERIFY(flat.save(dir.filePath("shots/shot.png")));
        }
        const QString pdf = dir.filePath("out.pdf");
        const Run r = run(ZE_MKHELP, {dir.filePath("src"), dir.filePath("shots"), pdf});
        if (refusal.isEmpty()) {
            QVERIFY2(r.code == 0, qPrintable(r.err));
            const QString text = pdfText(pdf);
            QVERIFY(text.count("Fixture chapter") >= 2);
            QVERIFY(text.contains("Page 3"));
            const Run images = run("pdfimages", {"-list", pdf});
            QVERIFY(images.out.contains(chapter.contains("| ") ? " 640   360 " : " 640   360 "));
        } else {
            QVERIFY(r.code != 0);
            QVERIFY2(r.err.contains(refusal), qPrintable(r.err));
            // A refusal must not leave a PDF behind that a later step could take for a good one.
            QVERIFY(!QFile::exists(pdf));
        }
    }
};

// No window is opened here and a QImage can be painted without a GUI application, so a core
// application will do.
QTEST_GUILESS_MAIN(TestHelpDoc)
#include "tst_helpdoc.moc"
