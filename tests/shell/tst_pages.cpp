/*
 * Drives the launch, menu and tab pages on their own, without a main window, and checks their
 * geometry, signals, colours, captions and pictures. The data functions feed rows to the test of
 * the same name, which builds a new page for the row, so widget state does not pass between rows.
 * What the tests do share is global: the window ratio, the string table and the font. The ratio is
 * put back before each test, and a test that changes the strings reloads them itself. Clicks and
 * hover events go straight to the widgets; animated results are polled for instead of read at
 * once.
 */
#include "zebasewidget.h"
#include "zebutton.h"
#include "zecontentpages.h"
#include "zefont.h"
#include "zeglobal.h"
#include "zelaunchwidget.h"
#include "zemaploader.h"
#include "zemenuwidget.h"
#include "zetabwidget.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Test data is stored as QVariant, so the tab paths in tabTransitions_data need a metatype for
// their list type.
Q_DECLARE_METATYPE(QList<int>)

class UrlSink : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Qt finds this handler by the name "open" given to setUrlHandler, so it must stay a slot
    // taking one QUrl.
    void open(const QUrl& url) { urls.append(url); }
};

// Notes, at the moment a child is added to the tab page, whether the page
// that was current before is already gone.
class ChildWatch : public QObject
{
public:
    // Clears itself when the page is destroyed. A page merely scheduled with deleteLater would
    // still show here as alive.
    QPointer<QWidget> old;
    // One entry for each child added while the filter is installed, so its length also counts the
    // additions.
    QList<bool> oldGoneAtAdd;
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Qt sends ChildAdded synchronously while the child is being attached, so this sees the
        // exact order of destroying and creating, which a check after the tab change could not.
        if (e->type() == QEvent::ChildAdded)
            oldGoneAtAdd.append(old.isNull());
        // Only watches: returning false lets the tab page handle the event as usual.
        return false;
    }
};

class TestPages : public QObject
{
    Q_OBJECT
private:
    // Sent synchronously, so the widget has reacted before this returns, and the real pointer
    // position plays no part.
    static void enter(QWidget* w)
    {
        QEvent e(QEvent::Enter);
        QApplication::sendEvent(w, &e);
    }
    static void leave(QWidget* w)
    {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(w, &e);
    }
    // Sorted by id because the order of findChildren follows the widget tree. With ids 1 to 4, the
    // card with a given id is then at index id - 1.
    static QList<ZeBaseWidget*> cards(ZeMenuWidget& menu)
    {
        QList<ZeBaseWidget*> list = menu.findChildren<ZeBaseWidget*>();
        std::sort(list.begin(), list.end(),
                  [](ZeBaseWidget* a, ZeBaseWidget* b) { return a->id() < b->id(); });
        return list;
    }
    // Takes all that follows the first colon, so a sheet of the form "name:#2f99bd" yields
    // "#2f99bd". A trailing semicolon or second property would stay in the result and fail the
    // comparison.
    static QString separatorColour(ZeTabWidget& tabs, int i)
    {
        return tabs.separator(i)->styleSheet().section(':', 1);
    }

private slots:
    void initTestCase()
    {
        // Loads the English strings that the caption checks compare with, such as "MICROSCOPE".
        ZeMapLoader::instance().initFrom(ZE_SOURCE_DIR, "en");
        ZeFont::instance().init();
    }
    // Runs before every test and every data row. Without it the 0.6666667 of a 1280x720 row would
    // leak into later tests that expect full-size pixels, such as the 340x460 cards.
    void init() { g_windowRatio = 1.0f; }

    void cornerButtons_data()
    {
        QTest::addColumn<float>("ratio");
        QTest::addColumn<QSize>("page");
        QTest::addColumn<bool>("tabPage");
        QTest::addColumn<QPoint>("help");
        QTest::addColumn<QPoint>("glossary");
        QTest::addColumn<int>("side");
        // At full size the glossary button starts 120 pixels left of the help button: 100 for the
        // button and 20 for the gap.
        QTest::newRow("menu 1920x1080") << 1.0f << QSize(1920, 1080) << false << QPoint(1779, 939)
                                        << QPoint(1659, 939) << 100;
        // The empty glossary point is a filler; the test compares that position only when the
        // button exists.
        QTest::newRow("tab 1920x1080") << 1.0f << QSize(1920, 1080) << true << QPoint(1779, 939)
                                       << QPoint() << 100;
        // m = 27.17, buttons 67: x = 1280 - 27.17 - 67 = 1185.8, glossary 80.6 further left.
        QTest::newRow("menu 1280x720") << 0.6666667f << QSize(1280, 720) << false
                                       << QPoint(1185, 625) << QPoint(1105, 625) << 67;
        // The side is rounded, 100 x 0.6666667 = 66.7 giving 67, while positions are truncated: y
        // = 720 - 27.17 - 67 = 625.8 gives 625.
        QTest::newRow("tab 1280x720") << 0.6666667f << QSize(1280, 720) << true
                                      << QPoint(1185, 625) << QPoint() << 67;
    }

    void cornerButtons()
    {
        QFETCH(float, ratio);
        QFETCH(QSize, page);
        QFETCH(bool, tabPage);
        QFETCH(QPoint, help);
        QFETCH(QPoint, glossary);
        QFETCH(int, side);
        // Set before the page is built, so that construction and layout both see the ratio of this
        // row.
        g_windowRatio = ratio;
        // The cast gives both branches of the conditional a common type. The buttons under test
        // are members of that shared base.
        QScopedPointer<ZeBackgroundWidget> w(tabPage ? static_cast<ZeBackgroundWidget*>(new ZeTabWidget)
                                                     : new ZeMenuWidget);
        w->resize(page);
        w->show();
        // Positions are read only once the window is exposed, after the resize to the row's page
        // size has been delivered.
        QVERIFY(QTest::qWaitForWindowExposed(w.data()));
        QVERIFY(w->m_helpBtn);
        QCOMPARE(w->m_helpBtn->size(), QSize(side, side));
        QCOMPARE(w->m_helpBtn->pos(), help);
        QCOMPARE(bool(w->m_glossaryBtn), !tabPage);
        if (w->m_glossaryBtn)
            QCOMPARE(w->m_glossaryBtn->pos(), glossary);
        // The name and the style sheet belong together: the "#BackgroundWidget" selector matches
        // by object name, which keeps the background image off the child widgets.
        QCOMPARE(w->objectName(), QString("BackgroundWidget"));
        QVERIFY(w->styleSheet().startsWith("#BackgroundWidget{border-image:url(:/images/main/"));
    }

    // Both spies are checked after each click, so swapped or doubled connections fail as well as
    // missing ones.
    void cornerButtonsEmit()
    {
        ZeMenuWidget menu;
        QSignalSpy glossary(&menu, &ZeBackgroundWidget::glossaryTriggered);
        QSignalSpy help(&menu, &ZeBackgroundWidget::helpTriggered);
        QTest::mouseClick(menu.m_glossaryBtn, Qt::LeftButton);
        QCOMPARE(glossary.count(), 1);
        QCOMPARE(help.count(), 0);
        QTest::mouseClick(menu.m_helpBtn, Qt::LeftButton);
        QCOMPARE(help.count(), 1);
        QCOMPARE(glossary.count(), 1);
    }

    void footerLinksOpenInTheBrowser()
    {
        UrlSink sink;
        // Diverts https links to the sink, so the test starts no browser and can compare the exact
        // address.
        QDesktopServices::setUrlHandler("https", &sink, "open");
        ZeMenuWidget menu;
        QLabel* footer = nullptr;
        // The footer is recognised by its text, which must therefore equal the "id_copyright"
        // string exactly.
        for (QLabel* l : menu.findChildren<QLabel*>())
            if (l->text() == ZeMapLoader::instance().value("id_copyright"))
                footer = l;
        QVERIFY(footer);
        QCOMPARE(footer->height(), 45);
        // Emitting the signal stands in for a click on the link, whose place inside the text
        // depends on the font.
        emit footer->linkActivated("https://orvana.example/support");
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(sink.urls, QList<QUrl>{QUrl("https://orvana.example/support")});
    }

    void launchPagePositions_data()
    {
        QTest::addColumn<float>("ratio");
        QTest::addColumn<QSize>("page");
        QTest::addColumn<QPoint>("logo");
        QTest::addColumn<QPoint>("student");
        QTest::addColumn<QPoint>("camera");
        QTest::addColumn<QPoint>("tint");
        // 1920 - 600 - 30.5 = 1289.5, 1080 - 600 - 100.5 = 379.5, truncated.
        QTest::newRow("1920x1080") << 1.0f << QSize(1920, 1080) << QPoint(40, 60) << QPoint(0, 180)
                                   << QPoint(1289, 379) << QPoint(1609, 979);
        // Logo offsets are rounded, 40 x 0.6666667 = 26.7 giving 27, but the camera is truncated:
        // x = 1280 - 400 - 20.3 = 859.7 gives 859. Its y lands just under 253, because the ratio
        // is slightly more than two thirds, and becomes 252.
        QTest::newRow("1280x720") << 0.6666667f << QSize(1280, 720) << QPoint(27, 40)
                                  << QPoint(0, 120) << QPoint(859, 252) << QPoint(1072, 652);
    }

    void launchPagePositions()
    {
        QFETCH(float, ratio);
        QFETCH(QSize, page);
        QFETCH(QPoint, logo);
        QFETCH(QPoint, student);
        QFETCH(QPoint, camera);
        QFETCH(QPoint, tint);
        g_windowRatio = ratio;
        ZeLaunchWidget w;
        w.resize(page);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.m_logoWidget->pos(), logo);
        QCOMPARE(w.m_studentWidget->pos(), student);
        QCOMPARE(w.m_cameraWidget->pos(), camera);
        QCOMPARE(w.m_tintLabel->pos(), tint);
        // The launch page shares the background base class but has neither corner button.
        QVERIFY(!w.m_glossaryBtn && !w.m_helpBtn);
        QCOMPARE(w.m_startBtn->size(), QSize(ZeScaled(400), ZeScaled(90)));
        // The start button is centred and not covered by the pictures.
        const QPoint mid = w.m_startBtn->mapTo(&w, w.m_startBtn->rect().center());
        // Probes the centre and a point 5 pixels inside the left edge, where an overlapping
        // picture could cover the button while leaving its middle free.
        for (const QPoint& p : {mid, w.m_startBtn->mapTo(&w, QPoint(5, w.m_startBtn->height() / 2))}) {
            QWidget* hit = w.childAt(p);
            // childAt returns the innermost child at the point, so a label inside the button
            // counts as the button itself.
            QVERIFY(hit == w.m_startBtn || w.m_startBtn->isAncestorOf(hit));
        }
        // One pixel of slack absorbs the integer halving of the widths.
        QVERIFY(qAbs(mid.x() - page.width() / 2) <= 1);
    }

    // Press and release are sent separately to show that the page starts on release, and only
    // once.
    void startButtonStartsOnce()
    {
        ZeLaunchWidget w;
        QSignalSpy spy(&w, &ZeLaunchWidget::getStarted);
        QTest::mousePress(w.m_startBtn, Qt::LeftButton);
        QCOMPARE(spy.count(), 0);
        QTest::mouseRelease(w.m_startBtn, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(w.m_startBtn->contentsMargins(), QMargins(60, 25, 60, 25));
        QCOMPARE(w.m_startBtn->m_textLabel->text(), ZeMapLoader::instance().value("id_start"));
    }

    void gradientLinesNeverNegative()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("wide.xml");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Makes the first title part far wider than the second, the case in which the gradient
        // lines have no room left.
        f.write("<r><string><str id=\"id_title_part1\" val=\"A very much longer first part\"/>"
                "<str id=\"id_title_part2\" val=\"Hi\"/></string></r>");
        // Closing flushes the text to disk before the loader opens the same path.
        f.close();
        ZeMapLoader::instance().loadXML(path, false);
        QList<int> widths;
        {
            ZeLaunchWidget w;
            for (ZeGradientLine* line : w.findChildren<ZeGradientLine*>())
                widths.append(line->minimumWidth());
        }
        // Restores the normal strings before the comparison: a failing QCOMPARE leaves the
        // function at once, and later tests would then run with the altered title.
        ZeMapLoader::instance().initFrom(ZE_SOURCE_DIR, "en");
        // The extra parentheses keep the macro from splitting the list at its comma.
        QCOMPARE(widths, (QList<int>{0, 0}));

        // Counterpart to the zero case: with the normal title the lines must have a real width, so
        // a constant zero would not pass.
        ZeLaunchWidget normal;
        for (ZeGradientLine* line : normal.findChildren<ZeGradientLine*>())
            QVERIFY(line->minimumWidth() > 0);
    }

    void menuCardsEmitTheirNumber_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("caption");
        QTest::newRow("microscope") << 1 << "MICROSCOPE";
        QTest::newRow("camera") << 2 << "CAMERA";
        QTest::newRow("samples") << 3 << "SAMPLES";
        QTest::newRow("library") << 4 << "LIBRARY";
    }

    void menuCardsEmitTheirNumber()
    {
        QFETCH(int, id);
        QFETCH(QString, caption);
        ZeMenuWidget menu;
        QList<ZeBaseWidget*> list = cards(menu);
        QCOMPARE(list.size(), 4);
        ZeBaseWidget* card = list.at(id - 1);
        QCOMPARE(card->id(), id);
        QCOMPARE(card->size(), QSize(340, 460));
        QVERIFY(card->isClickable());
        // isHidden reports an explicit hide, so it is meaningful here although the menu itself is
        // never shown.
        QVERIFY(card->barLabel()->isHidden());
        ZeMenuItem* item = card->findChild<ZeMenuItem*>();
        QVERIFY(item);
        QCOMPARE(item->textLabel()->text(), caption);
        // Cuts the resource path out of the style sheet: "image:url(:/a.png)" becomes ":/a.png)"
        // after the bracket, then ":/a.png". It relies on the closing bracket being the last
        // character.
        QVERIFY(QFile::exists(item->iconLabel()->styleSheet().section('(', 1).chopped(1)));
        QSignalSpy spy(&menu, &ZeMenuWidget::menuItemSelected);
        // Clicks the picture rather than the card, so the event has to travel up from the label to
        // the clickable parent.
        QTest::mouseClick(item->iconLabel(), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), id);
    }

    // A card rests at scale 0.96 and grows to 1.0 under the pointer. The scale is polled because
    // the change takes time.
    void menuCardHover()
    {
        ZeMenuWidget menu;
        menu.resize(1920, 1080);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        ZeBaseWidget* card = cards(menu).at(1);
        ZeMenuItem* item = card->findChild<ZeMenuItem*>();
        QTRY_COMPARE(item->layout()->contentsMargins().top(), 19);  // 20.5 x 0.96
        QCOMPARE(item->textLabel()->styleSheet(), QString("color:#2f99bd"));

        enter(card);
        QTRY_COMPARE(card->scale(), 1.0);
        // At full scale the margin is 20.5 x 1.0, truncated to 20.
        QTRY_COMPARE(item->layout()->contentsMargins().top(), 20);
        QCOMPARE(item->textLabel()->styleSheet(), QString("color:#2bbda9"));
        QTRY_COMPARE(card->layout()->contentsMargins().top(), 25);
        // The picture must stay square after scaling.
        QCOMPARE(item->iconLabel()->height(), item->iconLabel()->width());

        leave(card);
        QTRY_COMPARE(card->scale(), 0.96);
        QTRY_COMPARE(item->layout()->contentsMargins().top(), 19);
        QCOMPARE(item->textLabel()->styleSheet(), QString("color:#2f99bd"));
        // The neighbours never moved.
        QCOMPARE(cards(menu).at(0)->scale(), 0.96);
    }

    // Each row gives the tabs to select in order, then the six separator colours, the page class
    // and the number of returnMenu signals expected at the end.
    void tabTransitions_data()
    {
        QTest::addColumn<QList<int>>("path");
        QTest::addColumn<QStringList>("separators");
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("returns");
        // B is the initial colour, G marks the selected tab and L a tab that was left. Tabs 1 to 4
        // colour separators i - 1 and i, tab 5 only separator 5, tab 0 none. For 3 then 4:
        // separators 2 and 3 turn G, then L on leaving, then 3 and 4 turn G, which gives B, B, L,
        // G, G, B.
        const QString B = "#2f99bd", G = "#2bbda9", L = "#53c0e2";
        QTest::newRow("start") << QList<int>{} << QStringList{B, B, B, B, B, B} << QString() << 0;
        QTest::newRow("3 to 4") << QList<int>{3, 4} << QStringList{B, B, L, G, G, B}
                                << "ZeLibraryWidget" << 0;
        QTest::newRow("5 to 1") << QList<int>{5, 1} << QStringList{G, G, B, B, B, L}
                                << "ZeScopeWidget" << 0;
        QTest::newRow("2 to 0") << QList<int>{2, 0} << QStringList{B, L, L, B, B, B} << QString()
                                << 1;
        QTest::newRow("1 to 5 in order") << QList<int>{1, 2, 3, 4, 5}
                                         << QStringList{L, L, L, L, L, G} << "ZeGlossaryWidget" << 0;
        QTest::newRow("same tab twice") << QList<int>{2, 2} << QStringList{B, G, G, B, B, B}
                                        << "ZeCamWidget" << 0;
        // Tab 0 is already current at the start, so selecting it is no return to the menu and
        // emits nothing.
        QTest::newRow("0 while on 0") << QList<int>{0} << QStringList{B, B, B, B, B, B} << QString()
                                      << 0;
        // Indexes 6 and -1 lie outside 0 to 5 and must leave tab 3, its page and its colours as
        // they were.
        QTest::newRow("out of range") << QList<int>{3, 6, -1} << QStringList{B, B, G, G, B, B}
                                      << "ZeSampleWidget" << 0;
    }

    void tabTransitions()
    {
        QFETCH(QList<int>, path);
        QFETCH(QStringList, separators);
        QFETCH(QString, page);
        QFETCH(int, returns);
        ZeTabWidget tabs;
        QSignalSpy back(&tabs, &ZeTabWidget::returnMenu);
        for (int i : path)
            tabs.setCurTab(i);
        QStringList got;
        for (int i = 0; i < 6; ++i)
            got << separatorColour(tabs, i);
        QCOMPARE(got, separators);
        // With no current page this yields an empty string, matching the rows that expect none.
        QCOMPARE(tabs.currentPage() ? QString(tabs.currentPage()->metaObject()->className())
                                    : QString(),
                 page);
        QCOMPARE(back.count(), returns);
        // Exactly the current tab is drawn selected; tab 0 never is.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(tabs.tab(i)->isSelected(), i != 0 && i == tabs.curTab());
        // Counts the content pages still in the tree, so a replaced page that was only hidden
        // would be noticed.
        QCOMPARE(tabs.findChildren<ZeContentWidget*>().size(), page.isEmpty() ? 0 : 1);
    }

    void oldPageGoesBeforeTheNewOne()
    {
        ZeTabWidget tabs;
        ChildWatch watch;
        tabs.setCurTab(3);
        watch.old = tabs.currentPage();
        // Installed after the first page is in place, so only the change from tab 3 to tab 4 is
        // recorded.
        tabs.installEventFilter(&watch);
        tabs.setCurTab(4);
        tabs.removeEventFilter(&watch);
        QVERIFY(watch.old.isNull());
        // Exactly one entry: a single child was added, and the old page was already destroyed by
        // then.
        QCOMPARE(watch.oldGoneAtAdd, QList<bool>{true});
        auto* lib = qobject_cast<ZeLibraryWidget*>(tabs.currentPage());
        QVERIFY(lib);
        QCOMPARE(lib->type(), WIDGET_LIBRARY);
    }

    void clickingTheCurrentTabKeepsThePage()
    {
        ZeTabWidget tabs;
        QTest::mouseClick(tabs.tab(2), Qt::LeftButton);
        QPointer<QWidget> cam = tabs.currentPage();
        QVERIFY(qobject_cast<ZeCamWidget*>(cam));
        QTest::mouseClick(tabs.tab(2), Qt::LeftButton);
        // The QPointer would be null had the page been rebuilt, so this proves that the same
        // object survived the second click.
        QCOMPARE(tabs.currentPage(), cam.data());
        // Created only now, so it counts just the click on tab 0.
        QSignalSpy back(&tabs, &ZeTabWidget::returnMenu);
        QTest::mouseClick(tabs.tab(0), Qt::LeftButton);
        QVERIFY(cam.isNull());
        QCOMPARE(back.count(), 1);
        QCOMPARE(tabs.curTab(), 0);
    }

    void tabCaptionsAndPictures()
    {
        ZeTabWidget tabs;
        const char* keys[] = {"id_menu", "id_microscope", "id_camera", "id_sample", "id_library",
                              "id_glossary"};
        for (int i = 0; i < 6; ++i) {
            const QString text = ZeMapLoader::instance().value(keys[i]);
            // Rules out an empty string, which would otherwise match an empty caption.
            QVERIFY(!text.isEmpty());
            QCOMPARE(tabs.tab(i)->textLabel()->text(), text.toUpper());
            QCOMPARE(tabs.tab(i)->index(), i);
            // Only the glossary tab shows an icon beside its caption.
            QCOMPARE(tabs.tab(i)->iconLabel()->isHidden(), i != 5);
            QCOMPARE(tabs.tab(i)->width(), 220);
        }
        QCOMPARE(tabs.tab(1)->textLabel()->text(), QString("MICROSCOPE"));
        QLabel* icon = tabs.tab(5)->iconLabel();
        QCOMPARE(icon->styleSheet(), QString("image:url(:/images/main/glossary_blue.png);padding:8.5px"));
        tabs.setCurTab(5);
        // The icon is a separate picture for each state, so it has to change together with the
        // caption colour, and change back when the tab is left.
        QCOMPARE(icon->styleSheet(), QString("image:url(:/images/main/glossary_white.png);padding:8.5px"));
        QCOMPARE(tabs.tab(5)->textLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
        tabs.setCurTab(1);
        QCOMPARE(icon->styleSheet(), QString("image:url(:/images/main/glossary_blue.png);padding:8.5px"));
        QCOMPARE(tabs.tab(5)->textLabel()->palette().color(QPalette::WindowText), QColor("#176580"));
        QVERIFY(QFile::exists(":/images/main/glossary_blue.png"));
        QVERIFY(QFile::exists(":/images/main/glossary_white.png"));
    }

    void tabHoverTint()
    {
        ZeTabWidget tabs;
        tabs.setCurTab(1);
        ZeTab* other = tabs.tab(3);
        QColor tint("#2bbda9");
        // Hovering uses the selection colour at one fifth opacity; the palette must match in alpha
        // as well.
        tint.setAlphaF(0.2);
        enter(other);
        QCOMPARE(other->palette().color(QPalette::Window), tint);
        leave(other);
        QCOMPARE(other->palette().color(QPalette::Window), QColor(Qt::transparent));
        // The selected tab keeps its colour under the pointer.
        enter(tabs.tab(1));
        QCOMPARE(tabs.tab(1)->palette().color(QPalette::Window), QColor("#2bbda9"));
        leave(tabs.tab(1));
        QCOMPARE(tabs.tab(1)->palette().color(QPalette::Window), QColor("#2bbda9"));
    }

    void everyPagePictureIsThere_data()
    {
        QTest::addColumn<QString>("path");
        // A lower bound, so a larger picture can be put in without touching the test.
        QTest::addColumn<QSize>("atLeast");
        const char* full[] = {"launch_background", "menu_background", "background"};
        for (const char* n : full)
            QTest::newRow(n) << QString(":/images/main/%1.png").arg(n) << QSize(1920, 1080);
        QTest::newRow("launch_student") << ":/images/main/launch_student.png" << QSize(900, 900);
        QTest::newRow("launch_camera") << ":/images/main/launch_camera.png" << QSize(600, 600);
        QTest::newRow("launch_logo") << ":/images/main/launch_logo.png" << QSize(300, 60);
        QTest::newRow("logo") << ":/images/main/logo.png" << QSize(270, 54);
        const char* icons[] = {"glossary_black", "help", "glossary_blue", "glossary_white"};
        for (const char* n : icons)
            QTest::newRow(n) << QString(":/images/main/%1.png").arg(n) << QSize(60, 60);
        const char* cardPics[] = {"microscope", "camera", "sample", "library"};
        for (const char* n : cardPics)
            QTest::newRow(n) << QString(":images/main/%1.png").arg(n) << QSize(250, 250);
        QTest::newRow("left arrow") << ":/images/main/left_lightblue.png" << QSize(30, 30);
        QTest::newRow("right arrow") << ":/images/main/right_lightblue.png" << QSize(30, 30);
        QTest::newRow("start") << ":/images/main/launch_start.png" << QSize(36, 36);
    }

    void everyPagePictureIsThere()
    {
        QFETCH(QString, path);
        QFETCH(QSize, atLeast);
        QImage img(path);
        // The image is null when the resource is missing and also when it cannot be decoded.
        QVERIFY2(!img.isNull(), qPrintable(path));
        QVERIFY(img.width() >= atLeast.width() && img.height() >= atLeast.height());
        // Not blank: opaque pixels, and not one flat colour all over.
        QSet<QRgb> colours;
        int opaque = 0;
        // Samples a grid of about 40 by 40 points: 1080 rows give a step of 27. A 36-pixel picture
        // would give a step of 0 and loop forever, hence the minimum of 1.
        for (int y = 0; y < img.height(); y += qMax(1, img.height() / 40))
            for (int x = 0; x < img.width(); x += qMax(1, img.width() / 40)) {
                colours.insert(img.pixel(x, y));
                // The comparison adds 1 for each sample with alpha above 200.
                opaque += qAlpha(img.pixel(x, y)) > 200;
            }
        QVERIFY2(opaque > 0 && colours.size() >= 2, qPrintable(path));
    }
};

// Creates the QApplication that widgets need and runs the private slots. The moc file is included
// below because the Q_OBJECT classes are defined in this source file.
QTEST_MAIN(TestPages)
#include "tst_pages.moc"
