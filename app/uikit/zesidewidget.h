#ifndef ZESIDEWIDGET_H
#define ZESIDEWIDGET_H

#include <QWidget>

class QStackedWidget;
class QVBoxLayout;

// The light grey shadowed column beside a picture or a thumbnail page: a stack
// of pages, optionally topped by a "still" widget that stays whatever page shows.
class ZeSideWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ZeSideWidget(QWidget* parent = nullptr);

    // Goes above the stack (and above an earlier still widget); null is ignored.
    void setStillWidget(QWidget* widget);
    // Room the drop shadow needs below the widget: blur radius plus y offset.
    double getEffectMargin() const;

protected:
    void paintEvent(QPaintEvent* event) override;

    QVBoxLayout* m_layout;

public:
    QStackedWidget* m_stackedWidget;
};

#endif
