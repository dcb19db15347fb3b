#include "mainwindow.h"
#include "zemaploader.h"
#include "zebasewidget.h"
#include "zebutton.h"
#include "zedialog.h"
#include "zecontentpages.h"
#include "zelaunchwidget.h"
#include "zemenuwidget.h"
#include "zetabwidget.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <memory>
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
        w.onMenuItemSelected(1);
        QList<QThread*> forwarded;
        connect(w.m_tabWidget, &ZeTabWidget::hotplugForwarded, this,
                [&forwarded] { forwarded << QThread::currentThread(); });
        // Not on the camera tab: delivered, but the page ignores it.
        for (int tab : {1, 3, 4, 5, 0}) {
            w.onMenuItemSelected(tab == 0 ? 2 : tab);
            if (tab == 0)
                w.m_tabWidget->setCurTab(0);  // back on the menu
            std::thread([&w] { MainWindow::vorlicamHotplugCallback(&w); }).join();
            QCoreApplication::processEvents();
            QVERIFY2(forwarded.isEmpty(), qPrintable(QString::number(tab)));
        }

        w.onMenuItemSelected(2);
        std::thread([&w] {
            MainWindow::vorlicamHotplugCallback(&w);
            MainWindow::vorlisamHotplugCallback(7, &w);
        }).join();
        // Queued to the GUI thread: nothing before the event loop turns.
        QVERIFY(forwarded.isEmpty());
        QTRY_COMPARE(forwarded.size(), 2);
        for (QThread* t : forwarded)
            QCOMPARE(t, QCoreApplication::instance()->thread());
    }

    // An SDK asked to enumerate from inside the notification may notify
    // again on the same thread: the guard must not hold its lock then.
    void notificationFromInsideTheSlotReturns()
    {
        auto* w = new MainWindow(1.0f);
        auto inner = std::make_shared<std::atomic<int>>(0);
        connect(w, &MainWindow::eventHotPlug, w, [w, inner] {
            if (inner->fetch_add(1) == 0)
                MainWindow::vorlisamHotplugCallback(3, w);
        }, Qt::DirectConnection);
        auto returned = std::make_shared<std::atomic<bool>>(false);
        std::thread([w, returned] {
            MainWindow::vorlicamHotplugCallback(w);
            *returned = true;
        }).detach();
        QElapsedTimer clock;
        clock.start();
        while (!*returned && clock.elapsed() < 5000)
            QTest::qWait(10);
        // A thread stuck on the lock would also block the window's
        // destructor; stop here rather than hang.
        if (!*returned)
            qFatal("a notification from inside the hot-plug slot did not return");
        QCOMPARE(inner->load(), 2);
        delete w;
    }

    // A notification already running on an SDK thread when the window goes
    // finishes before the window is destroyed.
    void windowWaitsForRunningNotification()
    {
        auto* w = new MainWindow(1.0f);
        struct State {
            std::atomic<bool> entered{false}, destroyed{false}, destroyedDuringSlot{false};
        };
        auto st = std::make_shared<State>();
        connect(w, &QObject::destroyed, [st] { st->destroyed = true; });
        connect(w, &MainWindow::eventHotPlug, w, [st] {
            st->entered = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            st->destroyedDuringSlot = st->destroyed.load();
        }, Qt::DirectConnection);
        std::thread sdk([w] { MainWindow::vorlicamHotplugCallback(w); });
        while (!st->entered)
            std::this_thread::yield();
        delete w;
        sdk.join();
        QVERIFY(st->destroyed);
        QVERIFY(!st->destroyedDuringSlot);
    }

    void hotplugAfterWindowIsGoneIsDropped()
    {
        auto* gone = new MainWindow(1.0f);
        void* stale = gone;
        delete gone;
        // The window of the program now; the SDK still holds the old pointer.
        MainWindow live(1.0f);
        QVERIFY(static_cast<void*>(&live) != stale);
        QSignalSpy spy(&live, &MainWindow::eventHotPlug);
        // A late notification must be dropped, not delivered to another
        // window or to freed memory.
        std::thread([stale] {
            MainWindow::vorlicamHotplugCallback(stale);
            MainWindow::vorlisamHotplugCallback(1, stale);
            MainWindow::vorlicamHotplugCallback(nullptr);
        }).join();
        QCOMPARE(spy.count(), 0);
        // The live window's own notifications still arrive.
        std::thread([&live] { MainWindow::vorlisamHotplugCallback(1, &live); }).join();
        QCOMPARE(spy.count(), 1);
    }

    // Offscreen, like a machine without a PDF viewer, opens no documents:
    // Help then says so and where the guide is.
    void helpWithoutPdfViewer()
    {
        QDesktopServices::unsetUrlHandler("file");
        QTemporaryFile probe;
        QVERIFY(probe.open());
        QVERIFY2(!QDesktopServices::openUrl(QUrl::fromLocalFile(probe.fileName())),
                 "this platform opens documents; the case needs one that cannot");

        MainWindow w(1.0f);
        w.onGetStarted();
        QString title;
        QStringList texts;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<ZeDialog*>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll.stop();
            title = box->navBar()->titleLabel()->text();
            for (QLabel* l : box->findChildren<QLabel*>())
                texts << l->text();
            box->reject();
        });
        poll.start();
        QTest::mouseClick(w.m_menuWidget->m_helpBtn, Qt::LeftButton);
        poll.stop();
        const ZeMapLoader& strings = ZeMapLoader::instance();
        QCOMPARE(title, strings.value("id_help"));
        const QString path = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + "/help/help.pdf");
        QVERIFY(strings.value("id_no_pdf_viewer").contains("No program to show PDF files"));
        QVERIFY2(texts.contains(strings.value("id_no_pdf_viewer").arg(path)), qPrintable(texts.join(" | ")));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
