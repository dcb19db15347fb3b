/*
 * Drives MainWindow through its named buttons and slots, and checks which page is shown, which
 * pages are destroyed and where hotplug notifications arrive. The tab page is reached through the
 * launch and menu pages, so the tests that do not click call onGetStarted before
 * onMenuItemSelected. The hotplug tests call the static callbacks from a plain std::thread, with
 * the window's address as the untyped context.
 */
#include "mainwindow.h"
#include "zemaploader.h"
#include "zepages.h"

#include <QDesktopServices>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include <thread>

// Receives the URLs in place of the desktop. QDesktopServices calls the handler by its slot name,
// so this has to be a QObject with a slot taking a QUrl.
class UrlSink : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

class TestMainWindow : public QObject
{
    Q_OBJECT
private:
    static void click(QWidget* root, const char* name)
    {
        // Searches the whole tree below root by object name. A missing button is reported by name
        // before the click would use the null pointer.
        auto* b = root->findChild<QPushButton*>(name);
        QVERIFY2(b, name);
        QTest::mouseClick(b, Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        ZeMapLoader::instance().initFrom(ZE_SOURCE_DIR, "en");
    }

    void walkThroughPages()
    {
        MainWindow w(1.0f);
        w.show();
        // A QPointer becomes null when its widget is destroyed, which is how the test can tell a
        // deleted page from a hidden one.
        QPointer<ZeLaunchWidget> launch = w.m_launchWidget;
        QVERIFY(launch);
        QCOMPARE(w.m_stackedWidget->currentWidget(), launch.data());

        click(launch, "StartButton");
        // The launch page goes at once, not later from the event loop.
        QVERIFY(launch.isNull());
        QVERIFY(!w.m_launchWidget);
        QVERIFY(w.m_menuWidget);
        QCOMPARE(w.m_stackedWidget->currentWidget(), w.m_menuWidget);

        click(w.m_menuWidget, "MenuCard3");
        QVERIFY(w.m_tabWidget);
        QCOMPARE(w.m_stackedWidget->currentWidget(), w.m_tabWidget);
        QCOMPARE(w.m_tabWidget->curTab(), 3);
        QCOMPARE(w.m_tabWidget->currentPage()->objectName(), QString("ZeSampleWidget"));

        click(w.m_tabWidget, "Tab0");
        QCOMPARE(w.m_stackedWidget->currentWidget(), w.m_menuWidget);
        QCOMPARE(w.m_tabWidget->curTab(), 0);
        // Tab0 leads back to the menu: the tab widget stays, but its page is dropped and the index
        // returns to 0.
        QVERIFY(!w.m_tabWidget->currentPage());

        // Choosing the same card again must build a fresh page.
        click(w.m_menuWidget, "MenuCard3");
        QCOMPARE(w.m_tabWidget->curTab(), 3);
        QVERIFY(w.m_tabWidget->currentPage());

        ZeTabWidget* tabs = w.m_tabWidget;
        click(tabs, "Tab0");
        click(w.m_menuWidget, "GlossaryButton");
        QCOMPARE(w.m_tabWidget, tabs);  // one tab page for the window's life
        QCOMPARE(w.m_tabWidget->curTab(), 5);
        QCOMPARE(w.m_tabWidget->currentPage()->objectName(), QString("ZeGlossaryWidget"));
    }

    void tabSwitchReplacesPage()
    {
        MainWindow w(1.0f);
        w.onGetStarted();
        w.onMenuItemSelected(1);
        QPointer<QWidget> first = w.m_tabWidget->currentPage();
        QCOMPARE(first->objectName(), QString("ZeScopeWidget"));
        click(w.m_tabWidget, "Tab4");
        QVERIFY(first.isNull());
        QCOMPARE(w.m_tabWidget->currentPage()->objectName(), QString("ZeLibraryWidget"));
    }

    void helpOpensPdfNextToProgram()
    {
        UrlSink sink;
        // Catches "file" URLs so that no viewer starts during the test.
        QDesktopServices::setUrlHandler("file", &sink, "open");
        MainWindow w(1.0f);
        w.onGetStarted();
        click(w.m_menuWidget, "HelpButton");
        // The second way to the same help file is the tab page's signal, so two equal URLs are
        // expected below.
        w.onMenuItemSelected(2);
        emit w.m_tabWidget->helpTriggered();
        // Qt keeps a pointer to the sink, a local object, so the handler must be removed before
        // the test returns.
        QDesktopServices::unsetUrlHandler("file");

        const QUrl expected = QUrl::fromLocalFile(QCoreApplication::applicationDirPath()
                                                  + "/help/help.pdf");
        QCOMPARE(sink.urls.size(), 2);
        QCOMPARE(sink.urls.at(0), expected);
        QCOMPARE(sink.urls.at(1), expected);
    }

    void hotplugFromSdkThreadReachesGuiThread()
    {
        MainWindow w(1.0f);
        w.onGetStarted();
        w.onMenuItemSelected(1);

        // Not on the camera tab: delivered, but the page ignores it.
        std::thread([&w] { MainWindow::vorlicamHotplugCallback(&w); }).join();
        // The thread has been joined, so whatever it queued for the window is waiting by now and
        // is delivered here.
        QCoreApplication::processEvents();
        QVERIFY(w.m_tabWidget->m_hotplugThreads.isEmpty());

        w.onMenuItemSelected(2);
        std::thread([&w] {
            MainWindow::vorlicamHotplugCallback(&w);
            MainWindow::vorlisamHotplugCallback(7, &w);
        }).join();
        // Delivery needs the event loop of this thread. QTRY_COMPARE keeps it running until both
        // notifications have arrived or the time is up.
        QTRY_COMPARE(w.m_tabWidget->m_hotplugThreads.size(), 2);
        for (QThread* t : w.m_tabWidget->m_hotplugThreads)
            QCOMPARE(t, QCoreApplication::instance()->thread());
    }

    void hotplugAfterWindowIsGoneIsDropped()
    {
        // A second window stays alive so that a notification sent to the wrong one would show in
        // the spy.
        MainWindow live(1.0f);
        QSignalSpy spy(&live, &MainWindow::eventHotPlug);
        auto* gone = new MainWindow(1.0f);
        void* stale = gone;
        delete gone;
        // The SDK still holds the old pointer; a late notification must be
        // dropped, not delivered to another window or to freed memory.
        std::thread([stale] {
            MainWindow::vorlicamHotplugCallback(stale);
            MainWindow::vorlisamHotplugCallback(1, stale);
            MainWindow::vorlicamHotplugCallback(nullptr);
        }).join();
        QCOMPARE(spy.count(), 0);
    }
};

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
