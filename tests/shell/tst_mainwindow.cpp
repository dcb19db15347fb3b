#include "mainwindow.h"
#include "zemaploader.h"
#include "zebasewidget.h"
#include "zebutton.h"
#include "zecontentpages.h"
#include "zelaunchwidget.h"
#include "zemenuwidget.h"
#include "zetabwidget.h"

#include <QDesktopServices>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include <thread>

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
    // The pages are clicked where a user clicks them: the start button, a
    // menu card, a tab, a corner button.
    static void clickStart(ZeLaunchWidget* page)
    {
        QVERIFY(page->m_startBtn);
        QTest::mouseClick(page->m_startBtn, Qt::LeftButton);
    }
    static void clickCard(ZeMenuWidget* menu, int id)
    {
        for (ZeBaseWidget* card : menu->findChildren<ZeBaseWidget*>()) {
            if (card->id() == id) {
                QTest::mouseClick(card, Qt::LeftButton);
                return;
            }
        }
        QFAIL("no such card");
    }
    static void clickTab(ZeTabWidget* tabs, int index)
    {
        QVERIFY(tabs->tab(index));
        QTest::mouseClick(tabs->tab(index), Qt::LeftButton);
    }
    static QString pageClass(ZeTabWidget* tabs)
    {
        QWidget* page = tabs->currentPage();
        return page ? QString(page->metaObject()->className()) : QString();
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
        QPointer<ZeLaunchWidget> launch = w.m_launchWidget;
        QVERIFY(launch);
        QCOMPARE(w.m_stackedWidget->currentWidget(), launch.data());

        clickStart(launch);
        // The launch page goes at once, not later from the event loop.
        QVERIFY(launch.isNull());
        QVERIFY(!w.m_launchWidget);
        QVERIFY(w.m_menuWidget);
        QCOMPARE(w.m_stackedWidget->currentWidget(), w.m_menuWidget);

        clickCard(w.m_menuWidget, 3);
        QVERIFY(w.m_tabWidget);
        QCOMPARE(w.m_stackedWidget->currentWidget(), w.m_tabWidget);
        QCOMPARE(w.m_tabWidget->curTab(), 3);
        QCOMPARE(pageClass(w.m_tabWidget), QString("ZeSampleWidget"));
        QPointer<QWidget> firstSample = w.m_tabWidget->currentPage();

        clickTab(w.m_tabWidget, 0);
        QCOMPARE(w.m_stackedWidget->currentWidget(), w.m_menuWidget);
        QCOMPARE(w.m_tabWidget->curTab(), 0);
        QVERIFY(!w.m_tabWidget->currentPage());

        QVERIFY(firstSample.isNull());

        // Choosing the same card again must build a fresh page.
        clickCard(w.m_menuWidget, 3);
        QCOMPARE(w.m_tabWidget->curTab(), 3);
        QCOMPARE(pageClass(w.m_tabWidget), QString("ZeSampleWidget"));

        ZeTabWidget* tabs = w.m_tabWidget;
        clickTab(tabs, 0);
        QVERIFY(w.m_menuWidget->m_glossaryBtn);
        QTest::mouseClick(w.m_menuWidget->m_glossaryBtn, Qt::LeftButton);
        QCOMPARE(w.m_tabWidget, tabs);  // one tab page for the window's life
        QCOMPARE(w.m_stackedWidget->currentWidget(), w.m_tabWidget);
        QCOMPARE(w.m_tabWidget->curTab(), 5);
        QCOMPARE(pageClass(w.m_tabWidget), QString("ZeGlossaryWidget"));
    }

    void tabSwitchReplacesPage()
    {
        MainWindow w(1.0f);
        w.onGetStarted();
        w.onMenuItemSelected(1);
        QPointer<QWidget> first = w.m_tabWidget->currentPage();
        QCOMPARE(pageClass(w.m_tabWidget), QString("ZeScopeWidget"));
        clickTab(w.m_tabWidget, 4);
        QVERIFY(first.isNull());
        QCOMPARE(pageClass(w.m_tabWidget), QString("ZeLibraryWidget"));
    }

    void helpOpensPdfNextToProgram()
    {
        UrlSink sink;
        QDesktopServices::setUrlHandler("file", &sink, "open");
        MainWindow w(1.0f);
        w.onGetStarted();
        QVERIFY(w.m_menuWidget->m_helpBtn);
        QTest::mouseClick(w.m_menuWidget->m_helpBtn, Qt::LeftButton);
        w.onMenuItemSelected(2);
        // The tab page has only the help corner button.
        QVERIFY(!w.m_tabWidget->m_glossaryBtn);
        QVERIFY(w.m_tabWidget->m_helpBtn);
        QTest::mouseClick(w.m_tabWidget->m_helpBtn, Qt::LeftButton);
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
        // Not on the camera tab: delivered, but the page ignores it.
        for (int tab : {1, 3, 4, 5, 0}) {
            w.onMenuItemSelected(tab == 0 ? 2 : tab);
            if (tab == 0)
                w.m_tabWidget->setCurTab(0);  // back on the menu
            std::thread([&w] { MainWindow::vorlicamHotplugCallback(&w); }).join();
            QCoreApplication::processEvents();
            QVERIFY2(w.m_tabWidget->m_hotplugThreads.isEmpty(), qPrintable(QString::number(tab)));
        }

        w.onMenuItemSelected(2);
        std::thread([&w] {
            MainWindow::vorlicamHotplugCallback(&w);
            MainWindow::vorlisamHotplugCallback(7, &w);
        }).join();
        QTRY_COMPARE(w.m_tabWidget->m_hotplugThreads.size(), 2);
        for (QThread* t : w.m_tabWidget->m_hotplugThreads)
            QCOMPARE(t, QCoreApplication::instance()->thread());
    }

    void hotplugAfterWindowIsGoneIsDropped()
    {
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

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
