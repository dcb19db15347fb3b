/*
 * Drives a whole display page through its frame, snapshot, recording, tool bar, comparison and
 * save paths, and checks both the widgets and the files written. Page wraps one widget, built
 * either live (fed with camera frames) or stored (fed with a file path). Tool choices arrive as
 * signals from the measure bar, and shapes are made directly on the canvas. Saving opens modal
 * dialogs that block the click, so their answers are set up before the save button is pressed. The
 * tests share the picture folder, which is deleted after each of them.
 */
#include "zebutton.h"
#include "zecapturepanel.h"
#include "zedisplayimageview.h"
#include "zedisplaywidget.h"
#include "zefont.h"
#include "zeglobal.h"
#include "zemaploader.h"
#include "zemeasurebar.h"
#include "zemeasurepanel.h"
#include "zemeasurestyle.h"
#include "zemeasurewidget.h"
#include "zemsgbox.h"
#include "zepanelwidget.h"
#include "zetimerlabel.h"

#include "livetest.h"

#include <QClipboard>
#include <QDir>
#include <QHBoxLayout>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <exiv2/exiv2.hpp>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

// The display page as the camera page and the library page drive it: frames,
// snapshot, recording, the tool bar, the measurement panel, comparing, and
// saving (live and stored), with its dialogs answered from timers.

namespace {

QString text(const char* key) { return ZeMapLoader::instance().value(key); }

// Gives an empty size both when the file cannot be read and when it holds no thumbnail: Exiv2
// errors return an invalid QSize, and an image that does not load has size 0 x 0. Callers can
// therefore test with isEmpty for a missing thumbnail.
QSize exifThumbSize(const QString& path)
{
    try {
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        image->readMetadata();
        Exiv2::ExifThumbC thumb(image->exifData());
        const Exiv2::DataBuf buf = thumb.copy();
        QImage t;
        t.loadFromData(buf.pData_, int(buf.size_));
        return t.size();
    } catch (const Exiv2::AnyError&) {
        return QSize();
    }
}

// A red line across the middle of the picture, as a user would leave it.
void drawLine(ZeMeasureWidget* canvas, const QSize& picture)
{
    canvas->createShape(SHAPE_LINE, nullptr);
    // A failed QVERIFY in a helper returns from the helper alone; the calling test is marked as
    // failed but runs on.
    QVERIFY(canvas->curShape);
    const double y = picture.height() / 2.0;
    // Points are in picture pixels, not screen pixels. For 1920 x 1080 the line runs at y = 540
    // from x = 192 to 1728, about 1536 pixels long, which is what the limits on the red counts in
    // the tests rest on.
    canvas->setPts({QPointF(picture.width() * 0.1, y), QPointF(picture.width() * 0.9, y)});
    canvas->setLineWidth(6);
}

// Presents no picture by itself, so each test decides whether a frame or a file comes first and
// when the snapshot starts.
class Page
{
public:
    explicit Page(bool live) : w(live)
    {
        w.resize(1600, 900);
        w.show();
        w.enableUI(true);
    }
    ZeMeasureWidget* canvas() { return w.m_view->m_measureWidget; }
    ZeMeasurePanel* panel() { return w.m_panelWidget->m_measurePanel; }
    // The cast is there because present takes a pointer to non-const bytes, while constBits avoids
    // detaching the shared image.
    void frame(const QImage& f) { w.present(const_cast<uchar*>(f.constBits()), f.width(), f.height()); }
    ZeDisplayWidget w;
};

} // namespace

class TestDisplayPage : public QObject
{
    Q_OBJECT
    QString m_pictures;

private slots:
    void initTestCase()
    {
        g_windowRatio = 1.0f;
        ZeFont::instance().init();
        ZeMapLoader::instance().loadXML(ZE_SOURCE_DIR "/i18n/en.xml", false);
        m_pictures = ZeDisplayWidget::pictureFolder();
        // cleanup deletes this folder with all its contents, so it has to lie under the home
        // directory. If this check fails in initTestCase, Qt Test runs none of the test functions.
        QVERIFY(m_pictures.startsWith(QDir::homePath()));
    }

    void cleanup()
    {
        dropModalWatchers();
        QDir(m_pictures).removeRecursively();
        // Waits for a dialog that is still closing, so that it cannot block or answer for the next
        // test.
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    void framesWaitDuringASnapshot()
    {
        Page page(true);
        const QImage red = cameraFrame(640, 360, Qt::red);
        page.frame(red);
        QCOMPARE(page.w.m_view->image().pixelColor(5, 5), QColor(Qt::red));
        // Fast scaling is on for the running picture and off for the frozen one.
        QVERIFY(page.w.m_view->fastScaling());
        QVERIFY(page.w.m_saveBtn->isHidden());

        page.w.doSnap(true);
        QVERIFY(!page.w.m_view->fastScaling());
        QVERIFY(!page.w.m_saveBtn->isHidden() && !page.w.m_cancelBtn->isHidden());
        QVERIFY(!page.w.m_panelWidget->m_capturePanel->m_snapBtn->isBtnEnabled());
        // A deep copy, so the comparison below cannot end up looking at the same pixels twice.
        const QImage frozen = page.w.m_view->image().copy();
        page.frame(cameraFrame(640, 360, Qt::blue));
        // This frame also differs in size, so neither new pixels nor a new picture size may get
        // through while frozen.
        page.frame(cameraFrame(1280, 720, Qt::green));
        QCOMPARE(page.w.m_view->image(), frozen);

        QTest::mouseClick(page.w.m_cancelBtn, Qt::LeftButton);
        QVERIFY(!page.w.isSnapshot());
        QVERIFY(page.w.m_saveBtn->isHidden());
        QVERIFY(page.w.m_panelWidget->m_capturePanel->m_snapBtn->isBtnEnabled());
        page.frame(cameraFrame(640, 360, Qt::blue));
        QCOMPARE(page.w.m_view->image().pixelColor(5, 5), QColor(Qt::blue));
    }

    void recordingRunsTheClock()
    {
        Page page(true);
        ZeMeasureBar* bar = page.w.m_measureBar;
        QVERIFY(bar->buttons.value(ACTION_LINE)->isEnabled());
        page.w.doRecord(true);
        QVERIFY(!page.w.m_timerLabel->isHidden());
        QVERIFY(page.w.m_timerLabel->isRunning());
        // Calling the slot by hand moves the clock on by one second without the test having to
        // wait for it.
        page.w.m_timerLabel->onTimeout();
        QCOMPARE(page.w.m_timerLabel->text(), QString("00:00:01"));
        QVERIFY(!bar->buttons.value(ACTION_LINE)->isEnabled());
        QVERIFY(!page.w.m_panelWidget->m_capturePanel->m_snapBtn->isBtnEnabled());

        page.w.doRecord(false);
        QVERIFY(page.w.m_timerLabel->isHidden());
        QVERIFY(!page.w.m_timerLabel->isRunning());
        // Stopping also sets the clock back to zero, so the next recording does not go on from the
        // old time.
        QCOMPARE(page.w.m_timerLabel->text(), QString("00:00:00"));
        QVERIFY(bar->buttons.value(ACTION_LINE)->isEnabled());
        QVERIFY(page.w.m_panelWidget->m_capturePanel->m_snapBtn->isBtnEnabled());
    }

    void toolBar_data()
    {
        QTest::addColumn<bool>("live");
        QTest::addColumn<int>("act");
        // Two kinds of page times three tools gives six rows, named for example "live pen" or
        // "stored crop".
        for (bool live : {true, false}) {
            const char* where = live ? "live" : "stored";
            QTest::addRow("%s pen", where) << live << int(ACTION_PEN);
            QTest::addRow("%s crop", where) << live << int(ACTION_CROP);
            QTest::addRow("%s select", where) << live << int(ACTION_SELECT);
        }
    }

    void toolBar()
    {
        QFETCH(bool, live);
        QFETCH(int, act);
        Page page(live);
        page.frame(cameraFrame(640, 360, Qt::gray));
        ZeMeasureWidget* canvas = page.canvas();
        // Each tool leaves a different trace on the canvas: the pen sets a flag, while crop and
        // select create an object that must be gone again once the tool is left.
        auto modeOn = [&]() {
            switch (act) {
            case ACTION_PEN: return canvas->penMode;
            case ACTION_CROP: return canvas->crop != nullptr;
            default: return canvas->selection != nullptr;
            }
        };
        emit page.w.m_measureBar->barActionClicked(act, true);
        QCOMPARE(page.w.curAction(), act);
        QVERIFY(modeOn());
        QCOMPARE(page.w.m_panelWidget->panelMode(), PANEL_MEASURE);
        QVERIFY(page.w.m_measureBar->buttons.value(act)->isChecked());

        // Unchecking the toggle leaves the tool.
        emit page.w.m_measureBar->barActionClicked(-1, true);
        QCOMPARE(page.w.curAction(), int(ACTION_NONE));
        QVERIFY(!modeOn());
        QVERIFY(!page.w.m_measureBar->buttons.value(act)->isChecked());
        // A live page falls back to the camera panels, whereas a stored page has no camera and
        // shows no panel.
        QCOMPARE(page.w.m_panelWidget->panelMode(), live ? PANEL_CAMERA : PANEL_NONE);
    }

    void rulerButtonTogglesTheMainViewOnly()
    {
        Page page(true);
        QVERIFY(!page.w.m_view->m_rulerHidden);
        emit page.w.m_measureBar->barActionClicked(ACTION_COMPARE, true);
        QTemporaryDir dir;
        QImage other(200, 100, QImage::Format_RGB32);
        other.fill(Qt::yellow);
        QVERIFY(other.save(dir.filePath("other.png")));
        // Emitting the panel's signal skips the picker, so any picture on disk can be compared
        // without being a sample.
        emit page.panel()->imageCompared(tagZE_FInfo{dir.filePath("other.png"), "Other"});
        QVERIFY(page.w.m_compareView);
        emit page.w.m_measureBar->barActionClicked(ACTION_RULER, false);
        QVERIFY(page.w.m_view->m_rulerHidden);
        QVERIFY(!page.w.m_compareView->m_rulerHidden);
        // The ruler is a plain action, sent with toggle false: it switches the ruler but must not
        // replace the compare tool that is open.
        QCOMPARE(page.w.curAction(), int(ACTION_COMPARE));
    }

    void comparingAddsAViewAndLocksTheBar()
    {
        Page page(true);
        QTemporaryDir dir;
        QImage other(200, 100, QImage::Format_RGB32);
        other.fill(Qt::yellow);
        QVERIFY(other.save(dir.filePath("other.png")));

        emit page.w.m_measureBar->barActionClicked(ACTION_COMPARE, true);
        QCOMPARE(page.panel()->curFlexPanel, FLEX_COMPARE);
        QCOMPARE(page.panel()->m_navBar->m_titleLabel->text(), text("id_mb_compare"));
        // The tool alone adds nothing to the layout; the second view appears when a picture is
        // chosen.
        QCOMPARE(page.w.m_imageLayout->count(), 1);
        emit page.panel()->imageCompared(tagZE_FInfo{dir.filePath("other.png"), "Other"});
        QVERIFY(page.w.m_compareView);
        QCOMPARE(page.w.m_imageLayout->count(), 2);
        QCOMPARE(page.w.m_compareView->m_caption, QString("Other"));
        QCOMPARE(page.w.m_compareView->image().size(), QSize(200, 100));
        // The added view has no measure widget, so shapes can be drawn on the main view alone.
        QVERIFY(!page.w.m_compareView->m_measureWidget);
        // Locked: only the checked tool stays usable.
        QVERIFY(!page.w.m_measureBar->buttons.value(ACTION_LINE)->isEnabled());
        QVERIFY(page.w.m_measureBar->buttons.value(ACTION_COMPARE)->isEnabled());

        // A second picture reuses the view.
        ZeDisplayImageView* second = page.w.m_compareView;
        emit page.panel()->imageCompared(tagZE_FInfo{dir.filePath("other.png"), "Again"});
        QCOMPARE(page.w.m_compareView, second);
        QCOMPARE(page.w.m_imageLayout->count(), 2);

        QPointer<ZeDisplayImageView> gone = page.w.m_compareView;
        emit page.w.m_measureBar->barActionClicked(-1, true);
        // QPointer turns null when its object is destroyed, so this shows that the view was
        // deleted by the time the signal returned, not just hidden or queued for deletion.
        QVERIFY(gone.isNull());
        QVERIFY(!page.w.m_compareView);
        QCOMPARE(page.w.m_imageLayout->count(), 1);
        QVERIFY(page.w.m_measureBar->buttons.value(ACTION_LINE)->isEnabled());
    }

    void newShapePreparesThePanel_data()
    {
        QTest::addColumn<int>("act");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("font");
        QTest::newRow("line") << int(ACTION_LINE) << text("id_mb_line") << false;
        QTest::newRow("arrow") << int(ACTION_ARROW) << text("id_mb_arrow") << false;
        // The font controls belong to text alone; the other controls are checked against the flags
        // of the shape itself.
        QTest::newRow("text") << int(ACTION_TEXT) << text("id_mb_text") << true;
    }

    void newShapePreparesThePanel()
    {
        QFETCH(int, act);
        QFETCH(QString, title);
        QFETCH(bool, font);
        Page page(true);
        page.frame(cameraFrame(640, 360, Qt::gray));
        // With toggle false the shape is created at once and becomes current, and that selection
        // is what brings up the measure panel.
        emit page.w.m_measureBar->barActionClicked(act, false);
        ZeShape* shape = page.canvas()->curShape;
        QVERIFY(shape);
        QCOMPARE(page.w.m_panelWidget->panelMode(), PANEL_MEASURE);
        ZeMeasurePanel* panel = page.panel();
        QCOMPARE(panel->m_navBar->m_titleLabel->text(), title);
        QVERIFY(!panel->m_navBar->isHidden());
        QCOMPARE(!panel->colorWidget->isHidden(), shape->useColor);
        QCOMPARE(!panel->lineStyleWidget->isHidden(), shape->useLineStyle);
        QCOMPARE(!panel->lineWidthWidget->isHidden(), shape->useLineWidth);
        QCOMPARE(!panel->fontWidget->isHidden(), font);
        // The panel takes over the new shape's values, so its controls start out showing what the
        // shape really has.
        QCOMPARE(panel->curColor, shape->color);
        QCOMPARE(panel->curLineWidth, shape->lineWidth);

        // A colour chosen in the panel reaches the shape.
        emit panel->colorChanged(QColor("blue"));
        QCOMPARE(shape->color, QColor("blue"));

        // Deselecting returns to the camera panels.
        page.canvas()->setCurShape(nullptr);
        QCOMPARE(page.w.m_panelWidget->panelMode(), PANEL_CAMERA);
        QCOMPARE(panel->m_navBar->m_titleLabel->text(), text("id_measure"));
        QVERIFY(panel->colorWidget->isHidden() && panel->fontWidget->isHidden());
    }

    // Save as proposed: IMG_<date and time>.JPG with the drawing and a
    // thumbnail, the whole picture even when cropped; then back to live.
    void liveSaveAsProposed()
    {
        Page page(true);
        // A background low in red keeps the red counts below tied to the drawn line.
        const QImage frame = cameraFrame(1920, 1080, QColor(40, 120, 200));
        page.frame(frame);
        page.w.doSnap(true);
        drawLine(page.canvas(), frame.size());
        // The crop ends at y = 400 and the line lies at y = 540, so the line can be in the saved
        // file only if the crop is ignored.
        page.w.m_view->setRoiRect(QRect(0, 0, 960, 400));

        QString proposed;
        // Has to be set up before the click, because the click does not return until the save
        // dialog is closed.
        answerSaveDialog(QString(), &proposed);
        // Static, so the callbacks below can set it without capturing anything. It is cleared by
        // hand because a static keeps its value between runs.
        static bool complained;
        complained = false;
        QTimer::singleShot(0, []() {
            whenModal<ZeMsgBox>([](ZeMsgBox* box) {
                complained = true;
                box->reject();
            });
        });
        const QDateTime before = QDateTime::currentDateTime();
        QTest::mouseClick(page.w.m_saveBtn, Qt::LeftButton);
        QVERIFY(proposed.startsWith(m_pictures + "/IMG_"));
        QVERIFY(QFileInfo(proposed).suffix().isEmpty());
        const QString name = QFileInfo(proposed).fileName();
        // Four characters for "IMG_" and fourteen digits for yyyyMMddhhmmss.
        QCOMPARE(name.size(), 4 + 14);
        const QDateTime when = QDateTime::fromString(name.mid(4), "yyyyMMddhhmmss");
        // The name is made a moment after the clock was read here, so the second may have changed;
        // two seconds of difference are allowed.
        QVERIFY(qAbs(when.secsTo(before)) <= 2);

        QVERIFY(!complained);
        const QString written = proposed + ".JPG";
        QVERIFY(QFile::exists(written));
        QImage saved(written);
        QCOMPARE(saved.size(), QSize(1920, 1080));
        // The line is about 1536 pixels long at row 540. Row 200 lies far from it and must have no
        // red at all.
        QVERIFY(redAlong(saved, 540) > 1000);
        QVERIFY(redAlong(saved, 200) == 0);
        // Scaled to a width of 216, the height is 216 * 1080 / 1920 = 121.5, cut to 121.
        QCOMPARE(exifThumbSize(written), QSize(216, 121));

        // A successful save ends the snapshot and takes the drawing with it, since the shapes
        // belonged to the frozen frame.
        QVERIFY(page.canvas()->shapes.isEmpty());
        QVERIFY(!page.w.isSnapshot());
        QVERIFY(page.w.m_saveBtn->isHidden());
        // The crop stays for the live picture.
        QCOMPARE(page.w.m_view->roiRect(), QRect(0, 0, 960, 400));
        page.frame(cameraFrame(1920, 1080, Qt::green));
        QCOMPARE(page.w.m_view->image().pixelColor(5, 5), QColor(Qt::green));
    }

    void savePathAddsTheSuffix_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("proposed") << "/p/IMG_20270102112233" << "/p/IMG_20270102112233.JPG";
        QTest::newRow("typed") << "/p/onion" << "/p/onion.JPG";
        QTest::newRow("with suffix") << "/p/onion.jpg" << "/p/onion.jpg";
        QTest::newRow("png") << "/p/onion.png" << "/p/onion.png";
        // A suffix is added only when there is none. An unknown one stays as typed, and the save
        // then fails with a message instead of quietly writing under another name.
        QTest::newRow("unknown kept") << "/p/onion.abc" << "/p/onion.abc";
        QTest::newRow("cancelled") << "" << "";
    }

    void savePathAddsTheSuffix()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QCOMPARE(ZeDisplayWidget::savePath(chosen), written);
    }

    // A save that cannot be written keeps the picture, the drawing and the
    // snapshot, writes no thumbnail and says so naming the file.
    void failedSaveLosesNothing_data()
    {
        // Names starting with a slash are used as they are; the others are taken relative to the
        // picture folder. For instance, "nowhere/onion" points into a subfolder that is not
        // created.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("unknown suffix") << "onion.abc" << false;
        QTest::newRow("read-only folder") << "locked/onion" << true;
        QTest::newRow("missing folder") << "nowhere/onion" << false;
        // Even root cannot create files there.
        QTest::newRow("read-only file system") << "/proc/onion" << false;
    }

    void failedSaveLosesNothing()
    {
        QFETCH(QString, name);
        QFETCH(bool, readOnlyFolder);
        QDir().mkpath(m_pictures);
        if (readOnlyFolder) {
            QDir(m_pictures).mkdir("locked");
            // Without write permission the folder can still be entered and listed, but no file can
            // be created in it.
            QFile::setPermissions(m_pictures + "/locked", QFile::ReadOwner | QFile::ExeOwner);
        }
        Page page(true);
        const QImage frame = cameraFrame(640, 360, Qt::darkGreen);
        page.frame(frame);
        page.w.doSnap(true);
        drawLine(page.canvas(), frame.size());
        // A deep copy of the frozen picture before any drawing is burned, so a failed save that
        // left the line in the view's image would show up below.
        const QImage frozen = page.w.m_view->image().copy();

        QString message;
        const QString typed = name.startsWith('/') ? name : m_pictures + "/" + name;
        if (readOnlyFolder && geteuid() == 0)
            QSKIP("permissions do not bind root; the read-only file system row stands in");
        answerSaveDialog(typed);
        QTimer::singleShot(0, [&message]() {
            whenModal<ZeMsgBox>([&message](ZeMsgBox* box) {
                // The label texts are collected before reject closes the box. The local string may
                // be captured by reference because the click below blocks until the box has been
                // answered.
                for (QLabel* l : box->findChildren<QLabel*>())
                    message += l->text() + "\n";
                box->reject();
            });
        });
        QTest::mouseClick(page.w.m_saveBtn, Qt::LeftButton);
        // Write permission is given back before the checks, so that cleanup can remove the folder
        // even if one of them fails and ends the test.
        if (readOnlyFolder)
            QFile::setPermissions(m_pictures + "/locked", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // The message must name the final path, suffix included: "nowhere/onion" is reported as
        // ending in "nowhere/onion.JPG".
        const QString path = ZeDisplayWidget::savePath(typed);
        QVERIFY2(message.contains(path), qPrintable(message));
        QVERIFY(!QFile::exists(path));
        QVERIFY(page.w.isSnapshot());
        QVERIFY(!page.w.m_saveBtn->isHidden());
        QCOMPARE(page.canvas()->shapes.size(), 1);
        QCOMPARE(page.w.m_view->image(), frozen);
        // Looks for pictures left directly in the folder, such as a file written under a name
        // other than the one asked for.
        QVERIFY(QDir(m_pictures).entryList({"*.JPG", "*.jpg"}, QDir::Files).isEmpty());

        // The next frame still waits; a later save under a good name works.
        page.frame(cameraFrame(640, 360, Qt::blue));
        QCOMPARE(page.w.m_view->image(), frozen);
        answerSaveDialog(m_pictures + "/onion");
        QTest::mouseClick(page.w.m_saveBtn, Qt::LeftButton);
        QVERIFY(QFile::exists(m_pictures + "/onion.JPG"));
        // The drawing survived the failed attempt: the line lies at row 180, half of 360, and is
        // about 512 pixels long.
        QVERIFY(redAlong(QImage(m_pictures + "/onion.JPG"), 180) > 100);
        QVERIFY(!page.w.isSnapshot());
    }

    void savingAgainInTheSameSecondProposesTheSameName()
    {
        const QDateTime t = QDateTime::currentDateTime();
        QCOMPARE(ZeDisplayWidget::proposedName(t), ZeDisplayWidget::proposedName(t.addMSecs(0)));
        // The name depends only on the time passed in, at a precision of one second and with a
        // 24-hour clock: 15:04:05 becomes 150405.
        QCOMPARE(ZeDisplayWidget::proposedName(QDateTime(QDate(2027, 1, 2), QTime(15, 4, 5))),
                 m_pictures + "/IMG_20270102150405");
    }

    // Stored page: No and a new name makes that file the page's; a later Yes
    // overwrites it, never the file first loaded.
    void storedPageNewNameThenOverwrite()
    {
        QTemporaryDir dir;
        const QString first = dir.filePath("first.png");
        QImage picture(800, 400, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QVERIFY(picture.save(first));
        QFile f(first);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The bytes are kept rather than the pixels, so even a rewrite with the same picture
        // content would be noticed.
        const QByteArray firstBytes = f.readAll();
        f.close();

        Page page(false);
        page.w.presentWithFilePath(tagZE_FInfo{first, "first"});
        // On a stored page the save button follows the edits: hidden after loading, shown once
        // something is drawn, hidden again after saving.
        QVERIFY(page.w.m_saveBtn->isHidden());
        drawLine(page.canvas(), picture.size());
        QVERIFY(!page.w.m_saveBtn->isHidden());

        const QString second = dir.filePath("second");
        whenModal<ZeMsgBox>([](ZeMsgBox* box) {
            // Buttons are found by id, so the test does not depend on the texts of the loaded
            // language.
            for (ZeButton* b : box->findChildren<ZeButton*>())
                if (b->m_id == MSG_NO)
                    emit b->clicked();
        });
        // No leads on to the save dialog, so a second answer is needed. It is started from a
        // timer, which fires inside the event loop that the message box runs during the click.
        QTimer::singleShot(0, [second]() { answerSaveDialog(second); });
        QTest::mouseClick(page.w.m_saveBtn, Qt::LeftButton);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // The typed name had no suffix, so .JPG was added, and the page must remember that full
        // path: the next save goes there.
        QCOMPARE(page.w.filePath(), second + ".JPG");
        // The caption is the new name without folder and suffix.
        QCOMPARE(page.w.m_view->m_caption, QString("second"));
        QVERIFY(redAlong(QImage(second + ".JPG"), 200) > 100);
        // Unlike a live save, saving a stored picture adds no thumbnail.
        QVERIFY(exifThumbSize(second + ".JPG").isEmpty());
        QVERIFY(page.w.m_saveBtn->isHidden());

        // Another edit, saved with Yes: the new file changes, the first not.
        page.canvas()->createShape(SHAPE_LINE, nullptr);
        // This line lies at row 50, far from the first one at row 200, so the red found there
        // below can come only from the second save.
        page.canvas()->setPts({QPointF(100, 50), QPointF(700, 50)});
        page.canvas()->setLineWidth(6);
        whenModal<ZeMsgBox>([](ZeMsgBox* box) {
            for (ZeButton* b : box->findChildren<ZeButton*>())
                if (b->m_id == MSG_YES)
                    emit b->clicked();
        });
        QTest::mouseClick(page.w.m_saveBtn, Qt::LeftButton);
        QVERIFY(redAlong(QImage(second + ".JPG"), 50) > 100);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The first file must match byte for byte after both saves.
        QCOMPARE(f.readAll(), firstBytes);
    }

    // A write that fails half way leaves the stored picture as it was.
    void failedOverwriteKeepsTheOriginal()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("stored.JPG");
        QImage picture(1600, 1200, QImage::Format_RGB32);
        // A busy pattern compresses badly, which makes the JPEG large enough for the size limit to
        // strike while it is being written.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
        QVERIFY(picture.save(path, "JPG", 95));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray original = f.readAll();
        f.close();
        // Makes sure the stored file is well over the 16 KiB limit; a small picture could be
        // written in full and the test would prove nothing.
        QVERIFY(original.size() > 64 * 1024);

        Page page(false);
        page.w.presentWithFilePath(tagZE_FInfo{path, "stored"});
        drawLine(page.canvas(), picture.size());

        // Files may not grow past 16 KiB while the picture is written.
        std::signal(SIGXFSZ, SIG_IGN);
        // The old limits and the message are static, so the nested callbacks reach them without
        // captures and still have them when the timers fire.
        static rlimit old;
        getrlimit(RLIMIT_FSIZE, &old);
        static QString message;
        message.clear();
        whenModal<ZeMsgBox>([](ZeMsgBox* box) {
            rlimit small = old;
            // Only the soft limit is lowered. The hard limit stays, so the process may raise the
            // soft one again without special rights.
            small.rlim_cur = 16 * 1024;
            setrlimit(RLIMIT_FSIZE, &small);
            for (ZeButton* b : box->findChildren<ZeButton*>())
                if (b->m_id == MSG_YES)
                    emit b->clicked();
            // The zero timer fires after this callback has returned, so the inner watcher meets
            // the box that reports the failure and not the question just answered.
            QTimer::singleShot(0, []() {
                whenModal<ZeMsgBox>([](ZeMsgBox* failed) {
                    // Lifted as soon as the failure is reported, so the limit covers little more
                    // than the write itself.
                    setrlimit(RLIMIT_FSIZE, &old);
                    for (QLabel* l : failed->findChildren<QLabel*>())
                        message += l->text();
                    failed->reject();
                });
            });
        });
        QTest::mouseClick(page.w.m_saveBtn, Qt::LeftButton);
        // Repeated in case the failure box never appeared; otherwise the limit would stay in force
        // for the following tests.
        setrlimit(RLIMIT_FSIZE, &old);
        QVERIFY2(message.contains(path), qPrintable(message));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), original);
        // The drawing and the save button are still there, so the user can try again.
        QCOMPARE(page.canvas()->shapes.size(), 1);
        QVERIFY(!page.w.m_saveBtn->isHidden());
    }

    void unloadableStoredPictureSavesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("broken.JPG");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        f.close();
        Page page(false);
        page.w.presentWithFilePath(tagZE_FInfo{path, "broken"});
        QVERIFY(page.w.m_view->image().isNull());
        // Nothing was drawn, so the button would stay hidden; it is shown by hand to let the click
        // through and reach the save path with a null image.
        page.w.m_saveBtn->show();
        QString message;
        whenModal<ZeMsgBox>([&message](ZeMsgBox* box) {
            for (ZeButton* b : box->findChildren<ZeButton*>())
                if (b->m_id == MSG_YES)
                    emit b->clicked();
            // Yes is followed by a second box that names the file; this timer looks for it once
            // the first callback has returned.
            QTimer::singleShot(0, [&message]() {
                whenModal<ZeMsgBox>([&message](ZeMsgBox* box2) {
                    for (QLabel* l : box2->findChildren<QLabel*>())
                        message += l->text();
                    box2->reject();
                });
            });
        });
        QTest::mouseClick(page.w.m_saveBtn, Qt::LeftButton);
        QVERIFY2(message.contains(path), qPrintable(message));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The unreadable file keeps its bytes: with no picture loaded there is nothing to write
        // over it.
        QCOMPARE(f.readAll(), QByteArray("not a picture"));
    }

    void cancelDropsTheDrawing()
    {
        Page page(true);
        page.frame(cameraFrame(640, 360, Qt::gray));
        page.w.doSnap(true);
        drawLine(page.canvas(), QSize(640, 360));
        QTest::mouseClick(page.w.m_cancelBtn, Qt::LeftButton);
        QVERIFY(page.canvas()->shapes.isEmpty());
        QVERIFY(!page.w.isSnapshot());
        // Leaving by cancel writes no file at all, under any name.
        QVERIFY(QDir(m_pictures).entryList(QDir::Files).isEmpty());
    }

    // A copied selection is the burned part of the whole picture, crop or not.
    void copiedSelectionIsBurned()
    {
        Page page(true);
        const QImage frame = cameraFrame(640, 360, QColor(10, 200, 10));
        page.frame(frame);
        page.w.doSnap(true);
        drawLine(page.canvas(), frame.size());
        page.w.m_view->setRoiRect(QRect(0, 0, 320, 100));
        // The selection covers rows 150 to 209, wholly below the crop that ends at row 100, so a
        // copy taken from the cropped picture could not contain it.
        const QRect part(100, 150, 200, 60);
        emit page.canvas()->roiSelected(part);
        const QImage copied = QApplication::clipboard()->image();
        QCOMPARE(copied.size(), part.size());
        // The line at picture row 180 lands at row 180 - 150 = 30 of the copy. It runs from x = 64
        // to 576 and so crosses the full 200 pixels of the selection.
        QVERIFY(redAlong(copied, 180 - 150) > 150);
        // Away from the line the copied pixels must equal the frame's colour exactly.
        QCOMPARE(copied.pixelColor(5, 5), QColor(10, 200, 10));
    }
};

QTEST_MAIN(TestDisplayPage)
#include "tst_displaypage.moc"
