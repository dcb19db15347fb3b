#ifndef ZEMENUWIDGET_H
#define ZEMENUWIDGET_H

#include "zebackgroundwidget.h"

class QLabel;
class ZeBaseWidget;

// The menu page: title, four cards (lessons, camera, samples, library), logo.
class ZeMenuWidget : public ZeBackgroundWidget
{
    Q_OBJECT
public:
    explicit ZeMenuWidget(QWidget* parent = nullptr);

signals:
    void menuItemSelected(const int& id);
};

// The picture and caption inside a menu card; follows the card's hover zoom.
class ZeMenuItem : public QWidget
{
    Q_OBJECT
public:
    ZeMenuItem(const QString& text, const QString& image, ZeBaseWidget* card);

    QLabel* textLabel() const { return m_textLabel; }
    QLabel* iconLabel() const { return m_iconLabel; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ZeBaseWidget* m_card;
    QLabel* m_textLabel;
    QLabel* m_iconLabel;
};

#endif
