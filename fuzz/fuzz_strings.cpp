// String table: the loader's two passes (a language, then English for the
// keys it lacks) over the same bytes, then look-ups.
#include "fuzzcommon.h"
#include "zemaploader.h"

#include <QBuffer>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!qgetenv("ZE_FUZZ_VERBOSE").toInt())
        qInstallMessageHandler(fuzz::quietMessages);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ZeMapLoader& map = ZeMapLoader::instance();
    map.clear();
    QByteArray bytes = fuzz::bytesOf(data, size);
    for (bool onlyMissing : {false, true}) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        map.loadXML(&buffer, onlyMissing, QStringLiteral("fuzz.xml"));
    }
    size_t total = 0;
    for (const char* key : {"id_app_name", "id_inf_cm", "", "id_missing_key"})
        total += size_t(map.value(key).size());
    map.clear();
    return total == size_t(-1);
}
