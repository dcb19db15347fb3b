#ifndef ZETHUMBIMAGE_H
#define ZETHUMBIMAGE_H

#include "zeimageview.h"

#include <QColor>

class QPushButton;
class QSvgRenderer;

// A picture or SVG drawing as a thumbnail: clipped to its rectangle or an
// ellipse, over a fill colour, under a thin frame that shows selection, with
// a delete mark while the pointer is over it when it may be deleted.
class ZeThumbImage : public ZeImageView
{
    Q_OBJECT
public:
    ZeThumbImage(const bool& fitInside, QWidget* parent = nullptr);

    // A path containing ".svg" is drawn by the SVG renderer; anything else is
    // loaded as a picture, from its EXIF thumbnail when useThumbnail is set.
    void setThumbImage(const QString& path, const bool& useThumbnail);
    void setSelected(const bool& selected);
    void paint(QPainter& painter) override;

    QSvgRenderer* svgRenderer() const { return m_svgRenderer; }
    // Made on first use: most thumbnails (strips, pickers) never offer it.
    QPushButton* deleteButton();

    // Set directly by the owners.
    int index = -1;
    bool deletable = false;
    bool selectable = false;
    bool selected = false;
    bool ellipse = false;
    QColor fillColor = Qt::transparent;
    QColor borderColor = Qt::black;
    QColor selectedBorderColor = Qt::black;

signals:
    void clicked();
    void removed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QSvgRenderer* m_svgRenderer = nullptr;
    QPushButton* m_deleteBtn = nullptr;
};

#endif
