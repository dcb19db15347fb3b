#ifndef ZEDISPLAYIMAGEVIEW_H
#define ZEDISPLAYIMAGEVIEW_H

#include "zeimageview.h"

#include <QRect>
#include <QString>

class ZeMeasureWidget;

// The picture area of the display page: the picture letterboxed with ruler
// bands along the top and left, a caption under it and, for the main view,
// the annotation canvas over it. Each new geometry goes to the canvas and to
// the measurement context; a crop shows only its part, centred, at the scale
// of the whole picture.
class ZeDisplayImageView : public ZeImageView
{
    Q_OBJECT
public:
    ZeDisplayImageView(bool withMeasure, QWidget* parent = nullptr);

    using ZeImageView::setImage;
    // A frame of the size shown so far repaints only the picture: the rest
    // of the view (and the side panel's shadow over its edge) stays.
    void setImage(void* rgb, int width, int height) override;
    void setInitSize() override;
    void paint(QPainter& painter) override;
    void setRoiRect(const QRect& rect);

    // While live frames arrive the picture is scaled the fast way; a frozen
    // or stored picture is scaled smoothly.
    void setFastScaling(const bool& fast) { m_fastScaling = fast; }
    bool fastScaling() const { return m_fastScaling; }

    // The geometry, for the page and for tests.
    double scale() const { return m_scale; }
    QPointF offset() const { return m_offset; }
    QSize viewSize() const { return m_viewSize; }
    double margin() const { return m_margin; }
    QRect roiRect() const { return m_roi; }

    // Ruler tick positions along an edge of the given length: ticks every ten
    // image pixels from the band's inner edge; long is every fifth. Empty
    // when the scale or the room is not positive.
    static QVector<double> rulerTicks(double band, double length, double scale);

    QRect m_roi;
    ZeMeasureWidget* m_measureWidget = nullptr;
    bool m_withMeasure;
    bool m_rulerHidden = false;
    QString m_caption;

    // Nearest-pixel scaling of the part src of an RGB888 or 32-bit picture
    // into an RGB32 picture of the given size (the cheap live path).
    static void scaleFast(const QImage& image, const QRect& src, const QSize& size, QImage& out);

private:
    void drawPicture(QPainter& painter, const QRectF& target, const QRect& source);
    QRect pictureRect() const;
    void drawRulers(QPainter& painter, double W, double H, bool top) const;

    bool m_fastScaling = false;
    QImage m_fastFrame;
    QImage m_rulerTop;
    QImage m_rulerLeft;
    QSize m_rulerSize;
    double m_rulerScale = 0;
    double m_rulerMargin = 0;
};

#endif
