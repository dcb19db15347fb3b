#ifndef ZEMEASUREBAR_H
#define ZEMEASUREBAR_H

#include <QMap>
#include <QPushButton>
#include <QWidget>

class QLabel;

// Button ids of the measurement tool bar; -1 means none.
enum eAction : int {
    ACTION_NONE = -1,
    ACTION_LINE = 0,
    ACTION_ARROW,
    ACTION_SHAPE,
    ACTION_TEXT,
    ACTION_PEN,
    ACTION_STICKER,
    ACTION_BORDER,
    ACTION_CROP,
    ACTION_SELECT,
    ACTION_UNDO,
    ACTION_REDO,
    ACTION_COMPARE,
    ACTION_RULER,
    ACTION_GUIDES,
    ACTION_COUNT
};

// One tool of the bar: an icon above a caption, greyed while disabled.
class ZeToolButton : public QPushButton
{
    Q_OBJECT
public:
    ZeToolButton(int id, const QString& iconPath, const QString& text, QWidget* parent = nullptr);

    void enableBtn(const bool& enable);

    // The greyed twin of an icon: "_disable" before the last dot.
    static QString disabledPath(const QString& iconPath);

    int id;
    QString iconPath;
    QString disabledIconPath;
    QLabel* iconLabel = nullptr;
    QLabel* textLabel = nullptr;
};

// The band of tools across the top of the display page. It reports clicks;
// the display page decides what they mean and sets the buttons' state.
class ZeMeasureBar : public QWidget
{
    Q_OBJECT
public:
    explicit ZeMeasureBar(QWidget* parent = nullptr);

    void enableMeasureBar(const bool& enable);
    // Under lock only the checked toggle stays usable (ruler and guides are
    // left alone), so a mode must be finished before another starts.
    void lockMeasureBar(const bool& lock);
    void setCanUndo(const bool& can);
    void setCanRedo(const bool& can);
    void setActChecked(const int& id, const bool& checked);

    static bool isToggle(int id);

    QMap<int, ZeToolButton*> buttons;
    bool canUndo = false;
    bool canRedo = false;

signals:
    // act is -1 when the click just unchecked a toggle.
    void barActionClicked(int act, bool bCheckable);

private slots:
    void onButtonClicked();
};

#endif
