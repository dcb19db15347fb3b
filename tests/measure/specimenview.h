#ifndef SPECIMENVIEW_H
#define SPECIMENVIEW_H

// A picture area laid out as the display view lays out its picture: fitted
// inside a margin, the crop centred at the whole picture's scale, and the
// canvas over all of it, told the geometry on every change. For tests, the
// look-at tool and the benchmark, without the live page.
#include "zeglobal.h"
#include "zeimageview.h"
#include "zemeasurebuffer.h"
#include "zemeasurewidget.h"

#include <QHBoxLayout>
#include <QPainter>

class SpecimenView : public ZeImageView
{
public:
    explicit SpecimenView(QWidget* parent = nullptr) : ZeImageView(true, parent)
    {
        m_margin = ZeScaledReal(30);
        canvas = new ZeMeasureWidget(this);
        auto* box = new QHBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(canvas);
    }

    void setRoiRect(const QRect& rect)
    {
        m_roi = rect;
        setInitSize();
    }

    void setInitSize() override
    {
        ZeImageView::setInitSize();
        if (m_roi.isValid()) {
            const double s = m_scale;
            m_offset = QPointF((width() - m_roi.width() * s) * 0.5 - qRound(m_roi.left() * s),
                               (height() - m_roi.height() * s) * 0.5 - qRound(m_roi.top() * s));
        }
        if (m_image.isNull())
            return;
        canvas->scale = m_scale;
        canvas->offset = m_offset;
        canvas->viewSize = QSizeF(m_viewSize);
        ZeMeasureBuffer& mb = ZeMeasureBuffer::instance();
        mb.imgWidth = m_image.width();
        mb.imgHeight = m_image.height();
        mb.setScreen2img(m_scale);
        mb.roi = m_roi;
    }

    void paint(QPainter& painter) override
    {
        if (m_image.isNull())
            return;
        painter.setRenderHint(QPainter::Antialiasing);
        if (!m_roi.isValid()) {
            painter.drawImage(QRectF(m_offset, QSizeF(m_viewSize)), m_image,
                              QRectF(0, 0, m_image.width(), m_image.height()));
            return;
        }
        const double s = m_scale;
        painter.drawImage(QRectF(qRound(s * m_roi.left()) + m_offset.x(),
                                 qRound(s * m_roi.top()) + m_offset.y(), qRound(s * m_roi.width()),
                                 qRound(s * m_roi.height())),
                          m_image, QRectF(m_roi));
    }

    ZeMeasureWidget* canvas = nullptr;
    QRect m_roi;
};

#endif // SPECIMENVIEW_H
