/* Camera SDK "kelcam": the C interface the program binds at run time.
 * Function names are a prefix plus a suffix; the prefix is what the optional
 * export DllPrefix returns, else "Vorlicam". Shown here with the default. */
#ifndef KELCAM_H
#define KELCAM_H

#ifdef __cplusplus
#include <cstddef>
extern "C" {
#endif

#if defined(KELCAM_BUILD)
/* Keeps the functions visible to a run-time symbol lookup even when the library is built with
   hidden visibility. */
#define KELCAM_API __attribute__((visibility("default")))
#else
#define KELCAM_API
#endif

/* Number of entries the caller's array must have for enumeration. */
#define VORLICAM_MAX_DEVICES 16

/* Flag bit of a model: a camera without colour controls. */
#define VORLICAM_FLAG_MONO 0x10ULL

/* Event codes passed to the event callback. */
#define VORLICAM_EVENT_EXPOSURE 1u
#define VORLICAM_EVENT_TEMPTINT 2u
#define VORLICAM_EVENT_IMAGE    4u

/* Option of put_Option: frame-rate limit in frames per second. */
#define VORLICAM_OPTION_FRAMERATE 17u

/* On 64-bit targets the name pointer fills bytes 0 to 7, which puts flags at byte 8. The two
   unsigned fields bring the size to 24 bytes without hidden padding. */
typedef struct VorlicamModelV2 {
    const char*        name;
    unsigned long long flags;        /* byte 8 */
    unsigned           maxSizes;     /* number of resolutions */
    unsigned           reserved;
} VorlicamModelV2;

/* Callers step through an array of these, so a change in size would misplace every entry after the
   first. */
typedef struct VorlicamDeviceV2 {
    char                   displayName[64]; /* NUL-terminated; settings group */
    char                   id[64];          /* identity across enumerations */
    const VorlicamModelV2* model;
} VorlicamDeviceV2;

/* An opaque handle. The struct is only declared here, so callers can pass the pointer on but not
   look inside it. */
typedef struct VorlicamT* HVorlicam;

/* Carries a code and no values. After an exposure event the new numbers have to be read with
   get_ExpoTime and get_ExpoAGain. */
typedef void (*PVORLICAM_EVENT_CALLBACK)(unsigned nEvent, void* ctx);
/* Receives the result of one AwbOnce request, with temperature and tint passed by value. */
typedef void (*PVORLICAM_TEMPTINT_CALLBACK)(int nTemp, int nTint, void* ctx);
/* Says only that something changed; a new enumeration is needed to learn which devices are
   present. */
typedef void (*PVORLICAM_HOTPLUG)(void* ctx);

/* Function types, as the loader binds them. */
typedef const char* (*PFN_DllPrefix)(void);
/* The bound in brackets is not enforced: the parameter is a plain pointer, so a shorter array
   compiles without complaint. */
typedef unsigned  (*PFN_Vorlicam_EnumV2)(VorlicamDeviceV2 arr[VORLICAM_MAX_DEVICES]);
typedef HVorlicam (*PFN_Vorlicam_Open)(const char* id);
typedef void      (*PFN_Vorlicam_Close)(HVorlicam h);
typedef int       (*PFN_Vorlicam_put_eSize)(HVorlicam h, unsigned nIndex);
typedef int       (*PFN_Vorlicam_get_Size)(HVorlicam h, int* nWidth, int* nHeight);
typedef int       (*PFN_Vorlicam_put_Option)(HVorlicam h, unsigned iOption, int iValue);
typedef int       (*PFN_Vorlicam_StartPullModeWithCallback)(HVorlicam h, PVORLICAM_EVENT_CALLBACK cb, void* ctx);
/* No buffer length is passed, so the caller must provide enough room for the current resolution
   and the requested bits. */
typedef int       (*PFN_Vorlicam_PullImage)(HVorlicam h, void* pImageData, int bits, int* pnWidth, int* pnHeight);
typedef int       (*PFN_Vorlicam_put_AutoExpoEnable)(HVorlicam h, int bAutoExposure);
typedef int       (*PFN_Vorlicam_put_AutoExpoTarget)(HVorlicam h, unsigned short Target);
typedef int       (*PFN_Vorlicam_put_ExpoTime)(HVorlicam h, unsigned Time);
typedef int       (*PFN_Vorlicam_get_ExpoTime)(HVorlicam h, unsigned* Time);
typedef int       (*PFN_Vorlicam_get_ExpTimeRange)(HVorlicam h, unsigned* nMin, unsigned* nMax, unsigned* nDef);
/* Gain is an unsigned short here, while exposure time is a full unsigned. A larger gain is cut to
   its low 16 bits in the conversion. */
typedef int       (*PFN_Vorlicam_put_ExpoAGain)(HVorlicam h, unsigned short AGain);
typedef int       (*PFN_Vorlicam_get_ExpoAGain)(HVorlicam h, unsigned short* AGain);
typedef int       (*PFN_Vorlicam_get_ExpoAGainRange)(HVorlicam h, unsigned short* nMin, unsigned short* nMax, unsigned short* nDef);
typedef int       (*PFN_Vorlicam_AwbOnce)(HVorlicam h, PVORLICAM_TEMPTINT_CALLBACK cb, void* ctx);
typedef int       (*PFN_Vorlicam_put_TempTint)(HVorlicam h, int nTemp, int nTint);
typedef int       (*PFN_Vorlicam_get_TempTint)(HVorlicam h, int* nTemp, int* nTint);
/* One signature serves all the simple setters below. Their aliases are the same type to the
   compiler, so binding the wrong suffix goes unnoticed. */
typedef int       (*PFN_Vorlicam_put_Int)(HVorlicam h, int value);
typedef PFN_Vorlicam_put_Int PFN_Vorlicam_put_Hue;
typedef PFN_Vorlicam_put_Int PFN_Vorlicam_put_Saturation;
typedef PFN_Vorlicam_put_Int PFN_Vorlicam_put_Brightness;
typedef PFN_Vorlicam_put_Int PFN_Vorlicam_put_Contrast;
typedef PFN_Vorlicam_put_Int PFN_Vorlicam_put_Gamma;
typedef PFN_Vorlicam_put_Int PFN_Vorlicam_put_Chrome;
typedef PFN_Vorlicam_put_Int PFN_Vorlicam_put_VFlip;
typedef PFN_Vorlicam_put_Int PFN_Vorlicam_put_HFlip;
typedef void      (*PFN_Vorlicam_HotPlug)(PVORLICAM_HOTPLUG cb, void* ctx);

/* Declarations under the default prefix, implemented by the library. */
KELCAM_API const char* DllPrefix(void);
/* These must match the PFN types above by hand. C linkage puts no parameter types in the symbol,
   so a mismatch would surface only when a bound pointer is called. */
KELCAM_API unsigned  Vorlicam_EnumV2(VorlicamDeviceV2 arr[VORLICAM_MAX_DEVICES]);
KELCAM_API HVorlicam Vorlicam_Open(const char* id);
KELCAM_API void      Vorlicam_Close(HVorlicam h);
/* A frame being rendered at the old size is dropped when the size changes, so the next one
   delivered has the new size. */
KELCAM_API int       Vorlicam_put_eSize(HVorlicam h, unsigned nIndex);
KELCAM_API int       Vorlicam_get_Size(HVorlicam h, int* nWidth, int* nHeight);
/* The frame-rate limit can only slow a camera down: 60 on a 30 fps model still gives 30. The
   stream loop treats 0 as no limit. */
KELCAM_API int       Vorlicam_put_Option(HVorlicam h, unsigned iOption, int iValue);
KELCAM_API int       Vorlicam_StartPullModeWithCallback(HVorlicam h, PVORLICAM_EVENT_CALLBACK cb, void* ctx);
KELCAM_API int       Vorlicam_PullImage(HVorlicam h, void* pImageData, int bits, int* pnWidth, int* pnHeight);
KELCAM_API int       Vorlicam_put_AutoExpoEnable(HVorlicam h, int bAutoExposure);
/* The range used for this SDK is 16 to 220, with 120 as the default. */
KELCAM_API int       Vorlicam_put_AutoExpoTarget(HVorlicam h, unsigned short Target);
/* Time is in microseconds. While auto exposure is on, its steps overwrite the same stored value. */
KELCAM_API int       Vorlicam_put_ExpoTime(HVorlicam h, unsigned Time);
KELCAM_API int       Vorlicam_get_ExpoTime(HVorlicam h, unsigned* Time);
KELCAM_API int       Vorlicam_get_ExpTimeRange(HVorlicam h, unsigned* nMin, unsigned* nMax, unsigned* nDef);
KELCAM_API int       Vorlicam_put_ExpoAGain(HVorlicam h, unsigned short AGain);
KELCAM_API int       Vorlicam_get_ExpoAGain(HVorlicam h, unsigned short* AGain);
KELCAM_API int       Vorlicam_get_ExpoAGainRange(HVorlicam h, unsigned short* nMin, unsigned short* nMax, unsigned short* nDef);
/* The result comes later from the stream thread, which stores the light's temperature and tint
   before it reports them. */
KELCAM_API int       Vorlicam_AwbOnce(HVorlicam h, PVORLICAM_TEMPTINT_CALLBACK cb, void* ctx);
/* Temperature ranges from 2000 to 15000 with default 6503, tint from 200 to 2500 with default
   1000. */
KELCAM_API int       Vorlicam_put_TempTint(HVorlicam h, int nTemp, int nTint);
KELCAM_API int       Vorlicam_get_TempTint(HVorlicam h, int* nTemp, int* nTint);
/* Ranges in paramRange: hue -180 to 180, saturation 0 to 255 around 128, brightness -64 to 64,
   contrast -100 to 100, gamma 20 to 180 around 100. */
KELCAM_API int       Vorlicam_put_Hue(HVorlicam h, int Hue);
KELCAM_API int       Vorlicam_put_Saturation(HVorlicam h, int Saturation);
KELCAM_API int       Vorlicam_put_Brightness(HVorlicam h, int Brightness);
KELCAM_API int       Vorlicam_put_Contrast(HVorlicam h, int Contrast);
KELCAM_API int       Vorlicam_put_Gamma(HVorlicam h, int Gamma);
KELCAM_API int       Vorlicam_put_Chrome(HVorlicam h, int bChrome);
KELCAM_API int       Vorlicam_put_VFlip(HVorlicam h, int bVFlip);
KELCAM_API int       Vorlicam_put_HFlip(HVorlicam h, int bHFlip);
/* Takes no handle, so it can be called before any camera is open. */
KELCAM_API void      Vorlicam_HotPlug(PVORLICAM_HOTPLUG cb, void* ctx);

#ifdef __cplusplus
}

/* 64 + 64 + 8 bytes. The first condition lets the check pass where pointers are not 8 bytes wide. */
static_assert(sizeof(void*) != 8 || sizeof(VorlicamDeviceV2) == 136, "VorlicamDeviceV2 is 136 bytes");
/* Holds for any pointer size, since only a char array comes before id. */
static_assert(offsetof(VorlicamDeviceV2, id) == 64, "id at byte 64");
static_assert(sizeof(void*) != 8 || offsetof(VorlicamDeviceV2, model) == 128, "model at byte 128");
static_assert(offsetof(VorlicamModelV2, flags) == 8 || sizeof(void*) != 8, "flags at byte 8");
#endif

#endif
