// Part diagram in a lesson picture: the MakerNote read through Exiv2, the
// payload, the outlines and a hit test on each, as the lesson page does.
#include "fuzzcommon.h"
#include "zemakernote.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!qgetenv("ZE_FUZZ_VERBOSE").toInt())
        qInstallMessageHandler(fuzz::quietMessages);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray value;
    if (ZeMakerNote::readValue(fuzz::bytesOf(data, size), &value) != ZeMakerNote::ReadOk)
        return 0;
    ZeDiagram diagram;
    if (!ZeScopeDiagram::decodePayload(ZeMakerNote::payloadOf(value), &diagram))
        return 0;
    int hits = 0;
    for (const ZeDiagramPart& part : diagram.parts) {
        const QPainterPath path = ZeScopeDiagram::buildOutline(part.points);
        if (path.contains(part.anchor))
            ++hits;
        if (path.contains(path.boundingRect().center()))
            ++hits;
    }
    return hits < 0 ? 1 : 0;
}
