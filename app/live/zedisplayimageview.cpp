/*
 * Draws a picture at the base view's scale and offset, with cached ruler bands, an optional crop
 * and a caption. setImage stores a new frame and requests a repaint; paint then hands it to
 * drawPicture, where live frames take the cheap scaler. setInitSize settles the geometry: it
 * corrects the offset for a crop and, in a view with a canvas, copies the result to the canvas and
 * to the shared ZeMeasureBuffer. pictureRect and paint have to compute the same crop rectangle, or
 * a partial repaint would miss part of the picture.
 */
#include "zedisplayimageview.h"

#include "zefont.h"
#include "zeglobal.h"
#include "zemeasurebuffer.h"
#include "zemeasurewidget.h"

#include <QHBoxLayout>
#include <QPainter>

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <vector>

namespace {
// Ticks closer than this (in widget pixels) would only paint the band white.
constexpr double kMinTickStep = 0.5;
// Frames up to this many pixels are kept in 32 bits (see setImage).
constexpr qint64 kConvertPixels = 2600000;
} // namespace

// The rectangle from (0, 0) to (-1, -1) is invalid, which stands for "no crop" throughout the
// class.
ZeDisplayImageView::ZeDisplayImageView(bool withMeasure, QWidget* parent)
    : ZeImageView(true, parent), m_roi(QPoint(0, 0), QPoint(-1, -1)), m_withMeasure(withMeasure)
{
    m_margin = ZeScaledReal(30);
    if (m_withMeasure) {
        m_measureWidget = new ZeMeasureWidget(this);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_measureWidget);
    }
}

void ZeDisplayImageView::setInitSize()
{
    ZeImageView::setInitSize();

    // The offset stays that of the whole picture's origin, so the crop's own position is
    // subtracted. With a view 400 wide, scale 0.5 and a crop 200 wide at left 100, the offset is
    // (400 - 100) / 2 - 50 = 100, and the crop is drawn from 50 + 100 = 150 to 250, centred.
    if (m_roi.isValid()) {
        const double s = m_scale;
        m_offset.setX((width() - m_roi.width() * s) * 0.5 - qRound(m_roi.left() * s));
        m_offset.setY((height() - m_roi.height() * s) * 0.5 - qRound(m_roi.top() * s));
    }

    // A view without a canvas stops here, so the comparison view never overwrites the shared
    // measurement buffer.
    if (!m_withMeasure || m_image.isNull())
        return;

    m_measureWidget->scale = m_scale;
    m_measureWidget->offset = m_offset;
    m_measureWidget->viewSize = QSizeF(m_viewSize);

    ZeMeasureBuffer& buffer = ZeMeasureBuffer::instance();
    buffer.imgWidth = m_image.width();
    buffer.imgHeight = m_image.height();
    buffer.setScreen2img(m_scale);
    buffer.roi = m_roi;
}

void ZeDisplayImageView::setImage(void* rgb, int width, int height)
{
    // This is false for a null frame, a view with no picture yet or a changed size; those cases go
    // to the base class below.
    const bool sameSize = rgb && !m_image.isNull() && m_image.width() == width
                          && m_image.height() == height && m_viewSize.width() >= 0;
    // Rows are padded to a multiple of four bytes: a width of 5 gives (120 + 31) / 32 = 4, times
    // 4, so 16 bytes for 15 bytes of pixels.
    const qsizetype stride = ((qsizetype(width) * 24 + 31) / 32) * 4;
    // Up to about 2.5 MP, Qt's own conversion to 32 bits and its scaled
    // blit together beat copying the RGB frame and scaling it here; above,
    // the conversion costs more than both.
    if (sameSize && qint64(width) * height <= kConvertPixels) {
        // This QImage only wraps the caller's buffer; the conversion makes the copy that m_image
        // keeps, so rgb need not outlive the call. A frame of 1920 x 1080 has 2073600 pixels and
        // is converted, while 2592 x 1944 has 5038848 and goes on to the row copy.
        const QImage frame(static_cast<const uchar*>(rgb), width, height, stride,
                           QImage::Format_RGB888);
        m_image = frame.convertToFormat(QImage::Format_RGB32);
        update(pictureRect());
        return;
    }
    if (!sameSize || m_image.format() != QImage::Format_RGB888) {
        ZeImageView::setImage(rgb, width, height);
        return;
    }
    copyFrameRows(rgb, height);
    update(pictureRect());
}

// Where the picture (or its crop) is drawn, in whole pixels.
QRect ZeDisplayImageView::pictureRect() const
{
    if (!m_roi.isValid())
        return QRectF(m_offset, QSizeF(m_viewSize)).toAlignedRect();
    const double s = m_scale;
    return QRectF(qRound(s * m_roi.left()) + m_offset.x(), qRound(s * m_roi.top()) + m_offset.y(),
                  qRound(s * m_roi.width()), qRound(s * m_roi.height()))
        .toAlignedRect();
}

void ZeDisplayImageView::setRoiRect(const QRect& rect)
{
    m_roi = rect;
    setInitSize();
}

QVector<double> ZeDisplayImageView::rulerTicks(double band, double length, double scale)
{
    QVector<double> ticks;
    const double step = 10.0 * scale;
    if (!std::isfinite(step) || step < kMinTickStep || !std::isfinite(length) || length <= band)
        return ticks;
    ticks.reserve(int((length - band) / step) + 1);
    // Each tick is computed from i, so rounding errors do not add up. Band 15, length 100 and
    // scale 2 give 15, 35, 55, 75 and 95.
    for (int i = 0;; ++i) {
        const double x = band + i * step;
        if (x >= length)
            break;
        ticks.append(x);
    }
    return ticks;
}

void ZeDisplayImageView::scaleFast(const QImage& image, const QRect& src, const QSize& size, QImage& out)
{
    // The output image is reused while its size and format hold, which avoids an allocation per
    // frame.
    if (out.size() != size || out.format() != QImage::Format_RGB32)
        out = QImage(size, QImage::Format_RGB32);
    if (out.isNull() || src.isEmpty())
        return;
    const int w = size.width();
    const int h = size.height();
    const bool rgb888 = image.format() == QImage::Format_RGB888;
    const int bytes = rgb888 ? 3 : 4;
    // The byte offsets are worked out once and serve every row. Adding half a pixel samples the
    // middle: 8 source pixels on 4 columns give pixels 1, 3, 5 and 7.
    std::vector<int> columns(static_cast<size_t>(w));
    int* column = columns.data();
    for (int x = 0; x < w; ++x)
        column[x] = (src.left() + int((x + 0.5) * src.width() / w)) * bytes;
    // Offsets never decrease with x, so one boundary splits the row. A row of 4 RGB888 pixels may
    // have just 12 bytes; its last pixel starts at 9, and 9 + 4 would read past the end, so that
    // pixel takes the bytewise loop.
    int fastEnd = 0;
    while (fastEnd < w && column[fastEnd] + 4 <= image.bytesPerLine())
        ++fastEnd;
    for (int y = 0; y < h; ++y) {
        const int sy = src.top() + int((y + 0.5) * src.height() / h);
        const uchar* line = image.constScanLine(sy);
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        if (rgb888) {
            // One 32-bit load per pixel where the fourth byte is still in the row.
            int x = 0;
            for (; x < fastEnd; ++x) {
                quint32 v;
                std::memcpy(&v, line + column[x], 4);
                // Read as big-endian, the bytes R, G, B and the one after form 0xRRGGBBxx; the
                // shift drops the extra byte, whatever the host's byte order.
                dst[x] = 0xff000000u | (qFromBigEndian(v) >> 8);
            }
            for (; x < w; ++x) {
                const uchar* p = line + column[x];
                dst[x] = 0xff000000u | (uint(p[0]) << 16) | (uint(p[1]) << 8) | p[2];
            }
        } else {
            for (int x = 0; x < w; ++x)
                dst[x] = 0xff000000u | *reinterpret_cast<const QRgb*>(line + column[x]);
        }
    }
}

// Smooth scaling of every live frame costs more than the frame interval on
// large cameras; live frames take the nearest pixel, a still picture is
// scaled smoothly.
void ZeDisplayImageView::drawPicture(QPainter& painter, const QRectF& target, const QRect& source)
{
    // Keeps the sampling inside the image, since scaleFast does not check its source rectangle
    // against the image.
    const QRect src = source & m_image.rect();
    const bool plain = m_image.format() == QImage::Format_RGB888 || m_image.format() == QImage::Format_RGB32
                       || m_image.format() == QImage::Format_ARGB32;
    if (m_fastScaling && plain && !src.isEmpty()) {
        const QRect to = target.toRect();
        if (to.width() <= 0 || to.height() <= 0)
            return;
        if (m_image.format() == QImage::Format_RGB888) {
            scaleFast(m_image, src, to.size(), m_fastFrame);
            painter.drawImage(to.topLeft(), m_fastFrame);
        } else {
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter.drawImage(QRectF(to), m_image, QRectF(src));
        }
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_image, QRectF(source));
}

void ZeDisplayImageView::drawRulers(QPainter& painter, double W, double H, bool top) const
{
    const double band = m_margin * 0.5;
    QPen pen(Qt::white, 0);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    if (top) {
        painter.fillRect(QRectF(0, 0, W, band), QColor("#a6a6a6"));
        const QVector<double> ticks = rulerTicks(band, W, m_scale);
        // Every fifth tick runs to the outer edge, the others stop at half the band.
        for (int i = 0; i < ticks.size(); ++i)
            painter.drawLine(QPointF(ticks[i], band), QPointF(ticks[i], i % 5 ? band / 2 : 0));
    } else {
        painter.fillRect(QRectF(0, 0, band, H), QColor("#a6a6a6"));
        const QVector<double> ticks = rulerTicks(band, H, m_scale);
        for (int i = 0; i < ticks.size(); ++i)
            painter.drawLine(QPointF(band, ticks[i]), QPointF(i % 5 ? band / 2 : 0, ticks[i]));
    }
}

void ZeDisplayImageView::paint(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const double W = width();
    const double H = height();

    // A view smaller than its margins has no picture area to measure.
    const bool roomForRulers = W >= 2 * m_margin && H >= 2 * m_margin;
    if (!m_rulerHidden && roomForRulers) {
        // The bands change only with the geometry; live frames reuse them.
        const QSize size(width(), height());
        if (m_rulerSize != size || m_rulerScale != m_scale || m_rulerMargin != m_margin) {
            m_rulerSize = size;
            m_rulerScale = m_scale;
            m_rulerMargin = m_margin;
            const int band = int(std::ceil(m_margin * 0.5));
            m_rulerTop = QImage(size.width(), band, QImage::Format_ARGB32_Premultiplied);
            m_rulerLeft = QImage(band, size.height(), QImage::Format_ARGB32_Premultiplied);
            for (QImage* strip : {&m_rulerTop, &m_rulerLeft}) {
                // A new QImage holds uninitialised pixels, so the strip is cleared before anything
                // is drawn.
                strip->fill(Qt::transparent);
                QPainter p(strip);
                p.setRenderHint(QPainter::Antialiasing);
                drawRulers(p, W, H, strip == &m_rulerTop);
            }
        }
        painter.drawImage(QPoint(0, 0), m_rulerTop);
        painter.drawImage(QPoint(0, 0), m_rulerLeft);
    }

    if (!m_image.isNull() && m_viewSize.width() >= 0 && m_viewSize.height() >= 0) {
        if (!m_roi.isValid()) {
            drawPicture(painter, QRectF(m_offset, QSizeF(m_viewSize)), m_image.rect());
        } else {
            const double s = m_scale;
            const QRectF target(qRound(s * m_roi.left()) + m_offset.x(),
                                qRound(s * m_roi.top()) + m_offset.y(), qRound(s * m_roi.width()),
                                qRound(s * m_roi.height()));
            drawPicture(painter, target, m_roi);
        }
    }

    if (!m_caption.isEmpty()) {
        painter.setPen(QPen());
        painter.setFont(ZeFont::instance().getFont(FONT_ROBOTO_REGULAR, FONT_LEVAL_18, 2));
        painter.drawText(QRectF(m_offset.x(), m_offset.y() + m_viewSize.height(), m_viewSize.width(),
                                ZeScaledReal(40)),
                         Qt::AlignCenter, m_caption);
    }
}
