// User actions on the controls of the side panels, sent as the real mouse
// and key events a pupil's hand would cause.
#ifndef PANELTEST_H
#define PANELTEST_H

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QtTest>

inline QRect sliderHandleRect(QSlider* s)
{
    QStyleOptionSlider opt;
    opt.initFrom(s);
    opt.orientation = s->orientation();
    opt.minimum = s->minimum();
    opt.maximum = s->maximum();
    opt.sliderPosition = s->sliderPosition();
    opt.sliderValue = s->value();
    opt.subControls = QStyle::SC_All;
    return s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, s);
}

inline void sendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A press on the handle, one move by dx pixels, a release.
inline void dragHandle(QSlider* s, int dx)
{
    const QPoint from = sliderHandleRect(s).center();
    sendMouse(s, QEvent::MouseButtonPress, from, Qt::LeftButton);
    sendMouse(s, QEvent::MouseMove, from + QPoint(dx, 0), Qt::LeftButton);
    sendMouse(s, QEvent::MouseButtonRelease, from + QPoint(dx, 0), Qt::NoButton);
}

// A click on the groove near its right end, away from the handle.
inline void clickGroove(QSlider* s)
{
    const QPoint at(s->width() - 3, s->height() / 2);
    QVERIFY(!sliderHandleRect(s).contains(at));
    sendMouse(s, QEvent::MouseButtonPress, at, Qt::LeftButton);
    sendMouse(s, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// Replaces the edit's text by typing, then Return.
inline void typeInto(QLineEdit* e, const QString& text)
{
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
}

// A click on the indicator of a check box or radio button.
inline void clickBox(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(8, w->height() / 2));
}

#endif
