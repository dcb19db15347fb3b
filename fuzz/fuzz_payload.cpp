// Part-diagram payload: the body reader and the outline of every part read.
#include "fuzzcommon.h"
#include "zemakernote.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ZeDiagram diagram;
    if (!ZeScopeDiagram::decodePayload(fuzz::bytesOf(data, size), &diagram))
        return 0;
    qreal area = 0;
    for (const ZeDiagramPart& part : diagram.parts) {
        const QPainterPath path = ZeScopeDiagram::buildOutline(part.points);
        const QRectF r = path.boundingRect();
        area += r.width() * r.height();
    }
    return area < 0 ? 1 : 0;
}
