/*
 * Fills one process-wide table of function pointers from three shared libraries. initFrom clears
 * the entries, then loads each library separately and expands the header's entry lists to bind
 * them, so a library that fails to load does not stop the others. init must run before callers use
 * the table, or they find only null entries.
 */
#include "zelibloader.h"

#include <QCoreApplication>
#include <QLibrary>

#include <cstring>

namespace {
const char kDefaultPrefix[] = "Vorlicam";
char s_nameBuffer[128];

template <typename T>
void bind(QLibrary* lib, const char* name, T& entry)
{
    entry = name ? reinterpret_cast<T>(lib->resolve(name)) : nullptr;
}
}

ZeLibLoader& ZeLibLoader::instance()
{
    static ZeLibLoader s_instance{};
    return s_instance;
}

ZeLibLoader::ZeLibLoader() = default;
// QLibrary's destructor does not unload the library.
ZeLibLoader::~ZeLibLoader() = default;

const char* ZeLibLoader::getFuncName(const char* prefix, const char* suffix)
{
    const size_t lp = std::strlen(prefix);
    const size_t ls = std::strlen(suffix);
    // The extra 1 is the terminator, so the longest name that fits has 127 characters.
    if (lp + ls + 1 > sizeof(s_nameBuffer))
        return nullptr;
    std::memcpy(s_nameBuffer, prefix, lp);
    // Copying ls + 1 bytes brings the suffix's terminator along.
    std::memcpy(s_nameBuffer + lp, suffix, ls + 1);
    return s_nameBuffer;
}

void ZeLibLoader::init()
{
    initFrom(QCoreApplication::applicationDirPath());
}

void ZeLibLoader::initFrom(const QString& dir)
{
    // Start from empty entries, so a folder without a library leaves them so.
#define ZE_CLEAR_CAM(s) Vorlicam_##s = nullptr;
#define ZE_CLEAR(n) n = nullptr;
    ZE_KELCAM_ENTRIES(ZE_CLEAR_CAM)
    ZE_KELSAM_ENTRIES(ZE_CLEAR)
    ZE_MOTREL_ENTRIES(ZE_CLEAR)
#undef ZE_CLEAR_CAM
#undef ZE_CLEAR

    const QString stem = dir + "/lib";

    m_camLib = std::make_unique<QLibrary>(stem + "kelcam");
    if (m_camLib->load()) {
        const char* prefix = kDefaultPrefix;
        if (auto dllPrefix = reinterpret_cast<PFN_DllPrefix>(m_camLib->resolve("DllPrefix"))) {
            // A null answer counts as no prefix at all.
            if (const char* p = dllPrefix())
                prefix = p;
        }
// With the default prefix, Open is looked up as Vorlicam_Open. The name lives in the shared
// buffer, so it must be resolved before the next getFuncName call overwrites it.
#define ZE_BIND_CAM(s) bind(m_camLib.get(), getFuncName(prefix, "_" #s), Vorlicam_##s);
        ZE_KELCAM_ENTRIES(ZE_BIND_CAM)
#undef ZE_BIND_CAM
    }

#define ZE_BIND_SAM(n) bind(m_samLib.get(), #n, n);
#define ZE_BIND_MOTREL(n) bind(m_motrelLib.get(), #n, n);
    m_samLib = std::make_unique<QLibrary>(stem + "kelsam");
    if (m_samLib->load()) {
        ZE_KELSAM_ENTRIES(ZE_BIND_SAM)
    }

    m_motrelLib = std::make_unique<QLibrary>(stem + "motrel");
    if (m_motrelLib->load()) {
        ZE_MOTREL_ENTRIES(ZE_BIND_MOTREL)
    }
#undef ZE_BIND_SAM
#undef ZE_BIND_MOTREL
}
