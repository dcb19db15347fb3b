/*
 * Declares the window that shows the launch, menu and tab pages one at a time in a stacked widget
 * and turns SDK hotplug callbacks into a Qt signal.
 */
#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QMainWindow>

class QStackedWidget;
class ZeLaunchWidget;
class ZeMenuWidget;
class ZeTabWidget;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(float ratio, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Handed to the SDKs; each runs on an SDK thread and only emits eventHotPlug().
    static void vorlicamHotplugCallback(void* ctx);
    static void vorlisamHotplugCallback(unsigned int, void* ctx);

    QStackedWidget* m_stackedWidget = nullptr;
    // Deleted and reset to null once the menu page has taken its place.
    ZeLaunchWidget* m_launchWidget = nullptr;
    ZeMenuWidget* m_menuWidget = nullptr;
    // Null until the first menu choice or glossary request; onReturnMenu() relies on it, being
    // connected only to this page's signal.
    ZeTabWidget* m_tabWidget = nullptr;

signals:
    void eventHotPlug();

public slots:
    void onGetStarted();
    void onMenuItemSelected(const int& index);
    void onReturnMenu();
    void onGlossaryTriggered();
    void onHelpTriggered();

private:
    static void notifyHotplug(void* ctx);
};

#endif
