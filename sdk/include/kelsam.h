/* Device SDK "kelsam": the C interface the program binds at run time.
 * Functions are named "Vorlisam_" plus a suffix. */
#ifndef KELSAM_H
#define KELSAM_H

#ifdef __cplusplus
#include <cstddef>
extern "C" {
#else
#include <stddef.h>
#endif

#if defined(KELSAM_BUILD)
/* Keeps these functions visible when the library is compiled with hidden visibility as its
   default, so that a lookup by name at run time finds them. */
#define KELSAM_API __attribute__((visibility("default")))
#else
#define KELSAM_API
#endif

/* Capacity that Vorlisam_Enum assumes for its array. The function takes no size, so a caller has
   to provide room for all 16 records even when it expects a single device. */
#define VORLISAM_MAX_DEVICES 16

/* Event codes passed to the event callback. */
#define VORLISAM_EVENT_IMAGE 1u
#define VORLISAM_EVENT_PARAM 3u

/* Device flags the program reads. */
#define VORLISAM_FLAG_AWB      0x01u  /* automatic white balance, low-light mode */
/* Two bits, 0x08 and 0x10, so a non-zero test and an equality test can disagree: for flags 0x09,
   flags & 0x18 gives 0x08, which is non-zero but not equal to 0x18. */
#define VORLISAM_FLAG_CUBEROOT 0x18u  /* cube-root exposure mapping */

/* Parameter ids. */
enum {
    /* The library uses these numbers directly as bit positions in a profile's range mask and as
       indexes into a handle's parameter values. Renumbering one here without the library's own ids
       would address another parameter. The numbering has gaps, so a loop over 1 to 25 also meets
       ids that are not named here. */
    VORLISAM_PARAM_AE          = 1,
    VORLISAM_PARAM_AE_TARGET   = 3,
    VORLISAM_PARAM_EXPOTIME    = 4,
    VORLISAM_PARAM_AWB         = 5,
    VORLISAM_PARAM_TEMPERATURE = 6,
    VORLISAM_PARAM_BLUE        = 8,
    VORLISAM_PARAM_GREEN       = 9,
    VORLISAM_PARAM_RED         = 10,
    VORLISAM_PARAM_LOWLIGHT    = 11,
    VORLISAM_PARAM_CHROME      = 12,
    VORLISAM_PARAM_HUE         = 13,
    VORLISAM_PARAM_SATURATION  = 15,
    VORLISAM_PARAM_BRIGHTNESS  = 16,
    VORLISAM_PARAM_CONTRAST    = 17,
    VORLISAM_PARAM_GAMMA       = 19,
    VORLISAM_PARAM_GAIN        = 20,
    VORLISAM_PARAM_SHARPNESS   = 22,
    VORLISAM_PARAM_DENOISE     = 23,
    VORLISAM_PARAM_VFLIP       = 24,
    VORLISAM_PARAM_HFLIP       = 25
};

/* The record crosses the library boundary as raw memory, so both sides must agree on every offset.
   The assertions at the end of the header stop a C++ build when the layout moves. */
typedef struct VorlisamDevice {
    unsigned short reserved0;  /* 0, not read */
    unsigned short vendorId;   /* 2 */
    unsigned short productId;  /* 4 */
    char           id[64];     /* 6: identity across enumerations */
    char           name[64];   /* 70: NUL-terminated; settings group */
    /* Explicit padding: name ends at 70 + 64 = 134, and two more bytes bring flags to 136, a
       multiple of 4. */
    char           reserved[2];/* 134 */
    unsigned int   flags;      /* 136 */
} VorlisamDevice;

/* Opaque to callers: the library converts its own handle pointer to this type and back. Null is
   the result of a failed open. */
typedef struct VorlisamT* HVorlisam;

typedef void (*PVORLISAM_EVENT_CALLBACK)(unsigned nEvent, unsigned paramId, long value, void* ctx);
/* The callback does not say which device came or went, so a receiver has to call Vorlisam_Enum
   again to learn the new list. */
typedef void (*PVORLISAM_HOTPLUG)(unsigned n, void* ctx);

/* These types must match the prototypes below exactly. A symbol looked up at run time is cast to
   its type, so the compiler cannot report a difference. */
typedef int       (*PFN_Vorlisam_set_Option)(unsigned opt, long value);
typedef unsigned  (*PFN_Vorlisam_Enum)(VorlisamDevice arr[VORLISAM_MAX_DEVICES]);
typedef HVorlisam (*PFN_Vorlisam_Open)(const char* id);
typedef void      (*PFN_Vorlisam_Close)(HVorlisam h);
typedef int       (*PFN_Vorlisam_set_eSize)(HVorlisam h, unsigned nIndex);
typedef int       (*PFN_Vorlisam_get_Size)(HVorlisam h, int* nWidth, int* nHeight);
typedef int       (*PFN_Vorlisam_Start_StreamPullMode)(HVorlisam h, PVORLISAM_EVENT_CALLBACK cb, void* ctx);
/* No buffer size is passed, so the caller must provide stride * height bytes. For 1920x1080 the
   stride is ((46080 + 31) / 32) * 4 = 5760, which makes 6,220,800 bytes. */
typedef int       (*PFN_Vorlisam_PullImage)(HVorlisam h, void* pImageData, int* pnWidth, int* pnHeight);
typedef int       (*PFN_Vorlisam_range_Param)(HVorlisam h, unsigned id, long* nMin, long* nMax, long* nDef);
typedef int       (*PFN_Vorlisam_get_Param)(HVorlisam h, unsigned id, long* value);
typedef int       (*PFN_Vorlisam_set_Param)(HVorlisam h, unsigned id, long value);
typedef void      (*PFN_Vorlisam_Hotplug)(PVORLISAM_HOTPLUG cb, void* ctx);

KELSAM_API int       Vorlisam_set_Option(unsigned opt, long value);
KELSAM_API unsigned  Vorlisam_Enum(VorlisamDevice arr[VORLISAM_MAX_DEVICES]);
KELSAM_API HVorlisam Vorlisam_Open(const char* id);
KELSAM_API void      Vorlisam_Close(HVorlisam h);
KELSAM_API int       Vorlisam_set_eSize(HVorlisam h, unsigned nIndex);
KELSAM_API int       Vorlisam_get_Size(HVorlisam h, int* nWidth, int* nHeight);
KELSAM_API int       Vorlisam_Start_StreamPullMode(HVorlisam h, PVORLISAM_EVENT_CALLBACK cb, void* ctx);
KELSAM_API int       Vorlisam_PullImage(HVorlisam h, void* pImageData, int* pnWidth, int* pnHeight);
KELSAM_API int       Vorlisam_range_Param(HVorlisam h, unsigned id, long* nMin, long* nMax, long* nDef);
KELSAM_API int       Vorlisam_get_Param(HVorlisam h, unsigned id, long* value);
KELSAM_API int       Vorlisam_set_Param(HVorlisam h, unsigned id, long value);
KELSAM_API void      Vorlisam_Hotplug(PVORLISAM_HOTPLUG cb, void* ctx);

/* The (vendorId, productId) pairs of the device models the program accepts. */
typedef struct VorlisamDeviceId {
    unsigned short vendorId;
    unsigned short productId;
} VorlisamDeviceId;

/* Keep this equal to the number of pairs below. A larger count would compile and fill the rest
   with 0:0 pairs, while a smaller one is a compile error. */
#define VORLISAM_ACCEPTED_COUNT 62

static const VorlisamDeviceId g_sArr[VORLISAM_ACCEPTED_COUNT] = {
    {0x3a9c, 0x1101}, {0x3a9c, 0x1102}, {0x3a9c, 0x1103}, {0x3a9c, 0x1104},
    {0x3a9c, 0x1105}, {0x3a9c, 0x1106}, {0x3a9c, 0x1107}, {0x3a9c, 0x1108},
    {0x3a9c, 0x1201}, {0x3a9c, 0x1202}, {0x3a9c, 0x1203}, {0x3a9c, 0x1204},
    {0x3a9c, 0x1205}, {0x3a9c, 0x1206}, {0x3a9c, 0x1207}, {0x3a9c, 0x1208},
    {0x3a9c, 0x1301}, {0x3a9c, 0x1302}, {0x3a9c, 0x1303}, {0x3a9c, 0x1304},
    {0x3a9c, 0x1305}, {0x3a9c, 0x1306}, {0x3a9c, 0x1401}, {0x3a9c, 0x1402},
    {0x3a9c, 0x1403}, {0x3a9c, 0x1404}, {0x3a9c, 0x1405}, {0x3a9c, 0x1406},
    {0x3a9c, 0x2001}, {0x3a9c, 0x2002}, {0x3a9c, 0x2003}, {0x3a9c, 0x2004},
    {0x3a9c, 0x2005}, {0x3a9c, 0x2006}, {0x3a9c, 0x2007}, {0x3a9c, 0x2008},
    {0x3a9c, 0x2101}, {0x3a9c, 0x2102}, {0x3a9c, 0x2103}, {0x3a9c, 0x2104},
    {0x4e21, 0x0a01}, {0x4e21, 0x0a02}, {0x4e21, 0x0a03}, {0x4e21, 0x0a04},
    {0x4e21, 0x0a05}, {0x4e21, 0x0a06}, {0x4e21, 0x0b01}, {0x4e21, 0x0b02},
    {0x4e21, 0x0b03}, {0x4e21, 0x0b04}, {0x4e21, 0x0c01}, {0x4e21, 0x0c02},
    {0x4e21, 0x0c03}, {0x4e21, 0x0c04}, {0x4e21, 0x0d01}, {0x4e21, 0x0d02},
    {0x52b7, 0x0100}, {0x52b7, 0x0101}, {0x52b7, 0x0102}, {0x52b7, 0x0200},
    {0x52b7, 0x0201}, {0x52b7, 0x0202}
};

#ifdef __cplusplus
}

static_assert(sizeof(VorlisamDevice) == 140, "VorlisamDevice is 140 bytes");
static_assert(offsetof(VorlisamDevice, vendorId) == 2, "vendorId at byte 2");
static_assert(offsetof(VorlisamDevice, productId) == 4, "productId at byte 4");
static_assert(offsetof(VorlisamDevice, id) == 6, "id at byte 6");
static_assert(offsetof(VorlisamDevice, name) == 70, "name at byte 70");
static_assert(offsetof(VorlisamDevice, flags) == 136, "flags at byte 136");
#endif

#endif
