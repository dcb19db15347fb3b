#ifndef ZEPAGES_H
#define ZEPAGES_H

// Navigation pages. These are plain stand-ins with the interface the main
// window drives; the styled pages replace them.
#include <QPointer>
#include <QThread>
#include <QWidget>

class QVBoxLayout;

class ZeLaunchWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ZeLaunchWidget(QWidget* parent = nullptr);
signals:
    void getStarted();
};

class ZeMenuWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ZeMenuWidget(QWidget* parent = nullptr);
signals:
    void menuItemSelected(const int& index);
    void glossaryTriggered();
    void helpTriggered();
};

class ZeTabWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ZeTabWidget(QWidget* parent = nullptr);
    void setCurTab(const int& index);
    int curTab() const { return m_curTab; }
    QWidget* currentPage() const;

    // Threads on which hot-plug notifications arrived.
    QList<QThread*> m_hotplugThreads;

public slots:
    void onTabClicked(const int& index);
    void recieveHotplug();

signals:
    void returnMenu();
    void helpTriggered();

private:
    int m_curTab = 0;
    QVBoxLayout* m_pageLayout = nullptr;
};

#endif
