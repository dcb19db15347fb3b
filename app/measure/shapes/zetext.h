#ifndef ZETEXT_H
#define ZETEXT_H

// A text box on the rectangle's frame, and the in-place editor the canvas
// lays over it while the user types.
#include "zerect.h"

#include <QTextEdit>

class ZeText : public ZeRect
{
public:
    ZeText();

    // Whether a press at p opens the editor: inside the box less the tolerance.
    bool canEdit(const QPointF& p) const;

    bool isMoved(const QPointF& p) const override;
    void move(const QPointF& delta) override;
    void paintShapeContent(QPainter& painter) override;
    void paintShapeMark(QPainter& painter) override;
    QPointF labelRoot() const override;
    QStringList labelStringList() const override;

    // The string painted now: nothing while editing, else the text or the
    // placeholder.
    QString shownText() const;
    static QString placeholder();

    bool editing = false;
};

class ZeTextEditPanel : public QTextEdit
{
    Q_OBJECT

public:
    // Takes the text as plain text: stored texts are never markup.
    ZeTextEditPanel(const QString& text, QWidget* parent);

    void setColor(const QColor& color);
    // Another face at the editor's present pixel size.
    void setFontFamily(const int& family);
    // Design pixels through the UI scale, as opening the editor gives.
    void setFontSize(const int& size);

    // The editor's place in canvas pixels for a shape box in image pixels:
    // the box less 5 pixels on every side.
    static QRect geometryFor(const QRectF& box, double scale, const QPointF& offset);
    void placeOver(const QRectF& box, double scale, const QPointF& offset);
};

#endif
