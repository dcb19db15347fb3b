#ifndef ZEDIALOG_H
#define ZEDIALOG_H

#include <QDialog>
#include <QPoint>

class QLabel;
class QPushButton;

// Title bar of a frameless dialog: title, close button, drag to move.
class ZeDialogNavBar : public QWidget
{
    Q_OBJECT
public:
    explicit ZeDialogNavBar(QString title, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_titleLabel; }
    QPushButton* closeButton() const { return m_closeBtn; }

signals:
    void closeBtnClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* m_titleLabel = nullptr;
    QPushButton* m_closeBtn = nullptr;
    bool m_pressed = false;
    QPoint m_lastPos;
};

// Frameless, translucent dialog with a shadowed panel. It never takes a
// parent: every dialog is a top-level window that its creator owns.
class ZeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ZeDialog(QString title, QWidget* parent = nullptr);

    ZeDialogNavBar* navBar() const { return m_navBar; }

protected:
    QWidget* m_contentWidget = nullptr;

private:
    ZeDialogNavBar* m_navBar = nullptr;
};

#endif
