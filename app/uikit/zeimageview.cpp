/*
 * Shows one picture: the setImage methods fill m_image, setInitSize derives m_offset, m_viewSize
 * and m_scale from the picture and widget sizes, and paint draws with them. With m_fitInside the
 * offset and size are the target rectangle in widget pixels; otherwise they are the source
 * rectangle in picture pixels, so code that reads them must check the mode. m_scale is widget
 * pixels per picture pixel in both.
 */
#include "zeimageview.h"

#include "zethumbmanager.h"

#include <QPainter>
#include <QStyleOption>

#include <cstring>

ZeImageView::ZeImageView(bool fitInside, QWidget* parent) : QWidget(parent), m_fitInside(fitInside)
{
}

void ZeImageView::setImage(QImage& image)
{
    m_image = image;
    if (!m_image.isNull())
        setInitSize();
    update();
}

void ZeImageView::setImage(const QString& path)
{
    m_image = ZeThumbManager::loadPicture(path);
    if (!m_image.isNull())
        setInitSize();
    update();
}

// The frame is copied, so the caller may reuse the buffer afterwards. Invalid arguments keep the
// current picture.
void ZeImageView::setImage(void* rgb, int width, int height)
{
    if (!rgb || width <= 0 || height <= 0)
        return;
    // Another camera, another resolution, or a stored picture shown in
    // between: the frame only fits a picture made for exactly its layout.
    if (m_image.isNull() || m_image.format() != QImage::Format_RGB888
        || m_image.width() != width || m_image.height() != height) {
        m_image = QImage(width, height, QImage::Format_RGB888);
        if (m_image.isNull())
            return;
        setInitSize();
    }
    copyFrameRows(rgb, height);
    update();
}

void ZeImageView::copyFrameRows(const void* rgb, int height)
{
    // Bytes in a source row, rounded up to a multiple of 4: 641 pixels take 1923 bytes and are
    // padded to 1924.
    const qsizetype stride = ((qsizetype(m_image.width()) * 24 + 31) / 32) * 4;
    const qsizetype line = m_image.bytesPerLine();
    // bits() detaches shared pixel data, so a QImage handed to setImage earlier is not overwritten
    // by the frame.
    uchar* dst = m_image.bits();
    const auto* src = static_cast<const uchar*>(rgb);
    if (line == stride) {
        std::memcpy(dst, src, size_t(stride) * size_t(height));
    } else {
        const size_t n = size_t(qMin(line, stride));
        for (int y = 0; y < height; ++y)
            std::memcpy(dst + y * line, src + y * stride, n);
    }
}

void ZeImageView::setInitSize()
{
    if (m_image.isNull())
        return;
    const double iw = m_image.width();
    const double ih = m_image.height();
    const double W = width();
    const double H = height();
    const double m = m_margin;
    const double aw = W - 2 * m;
    const double ah = H - 2 * m;
    // A view not yet laid out, or smaller than its margins, has no geometry:
    // keep the last one rather than hand on a scale of zero or below.
    if (aw <= 0 || ah <= 0)
        return;
    const double wr = aw / ah;
    const double ir = iw / ih;

    // A 1600x800 picture in an 800x800 view without margin gets dw 800 and dh 400, offset (0, 200)
    // and scale 0.5.
    if (m_fitInside) {
        double dw = aw;
        double dh = ah;
        if (wr > ir) {
            dh = ah;
            dw = ir * ah;
        } else if (wr < ir) {
            dw = aw;
            dh = aw / ir;
        }
        m_offset = QPointF((W - dw) / 2, (H - dh) / 2);
        m_viewSize = QSize(int(dw), int(dh));
        m_scale = dw / iw;
    } else {
        // The same picture cropped gives vw 800 and vh 800, offset (400, 0) and scale 1: its
        // middle square fills the view.
        double vw = iw;
        double vh = ih;
        if (wr > ir) {
            vw = iw;
            vh = iw / wr;
        } else if (wr < ir) {
            vh = ih;
            vw = wr * ih;
        }
        m_offset = QPointF((iw - vw) / 2, (ih - vh) / 2);
        m_viewSize = QSize(int(vw), int(vh));
        m_scale = aw / vw;
    }
}

void ZeImageView::paint(QPainter& painter)
{
    // No geometry yet (never laid out): nothing sensible to draw.
    if (m_image.isNull() || m_viewSize.width() < 0 || m_viewSize.height() < 0)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_fitInside)
        painter.drawImage(QRectF(m_offset, QSizeF(m_viewSize)), m_image,
                          QRectF(0, 0, m_image.width(), m_image.height()));
    else
        painter.drawImage(QRectF(0, 0, width(), height()), m_image,
                          QRectF(m_offset, QSizeF(m_viewSize)));
}

void ZeImageView::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends the painter before the base handler runs. PE_Widget is what lets a
        // style sheet draw on a QWidget subclass.
        QPainter painter(this);
        paint(painter);
        QStyleOption opt;
        opt.initFrom(this);
        style()->drawPrimitive(QStyle::PE_Widget, &opt, &painter, this);
    }
    QWidget::paintEvent(event);
}

void ZeImageView::resizeEvent(QResizeEvent* event)
{
    // Also gives a picture that was set before the first layout its geometry.
    if (!m_image.isNull())
        setInitSize();
    QWidget::resizeEvent(event);
}
