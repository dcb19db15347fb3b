#ifndef ZETHUMBITEM_H
#define ZETHUMBITEM_H

#include <QWidget>

class QLabel;
class QLineEdit;
class ZeThumbImage;

// The caption under a thumbnail; a double click turns it into an edit box
// for renaming when it is editable.
class ZeThumbLabel : public QWidget
{
    Q_OBJECT
public:
    explicit ZeThumbLabel(QWidget* parent = nullptr);

    void setEditState(const bool& editing);
    bool isEditing() const { return m_editing; }

    // Owners set the caption's text and m_editable directly. The edit box is
    // made when an edit first starts: most captions are never edited.
    QLabel* m_textLabel;
    QLineEdit* m_edit = nullptr;
    bool m_editable = false;

public slots:
    void onEditFinished();

signals:
    void textChanged(const QString& text);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void makeEdit();
    bool m_editing = false;
};

// A white shadowed card: one thumbnail above its caption.
class ZeThumbItem : public QWidget
{
    Q_OBJECT
public:
    ZeThumbItem(bool fitInside, QWidget* parent = nullptr);

    ZeThumbImage* m_thumbImage;
    ZeThumbLabel* m_thumbLabel;

signals:
    void itemImageClicked();
    void itemImageRemoved();
    void itemTextChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
};

#endif
