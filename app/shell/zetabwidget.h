#ifndef ZETABWIDGET_H
#define ZETABWIDGET_H

#include "zebackgroundwidget.h"

#include <QList>

class QLabel;
class QVBoxLayout;

// One tab of the tab bar: optional picture and a caption.
class ZeTab : public QWidget
{
    Q_OBJECT
public:
    ZeTab(const int& index, const QString& text, QWidget* parent,
          const QString& normalImage = QString(), const QString& selectedImage = QString());

    void setSelected(const bool& selected);

    int index() const { return m_index; }
    bool isSelected() const { return m_selected; }
    QLabel* textLabel() const { return m_textLabel; }
    QLabel* iconLabel() const { return m_iconLabel; }

signals:
    void clicked(const int& index);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setWindowColor(const QColor& color);

    int m_index;
    bool m_selected = false;
    QLabel* m_textLabel;
    QLabel* m_iconLabel;
    QString m_normalImage;
    QString m_selectedImage;
};

// The working page: a bar of six tabs and the content page of the current
// one. Tab 0 goes back to the menu; every other choice builds a fresh page
// and destroys the one before.
class ZeTabWidget : public ZeBackgroundWidget
{
    Q_OBJECT
public:
    explicit ZeTabWidget(QWidget* parent = nullptr);

    void setCurTab(const int& index);

    int curTab() const { return m_curTab; }
    QWidget* currentPage() const;
    ZeTab* tab(int index) const { return m_tabs.value(index); }
    QLabel* separator(int index) const { return m_separators.value(index); }

public slots:
    void onTabClicked(const int& index);
    void recieveHotplug();

signals:
    void returnMenu();
    // A hot-plug notification is being passed on to the camera page, which
    // looks for cameras right after.
    void hotplugForwarded();

private:
    void colourSeparators(int tab, const char* colour);
    QWidget* createPage(int index);

    int m_curTab = 0;
    QList<ZeTab*> m_tabs;
    QList<QLabel*> m_separators;
    QVBoxLayout* m_pageLayout = nullptr;
};

#endif
