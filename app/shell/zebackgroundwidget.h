#ifndef ZEBACKGROUNDWIDGET_H
#define ZEBACKGROUNDWIDGET_H

#include <QWidget>

class QPushButton;

// A full-window page: background picture, content area, footer line and up
// to two corner buttons (glossary, help) floating at the bottom right.
class ZeBackgroundWidget : public QWidget
{
    Q_OBJECT
public:
    ZeBackgroundWidget(const QString& image, bool glossary, bool help, QWidget* parent = nullptr);

    void openLink(const QString& link);

    // Null when the page has no such button.
    QPushButton* m_glossaryBtn = nullptr;
    QPushButton* m_helpBtn = nullptr;

signals:
    void glossaryTriggered();
    void helpTriggered();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    QWidget* m_contentWidget = nullptr;

private:
    QPushButton* makeCornerButton(const QString& image, const char* key);
};

// A thin accent line that fades to transparent at one end.
class ZeGradientLine : public QWidget
{
    Q_OBJECT
public:
    explicit ZeGradientLine(bool fadeRight, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_fadeRight;
    int m_thickness;
};

#endif
