#include "mainwindow.h"
#include "zeglobal.h"
#include "zelibloader.h"
#include "zelaunchwidget.h"
#include "zemaploader.h"
#include "zemenuwidget.h"
#include "zemsgbox.h"
#include "zetabwidget.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QStackedWidget>
#include <QUrl>

#include <condition_variable>
#include <mutex>

namespace {
// The SDKs keep our context pointer for the life of the process. A
// notification checks, under the lock, whether the window still lives, and
// emits after unlocking: a slot may call back into an SDK that notifies again
// on the same thread. The destructor waits for emissions still running.
std::mutex s_liveMutex;
std::condition_variable s_idle;
MainWindow* s_liveWindow = nullptr;
int s_emitting = 0;              // emissions running, on all threads
thread_local int t_emitting = 0; // those of them on this thread
}

MainWindow::MainWindow(float ratio, QWidget* parent) : QMainWindow(parent)
{
    g_windowRatio = ratio;

    m_stackedWidget = new QStackedWidget(this);
    setCentralWidget(m_stackedWidget);

    m_launchWidget = new ZeLaunchWidget(this);
    connect(m_launchWidget, &ZeLaunchWidget::getStarted, this, &MainWindow::onGetStarted);
    m_stackedWidget->addWidget(m_launchWidget);
    m_stackedWidget->setCurrentWidget(m_launchWidget);

    {
        std::lock_guard<std::mutex> lock(s_liveMutex);
        s_liveWindow = this;
    }

    ZeLibLoader& lib = ZeLibLoader::instance();
    if (lib.Motrel_Init)
        lib.Motrel_Init();
    if (lib.Vorlisam_set_Option)
        lib.Vorlisam_set_Option(1, 0);
    if (lib.Vorlicam_HotPlug)
        lib.Vorlicam_HotPlug(&MainWindow::vorlicamHotplugCallback, this);
    if (lib.Vorlisam_Hotplug)
        lib.Vorlisam_Hotplug(&MainWindow::vorlisamHotplugCallback, this);
}

MainWindow::~MainWindow()
{
    // First act: no SDK thread may reach this window any more. An emission
    // already past the check finishes before the window goes; one running on
    // this very thread (the window destroyed from its own slot) cannot be
    // waited for and is not.
    std::unique_lock<std::mutex> lock(s_liveMutex);
    if (s_liveWindow == this)
        s_liveWindow = nullptr;
    s_idle.wait(lock, [] { return s_emitting == t_emitting; });
}

void MainWindow::notifyHotplug(void* ctx)
{
    if (!ctx)
        return;
    MainWindow* window = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_liveMutex);
        if (ctx != s_liveWindow)
            return;
        window = s_liveWindow;
        ++s_emitting;
    }
    ++t_emitting;
    emit window->eventHotPlug();
    --t_emitting;
    {
        std::lock_guard<std::mutex> lock(s_liveMutex);
        --s_emitting;
    }
    s_idle.notify_all();
}

void MainWindow::vorlicamHotplugCallback(void* ctx)
{
    notifyHotplug(ctx);
}

void MainWindow::vorlisamHotplugCallback(unsigned int, void* ctx)
{
    notifyHotplug(ctx);
}

void MainWindow::onGetStarted()
{
    m_menuWidget = new ZeMenuWidget(this);
    connect(m_menuWidget, &ZeMenuWidget::menuItemSelected, this, &MainWindow::onMenuItemSelected);
    connect(m_menuWidget, &ZeMenuWidget::glossaryTriggered, this, &MainWindow::onGlossaryTriggered);
    connect(m_menuWidget, &ZeMenuWidget::helpTriggered, this, &MainWindow::onHelpTriggered);
    m_stackedWidget->addWidget(m_menuWidget);
    m_stackedWidget->setCurrentWidget(m_menuWidget);

    if (m_launchWidget) {
        m_stackedWidget->removeWidget(m_launchWidget);
        delete m_launchWidget;
        m_launchWidget = nullptr;
    }
}

void MainWindow::onMenuItemSelected(const int& index)
{
    if (!m_tabWidget) {
        m_tabWidget = new ZeTabWidget(this);
        connect(m_tabWidget, &ZeTabWidget::returnMenu, this, &MainWindow::onReturnMenu);
        connect(m_tabWidget, &ZeTabWidget::helpTriggered, this, &MainWindow::onHelpTriggered);
        connect(this, &MainWindow::eventHotPlug, m_tabWidget, &ZeTabWidget::recieveHotplug);
        m_stackedWidget->addWidget(m_tabWidget);
    }
    m_stackedWidget->setCurrentWidget(m_tabWidget);
    m_tabWidget->setCurTab(index);
}

void MainWindow::onReturnMenu()
{
    m_tabWidget->setCurTab(0);
    m_stackedWidget->setCurrentWidget(m_menuWidget);
}

void MainWindow::onGlossaryTriggered()
{
    onMenuItemSelected(5);
}

void MainWindow::onHelpTriggered()
{
    const QString path = QCoreApplication::applicationDirPath() + "/help/help.pdf";
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return;
    // A fresh machine may have no PDF viewer: say so, and where the guide is.
    const ZeMapLoader& strings = ZeMapLoader::instance();
    ZeMsgBox box(strings.value("id_help"),
                 strings.value("id_no_pdf_viewer").arg(QDir::toNativeSeparators(path)), MSG_OK, this);
    box.display();
}
