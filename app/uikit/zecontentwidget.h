#ifndef ZECONTENTWIDGET_H
#define ZECONTENTWIDGET_H

#include <QWidget>

class QLabel;
class QPushButton;

// Page kinds; the same numbers as the tabs of the tab page.
enum eWidgetType {
    WIDGET_SCOPE = 1,
    WIDGET_CAMERA = 2,
    WIDGET_SAMPLE = 3,
    WIDGET_LIBRARY = 4,
    WIDGET_GLOSSARY = 5
};

// Base of every page under the tab bar, with two navigation buttons that
// float at the left and right edges, hidden until a subclass shows them.
class ZeContentWidget : public QWidget
{
    Q_OBJECT
public:
    ZeContentWidget(eWidgetType type, QWidget* parent = nullptr);

    eWidgetType type() const { return m_type; }
    QPushButton* leftButton() const { return m_leftBtn; }
    QPushButton* rightButton() const { return m_rightBtn; }

public slots:
    virtual void onLeftBtnClicked();
    virtual void onRightBtnClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

    eWidgetType m_type;
    QPushButton* m_leftBtn = nullptr;
    QLabel* m_leftLabel = nullptr;
    QPushButton* m_rightBtn = nullptr;
    QLabel* m_rightLabel = nullptr;
};

#endif
