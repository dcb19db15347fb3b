// Library thumbnails: the EXIF thumbnail of a picture's bytes, else the
// picture itself scaled down.
#include "fuzzcommon.h"
#include "zethumbmanager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startGuiApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QImage image =
        ZeThumbManager::instance().getThumbnail(fuzz::bytesOf(data, size), QStringLiteral("fuzz.jpg"));
    return image.isNull() || image.width() > 0 ? 0 : 1;
}
