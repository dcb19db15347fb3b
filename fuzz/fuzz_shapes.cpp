// Shape store: the shapes read from a MakerNote payload, each painted into a
// small picture, hit-tested at its corners and centre, and deleted.
#include "fuzzcommon.h"
#include "zeexifmanager.h"
#include "zemeasurebuffer.h"
#include "zeshape.h"

#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Runs once before the first input, because painting text needs a GUI application.
    fuzz::startGuiApp();
    ZeMeasureBuffer& mb = ZeMeasureBuffer::instance();
    mb.imgWidth = 320;
    mb.imgHeight = 240;
    mb.markRadius = 6.0;
    mb.hitTolerance = 3.0;
    mb.setScreen2img(1.0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // info holds only a raw pointer into bytes, so bytes must outlive the extraction.
    QByteArray bytes = fuzz::bytesOf(data, size);
    Exiv2Info info;
    info.data = bytes.data();
    info.size = bytes.size();
    const QList<ZeShape*> shapes = ZeExifManager::instance().extractShapes(info);
    if (shapes.isEmpty())
        return 0;
    // One canvas serves all inputs; the white fill removes what the previous one painted.
    static QImage canvas(64, 48, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    int hits = 0;
    {
        QPainter painter(&canvas);
        for (ZeShape* s : shapes) {
            s->paintShape(painter);
            const QRectF r = s->boundingRect();
            for (const QPointF& p : {r.topLeft(), r.bottomRight(), r.center(), QPointF(0, 0)}) {
                // isResized gives a number, with a negative one for no hit, so 0 counts as a hit.
                hits += s->isResized(p) >= 0;
                hits += s->isMoved(p);
                hits += s->isLabelMoved(p);
            }
        }
    }
    // The extracted shapes belong to this function; they are deleted after the painter's block has
    // closed.
    qDeleteAll(shapes);
    return hits < 0 ? 1 : 0;
}
