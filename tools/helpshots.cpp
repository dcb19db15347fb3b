// Takes the pictures of the help document: drives the real main window at
// 1280x720 on the stand-in cameras, in a home folder of its own holding a few
// made-up pictures, and saves each page the chapters show into the output
// folder, with the tool-bar icons drawn from the resources.
// Usage: ze_helpshots <source dir> <output dir> <probe dir> <library dir>
// Run offscreen (QT_QPA_PLATFORM=offscreen); it sets HOME and the device-list
// variables itself, before anything reads them.
#include "mainwindow.h"
#include "zebutton.h"
#include "zecam.h"
#include "zechromepanel.h"
#include "zecolorpanel.h"
#include "zeexppanel.h"
#include "zeflippanel.h"
#include "zemiscpanel.h"
#include "zewbpanel.h"
#include "zecamwidget.h"
#include "zecapturepanel.h"
#include "zedisplayimageview.h"
#include "zedisplaywidget.h"
#include "zefont.h"
#include "zeglossarywidget.h"
#include "zelibloader.h"
#include "zelibrarywidget.h"
#include "zemaploader.h"
#include "zemeasurebar.h"
#include "zemeasurewidget.h"
#include "zemeasurepanel.h"
#include "zemeasurepickers.h"
#include "zescrollwidget.h"
#include "zeshape.h"
#include "zepanel.h"
#include "zepanelwidget.h"
#include "zerecorddialog.h"
#include "zerecordpanel.h"
#include "zescopepresentwidget.h"
#include "zesamplewidget.h"
#include "zescopewidget.h"
#include "zetabwidget.h"
#include "zethumbimage.h"
#include "zethumbitem.h"
#include "zethumbwidget.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QIcon>
#include <QJsonArray>
#include <QLibrary>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

QString g_out;
int g_failed = 0;

bool saveImage(const QImage& img, const QString& name)
{
    const QString path = g_out + "/" + name + ".png";
    if (img.isNull() || !img.save(path)) {
        std::fprintf(stderr, "helpshots: %s was not made\n", qPrintable(name));
        ++g_failed;
        return false;
    }
    return true;
}

// Lets animations and the camera's frames settle before the grab.
bool shot(QWidget* w, const QString& name, int settleMs = 250, const QRect& part = QRect())
{
    QTest::qWait(settleMs);
    return saveImage(part.isNull() ? w->grab().toImage() : w->grab(part).toImage(), name);
}

// The side panel with the edge of the picture next to it; the pickers are longer.
const QRect kPanelPart(0, 0, 330, 380);
const QRect kPickerPart(0, 0, 330, 600);

void fail(const char* what)
{
    std::fprintf(stderr, "helpshots: %s\n", what);
    ++g_failed;
}

// Writes a device list the stand-in libraries read as the plugged cameras.
void writeList(const QString& path, const QByteArray& lines)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(lines);
}

// A made-up micrograph for the library: stained cells on a bright field.
QImage madePicture(int seed)
{
    QImage img(1920, 1080, QImage::Format_RGB32);
    QRandomGenerator rng(quint32(seed * 7919 + 17));
    const QColor field = QColor::fromHsv(30 + seed * 50 % 300, 25, 235);
    img.fill(field);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor stain = QColor::fromHsv(200 + seed * 40 % 160, 140, 150);
    for (int i = 0; i < 60; ++i) {
        const QPointF c(rng.bounded(1920), rng.bounded(1080));
        const double r = 40 + rng.bounded(80);
        QColor fill = stain.lighter(110 + rng.bounded(60));
        fill.setAlpha(150);
        p.setPen(QPen(stain.darker(160), 4));
        p.setBrush(fill);
        p.drawEllipse(c, r * 1.3, r);
        p.setBrush(stain.darker(200));
        p.setPen(Qt::NoPen);
        p.drawEllipse(c, r * 0.25, r * 0.22);
    }
    return img;
}

// Hovers the probe point of a part, as the pointer would.
bool hover(ZeScopePresentWidget* page, const QString& probes, int part)
{
    QFile f(probes);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QJsonArray p =
        QJsonDocument::fromJson(f.readAll()).object().value(QString::number(part)).toArray();
    if (p.size() != 2)
        return false;
    ZeScopeGraphWidget* g = page->imageView()->graphWidget();
    const double s = page->imageView()->viewScale();
    const QPointF o = page->imageView()->viewOffset();
    const QPoint pos(qRound(p[0].toDouble() * s + o.x()), qRound(p[1].toDouble() * s + o.y()));
    QMouseEvent ev(QEvent::MouseMove, pos, g->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(g, &ev);
    return g->highlighted() == part;
}

ZeCamWidget* cameraPage(MainWindow& w)
{
    return qobject_cast<ZeCamWidget*>(w.m_tabWidget->currentPage());
}

// Waits for a camera and a frame of its own: the view keeps the last
// frame of a camera that went.
bool waitForFrame(ZeCamWidget* page)
{
    const qint64 before = page->m_displayWidget->m_view->image().cacheKey();
    return QTest::qWaitFor(
        [page, before]() {
            const QImage& img = page->m_displayWidget->m_view->image();
            return page->camera() && !img.isNull() && img.cacheKey() != before;
        },
        10000);
}

// Opens one section of the camera side panel and closes the others.
void openOnly(ZePanelWidget* side, ZePanel* open)
{
    // Only the camera's sections: the measurement panel is made of panels too.
    for (ZePanel* p : side->m_cameraPage->findChildren<ZePanel*>())
        if (p != side->m_capturePanel && p->m_navBar)
            p->setCollapse(p == open);
}

// The first sample of the compare picker beside the snapshot.
void compareWithSample(ZeCamWidget* page, QWidget* window)
{
    ZeMeasurePanel* panel = page->m_displayWidget->m_panelWidget->m_measurePanel;
    ZeCompareWidget* picker = panel ? panel->compareWidget() : nullptr;
    ZeThumbImage* first = picker && picker->sampleTable ? picker->sampleTable->findChild<ZeThumbImage*>() : nullptr;
    if (!first)
        return fail("the compare picker lists no sample");
    QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, first->rect().center());
    if (!page->m_displayWidget->m_compareView)
        return fail("no picture came to compare with");
    shot(window, "compare_view", 300);
}

// A snapshot as a pupil leaves it: a line across a cell, an arrow and a
// label, each put on with its tool and moved as a drag would.
void annotate(ZeCamWidget* page, QWidget* window)
{
    ZeMeasureBar* bar = page->m_displayWidget->m_measureBar;
    auto* canvas = page->m_displayWidget->findChild<ZeMeasureWidget*>();
    if (!canvas)
        return fail("the snapshot has no canvas");
    // What the pickers' pictures left on the canvas goes first.
    for (int i = 0; i < 20 && bar->buttons.value(ACTION_UNDO)->isEnabled(); ++i)
        bar->buttons.value(ACTION_UNDO)->click();
    auto add = [&](int tool) -> ZeShape* {
        const int before = canvas->shapes.size();
        bar->buttons.value(tool)->click();
        return canvas->shapes.size() > before ? canvas->shapes.last() : nullptr;
    };
    ZeShape* line = add(ACTION_LINE);
    ZeShape* arrow = add(ACTION_ARROW);
    ZeShape* text = add(ACTION_TEXT);
    if (!line || !arrow || !text)
        return fail("a tool put nothing on the snapshot");
    // The styles a pupil would pick in the panel: thick, bright, large.
    line->move(QPointF(-650, -300));
    if (line->pts.size() >= 2)
        line->resize(1, line->pts[0] + QPointF(560, 90));
    line->color = QColor("yellow");
    line->lineWidth = 6;
    line->showLabel = true;
    arrow->move(QPointF(420, 220));
    arrow->color = QColor("blue");
    arrow->lineWidth = 6;
    text->text = "Onion cells, 100x";
    text->fontSize = 30;
    text->color = QColor("black");
    text->move(QPointF(-560, 330));
    // Nothing selected, as after a click beside the shapes.
    canvas->setCurShape(nullptr);
    canvas->update();
    shot(window, "snapshot_drawn", 150);

    // Saved under a fixed name, so the library shows it first.
    bool grabbed = false;
    QTimer::singleShot(0, [&]() {
        if (!QTest::qWaitFor([]() { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }, 5000))
            return;
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        dlg->selectFile("IMG_20261005143000");
        dlg->resize(900, 520);
        QTest::qWait(150);
        grabbed = saveImage(dlg->grab().toImage(), "save_dialog");
        static_cast<QDialog*>(dlg)->accept();
    });
    page->m_displayWidget->m_saveBtn->click();
    if (!grabbed)
        fail("the save dialog did not show");
    if (!QFile::exists(ZeDisplayWidget::pictureFolder() + "/IMG_20261005143000.JPG"))
        fail("the annotated picture was not saved");
}

void lessons(MainWindow& window, const QString& probes)
{
    window.onMenuItemSelected(1);
    auto* page = qobject_cast<ZeScopeWidget*>(window.m_tabWidget->currentPage());
    if (!page)
        return fail("the lessons page did not open");
    shot(&window, "lessons_cards", 500);
    struct Part { int lesson; const char* probes; int part; const char* name; };
    const Part parts[] = {
        {0, "compound", 5, "lesson_compound"},
        {2, "stereo", 8, "lesson_stereo"},
    };
    for (const Part& s : parts) {
        page->presentAt(s.lesson);
        QTest::qWait(150);
        auto* lesson = qobject_cast<ZeScopePresentWidget*>(page->lessonPage());
        if (!lesson || !hover(lesson, probes + "/" + s.probes + ".probes.json", s.part))
            fail("a lesson part was not hit");
        else
            shot(&window, s.name, 450);
    }
    page->presentAt(1);
    shot(&window, "lesson_camera", 450);
}

void camera(MainWindow& window, const QString& camList, const QString& samList)
{
    window.onMenuItemSelected(2);
    ZeCamWidget* page = cameraPage(window);
    if (!page || !waitForFrame(page))
        return fail("the camera page shows no picture");
    ZePanelWidget* side = page->m_displayWidget->m_panelWidget;
    openOnly(side, nullptr);
    shot(&window, "camera_live", 400);

    struct Section { ZePanel* panel; const char* name; };
    const Section sections[] = {
        {static_cast<ZePanel*>(side->m_expPanel), "panel_exposure"},
        {static_cast<ZePanel*>(side->m_wbPanel), "panel_whitebalance"},
        {static_cast<ZePanel*>(side->m_colorPanel), "panel_colour"},
        {static_cast<ZePanel*>(side->m_chromePanel), "panel_colourmode"},
        {static_cast<ZePanel*>(side->m_flipPanel), "panel_flip"},
    };
    for (const Section& s : sections) {
        if (!s.panel) {
            fail("a side panel section is missing");
            continue;
        }
        openOnly(side, s.panel);
        shot(&window, s.name, 150, kPanelPart);
    }
    openOnly(side, nullptr);

    // Snapshot and the measurement panel with each picker.
    emit side->m_capturePanel->snapBtnCicked();
    if (!page->m_displayWidget->isSnapshot())
        return fail("the snapshot did not start");
    shot(&window, "snapshot", 150);
    ZeMeasureBar* bar = page->m_displayWidget->m_measureBar;
    struct Tool { int id; const char* name; };
    const Tool tools[] = {
        {ACTION_LINE, "measure_line"},   {ACTION_SHAPE, "measure_shape"},
        {ACTION_TEXT, "measure_text"},   {ACTION_STICKER, "measure_sticker"},
        {ACTION_BORDER, "measure_frame"}, {ACTION_COMPARE, "measure_compare"},
        {ACTION_RULER, "measure_ruler"},
    };
    for (const Tool& t : tools) {
        ZeToolButton* b = bar->buttons.value(t.id);
        if (!b || !b->isEnabled()) {
            fail("a tool-bar button is missing or off");
            continue;
        }
        b->click();
        // A picker is about the panel; the line shows on the whole page.
        shot(&window, t.name, 150, t.id == ACTION_LINE || t.id == ACTION_RULER ? QRect() : kPickerPart);
        if (t.id == ACTION_COMPARE)
            compareWithSample(page, &window);
        // A second click ends a mode; a picker that stays is left for the next.
        if (bar->buttons.value(t.id)->isChecked())
            bar->buttons.value(t.id)->click();
        QTest::qWait(50);
    }
    annotate(page, &window);
    if (page->m_displayWidget->isSnapshot())
        page->m_displayWidget->m_cancelBtn->click();
    QTest::qWait(300);

    // The record dialog, then a few seconds of recording.
    bool grabbed = false;
    QTimer::singleShot(0, [&]() {
        if (!QTest::qWaitFor([]() { return QApplication::activeModalWidget() != nullptr; }, 5000))
            return;
        auto* dlg = qobject_cast<ZeRecordDialog*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        // The name the dialog proposes is the time of day; a fixed one keeps the picture the same.
        dlg->m_recordPanel->setFileName("20261005101500");
        QTest::qWait(150);
        grabbed = saveImage(dlg->grab().toImage(), "record_dialog");
        emit dlg->m_startBtn->clicked();
    });
    emit side->m_capturePanel->recordBtnClicked();
    if (!grabbed)
        fail("the record dialog did not show");
    if (page->camera() && page->camera()->isRecording()) {
        shot(&window, "recording", 1300);
        emit side->m_capturePanel->recordBtnClicked();
        QTest::qWait(300);
    } else {
        fail("the recording did not start");
    }

    // A camera of the second kind has the sharpness and noise section.
    writeList(camList, "");
    if (!QTest::qWaitFor([page]() { return !page->camera(); }, 5000))
        fail("the camera did not go when unplugged");
    writeList(samList, "dev1|awb1080|Bench Microscope\n");
    if (!waitForFrame(page)) {
        fail("the second camera shows no picture");
    } else {
        openOnly(side, static_cast<ZePanel*>(side->m_miscPanel));
        shot(&window, "panel_sharpness", 300, kPanelPart);
    }

    // Unplug everything: the page says there is no camera.
    writeList(samList, "");
    if (!QTest::qWaitFor([page]() { return !page->camera(); }, 5000))
        fail("the camera did not go when unplugged");
    shot(&window, "camera_none", 400);
}

void samples(MainWindow& window)
{
    window.onMenuItemSelected(3);
    auto* page = qobject_cast<ZeSampleWidget*>(window.m_tabWidget->currentPage());
    if (!page || page->files().isEmpty())
        return fail("the samples page lists no pictures");
    shot(&window, "samples", 300);
    page->onItemClicked(0);
    shot(&window, "sample_view", 300);
    page->onRightBtnClicked();
}

void library(MainWindow& window)
{
    window.onMenuItemSelected(4);
    auto* page = qobject_cast<ZeLibraryWidget*>(window.m_tabWidget->currentPage());
    if (!page || page->files().isEmpty())
        return fail("the library page lists no pictures");
    shot(&window, "library", 300);
    const QList<ZeThumbItem*> cards = page->thumbWidget()->findChildren<ZeThumbItem*>();
    if (cards.isEmpty())
        return fail("the library shows no cards");
    ZeThumbItem* card = cards.first();
    const QRect around = QRect(card->mapTo(&window, QPoint(0, 0)), card->size()).adjusted(-40, -40, 40, 40);
    // The pointer over a card shows its delete mark.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(card->m_thumbImage, &enter);
    shot(&window, "library_delete", 150, around);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(card->m_thumbImage, &leave);
    // A double click on the name opens the edit box.
    QLabel* name = card->m_thumbLabel->m_textLabel;
    QTest::mouseDClick(name, Qt::LeftButton, Qt::NoModifier, name->rect().center());
    if (!card->m_thumbLabel->isEditing())
        fail("the name of a card did not open for editing");
    else
        shot(&window, "library_rename", 150, around);
    card->m_thumbLabel->setEditState(false);
    page->onItemClicked(0);
    shot(&window, "library_open", 300);
    page->onRightBtnClicked();
}

void toolIcons()
{
    const char* names[] = {"line",   "arrow", "shape", "text", "pen",     "sticker", "border",
                           "crop",   "select", "undo", "redo", "compare", "ruler",   "guides"};
    for (const char* n : names) {
        QIcon icon(QString(":/images/measure/%1.svg").arg(n));
        // The icons are drawn for the blue of the bar; on white some vanish.
        QImage img(128, 128, QImage::Format_ARGB32_Premultiplied);
        img.fill(QColor("#2f99bd"));
        QPainter p(&img);
        icon.paint(&p, img.rect().adjusted(16, 16, -16, -16));
        p.end();
        saveImage(img, QString("tool_%1").arg(n));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s srcdir outdir probedir libdir\n", argv[0]);
        return 2;
    }
    // A home of its own, so nothing of the user's shows and nothing is left there.
    QTemporaryDir tmp(QDir::tempPath() + "/ze-helpshots-XXXXXX");
    if (!tmp.isValid())
        return 1;
    // The record dialog shows the folder: a plain home path reads well there.
    const QDir home(tmp.path() + "/home/pupil");
    QDir().mkpath(home.path());
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_PICTURES_DIR");
    const QString camList = home.path() + "/kelcam.devices";
    const QString samList = home.path() + "/kelsam.devices";
    writeList(camList, "scope1|hd1080|Class Microscope\n");
    writeList(samList, "");
    qputenv("KELCAM_SIM", camList.toLocal8Bit());
    qputenv("KELSAM_SIM", samList.toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    const QString src = QString::fromLocal8Bit(argv[1]);
    g_out = QString::fromLocal8Bit(argv[2]);
    const QString probes = QString::fromLocal8Bit(argv[3]);
    QDir().mkpath(g_out);
    ZeMapLoader::instance().initFrom(src, "en");
    ZeFont::instance().init();
    ZeLibLoader::instance().initFrom(QString::fromLocal8Bit(argv[4]));
    // The first frames at full detail, not the quick coarse field of a start.
    for (const char* lib : {"kelcam", "kelsam"}) {
        QLibrary sim(QString::fromLocal8Bit(argv[4]) + "/lib" + lib);
        using QuickStart = void (*)(int);
        const QByteArray fn = QByteArray(lib).replace(0, 1, "K") + "Sim_SetQuickStart";
        if (auto set = reinterpret_cast<QuickStart>(sim.resolve(fn.constData())))
            set(0);
    }

    // Pictures taken on earlier days, as a class's library holds them.
    const QString pictures = ZeDisplayWidget::pictureFolder();
    QDir().mkpath(pictures);
    const QDateTime day(QDate(2026, 10, 5), QTime(9, 12, 40));
    for (int i = 0; i < 5; ++i) {
        const QDateTime when = day.addSecs(i * 3700);
        QFile f(ZeDisplayWidget::proposedName(when) + ".JPG");
        if (!f.open(QIODevice::WriteOnly) || !madePicture(i).save(&f, "JPG", 90) || !f.flush()
            || !f.setFileTime(when, QFileDevice::FileModificationTime))
            fail("a library picture could not be made");
    }

    MainWindow window(0.6666667f, nullptr);
    window.setMinimumSize(1280, 720);
    window.resize(1280, 720);
    window.move(0, 0);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    shot(&window, "launch", 300);
    window.onGetStarted();
    shot(&window, "menu", 300);
    lessons(window, probes);
    camera(window, camList, samList);
    samples(window);
    library(window);
    window.onGlossaryTriggered();
    shot(&window, "glossary", 300);
    toolIcons();
    std::printf("helpshots: %d pictures failed\n", g_failed);
    return g_failed ? 1 : 0;
}
