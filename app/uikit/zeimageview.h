#ifndef ZEIMAGEVIEW_H
#define ZEIMAGEVIEW_H

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QWidget>

class QPainter;

// Shows one picture, either fitted inside the widget (letterboxed, with an
// optional margin) or cropped to the widget's aspect, and keeps the geometry
// that maps the picture onto the widget for subclasses that draw over it.
class ZeImageView : public QWidget
{
    Q_OBJECT
public:
    ZeImageView(bool fitInside, QWidget* parent = nullptr);

    virtual void setImage(QImage& image);
    virtual void setImage(const QString& path);
    // A camera frame: width x height RGB pixels, rows padded to 4 bytes.
    virtual void setImage(void* rgb, int width, int height);
    virtual void setInitSize();
    virtual void paint(QPainter& painter);

    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Copies a camera frame (RGB24 rows padded to 4 bytes) into m_image,
    // which already has the frame's size and the 24-bit format.
    void copyFrameRows(const void* rgb, int height);

    bool m_fitInside;
    double m_scale = 1.0;
    QPointF m_offset;
    QImage m_image;
    QSize m_viewSize = QSize(-1, -1);
    double m_margin = 0.0;
};

#endif
