/* Test control of the stand-in camera libraries.
 *
 * libkelcam.so exports these functions as KelcamSim_*, libkelsam.so as
 * KelsamSim_*; each set drives only its own library. The program never calls
 * them. A test resolves them with QLibrary/dlopen from the same file the
 * program loaded, so it talks to the very instance the program uses.
 *
 * Devices
 *   A library keeps a list of plugged devices (at most KELSIM_MAX_PLUGGED).
 *   Enumeration lists the first 16 of them in list order. Every change of the
 *   list (plug, unplug, reorder, reset, a change of the device-list file)
 *   fires the registered hot-plug callback once, later, from the library's
 *   own hot-plug thread.
 *   Unplugging an open device keeps its handle valid for Close; its pulls,
 *   its other calls and new Opens of its id fail, and it sends no more frames.
 *
 * Start-up list
 *   Without the environment variable (KELCAM_SIM for libkelcam, KELSAM_SIM
 *   for libkelsam) one device is plugged: the library's default profile.
 *   With the variable set, the file it names is the device list, re-read
 *   whenever it changes (polled every 250 ms); a missing file means no
 *   devices. One device per line, fields separated by '|':
 *       id|profile|display name[|vvvv:pppp]
 *   vvvv:pppp (hexadecimal vendor and product id) only for libkelsam; it
 *   overrides the profile's pair. Blank lines and lines starting with '#'
 *   are skipped. scripts/camera-sim edits such files.
 *
 * Profiles (KelxxxSim_Profiles lists them with sizes and frame rates)
 *   libkelcam: hd1080 (default; 1920x1080, 1280x720, 640x360 at 30 fps),
 *     hd720 (1280x720), qsxga (2592x1944 at 20 fps), uhd (3840x2160 at
 *     15 fps), mono (1280x960, model flag 0x10), noexpo (640x480, exposure
 *     and gain calls and ranges fail), wide (1366x768, padded rows),
 *     failopen (Open fails), failstream (stream start fails).
 *     Exposure 100..2,000,000 us (default 10,000), gain 100..500 (100).
 *   libkelsam: awb1080 (default; flags 0x01, 1920x1080), rgb720 (flags 0,
 *     R/G/B gains, exposure 10..1000 us), cube5mp (flags 0x18, 2592x1944),
 *     mixed4k (flags 0x09, 3840x2160), bare (nothing answers get or range),
 *     foreign (pair 0x1d6b:0x0104, outside g_sArr), zeromin (flags 0x01,
 *     exposure minimum 0), failopen, failstream. All other pairs are from
 *     g_sArr.
 *
 * Pictures (KELSIM_PICTURE_*)
 *   SPECIMEN: the profile's live specimen with drift and sensor noise; every
 *     camera parameter acts on it.
 *   COORDS: a deterministic pattern. For the frame with counter f (the first
 *     frame after the stream starts has f = 0, then 1, 2, ... per rendered
 *     frame) the pixel at column x, row y of the delivered frame is
 *         sx = hflip ? width - 1 - x : x
 *         sy = vflip ? height - 1 - y : y
 *         R = sx & 0xFF, G = sy & 0xFF, B = f & 0xFF
 *     and in grey mode (or on a monochrome model) R = G = B =
 *         (77 * (sx & 0xFF) + 150 * (sy & 0xFF) + 29 * (f & 0xFF) + 128) >> 8.
 *     No other parameter, no noise and no drift act on it.
 *   CARD: a flat neutral grey card (scene level 100 of 255) without noise,
 *     through every parameter (exposure, gain, white balance, colour, grey);
 *     for checking tone effects on a uniform picture.
 *
 * Behaviour worth knowing in tests
 *   - Setters return 0, or -1 for an unknown/closed/unplugged handle or a
 *     value the model cannot take; values outside a range are clamped.
 *   - Every call on a handle of an unplugged device fails except Close.
 *   - PullImage copies the newest frame and hands each frame out once, as a
 *     camera's pull mode does: until the next frame arrives, further pulls
 *     fail. It also fails before the first frame, with bits other than 24
 *     (kelcam) and when KELSIM_FAIL_PULL is set.
 *   - kelcam: put_Option accepts only option 17 with a positive value; the
 *     stream runs at min(profile rate, option 17), or at SetFrameRate's rate.
 *     A mono model fails AwbOnce, put/get_TempTint, Hue, Saturation,
 *     Brightness and Chrome. noexpo fails the exposure and gain calls and
 *     AutoExpoEnable.
 *   - kelcam AwbOnce: the white balance steps from where it was to the light
 *     of the profile (5600, 1060) in five steps 50 ms apart, on the handle's
 *     thread; each step sends event 2 to a streaming handle, and with the last
 *     one the result callback reports the light once. Close cancels it.
 *   - Auto exposure (kelcam AutoExpoEnable 1, kelsam id 1 = 1) adjusts every
 *     second frame of the stream until the mean luma is within 3 % of the
 *     target (at least 2 levels), then rests; each change sends kelcam
 *     event 1, or kelsam event 3 for id 4 and then id 20.
 *   - kelsam automatic white balance (id 5 = 1) walks id 6 toward the
 *     profile's light (5400 K) a third of the way per frame, with event 3
 *     for id 6 per step.
 *   - kelsam get_Param answers every id the model has (plus 19, 24, 25);
 *     range_Param only the model's range ids. The hot-plug callback gets 1.
 *
 * Frames are RGB24 (red, green, blue), top row first, each row padded with
 * zero bytes to a multiple of 4 bytes: stride = ((width * 24 + 31) / 32) * 4.
 *
 * Journal
 *   Every SDK call is appended, in the order received, as one line:
 *       Function(arg,arg,...)            for calls without a result
 *       Function(arg,arg,...) -> result  otherwise
 *   Function is the full exported name (e.g. Vorlicam_put_ExpoTime). Handles
 *   print as hN (N counts opens from 1 since the last reset, 0 = null), strings
 *   in double quotes, callbacks and contexts as "cb"/"ctx" or "null", buffers
 *   as "buf", output pointers as "out" (or "null"), numbers in decimal.
 *   Example: Vorlicam_put_ExpoTime(h1,20000) -> 0
 *   The journal keeps the newest 65536 lines. Control calls are not journalled.
 */
#ifndef KELSIM_H
#define KELSIM_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(KELCAM_BUILD) || defined(KELSAM_BUILD)
#define KELSIM_API __attribute__((visibility("default")))
#else
#define KELSIM_API
#endif

#define KELSIM_MAX_PLUGGED 64

/* Pictures of KelxxxSim_SetPicture. */
#define KELSIM_PICTURE_SPECIMEN 0
#define KELSIM_PICTURE_COORDS   1
#define KELSIM_PICTURE_CARD     2

/* Failure bits of KelxxxSim_SetFailures. */
#define KELSIM_FAIL_OPEN   0x01u /* Open returns null */
#define KELSIM_FAIL_STREAM 0x02u /* starting the stream returns non-zero */
#define KELSIM_FAIL_PULL   0x04u /* PullImage returns non-zero, buffer untouched */
#define KELSIM_FAIL_RANGE  0x08u /* range calls return non-zero, outputs untouched */
#define KELSIM_FAIL_GET    0x10u /* get calls return non-zero, outputs untouched */

/* Declares one control set; the libraries use the prefixes below. */
#define KELSIM_DECLARE(P)                                                           \
    /* Back to start-up state: start-up device list, no failures, pictures      \
       SPECIMEN, frames in the selected size, no frame-rate override, quick     \
       start, empty journal, handle numbers from 1.                             \
       Open handles stay valid; one whose device is gone counts as unplugged. */ \
    KELSIM_API void     P##_Reset(void);                                          \
    /* Appends a device; 0, or -1 for a null/duplicate id, unknown profile or   \
       a full list. name null: the profile's model name. */                      \
    KELSIM_API int      P##_Plug(const char* id, const char* name, const char* profile); \
    /* Removes a device; 0, or -1 when not plugged. */                           \
    KELSIM_API int      P##_Unplug(const char* id);                               \
    /* Moves the named devices to the front in the given order; the others     \
       follow in their previous order. 0, or -1 (list unchanged) when an id is  \
       not plugged. */                                                          \
    KELSIM_API int      P##_Reorder(const char* const* ids, unsigned count);      \
    /* Number of plugged devices (may exceed 16). */                            \
    KELSIM_API unsigned P##_Count(void);                                          \
    /* Picture of a device (also of its open handle); id null: every plugged    \
       device. 0, or -1 for an unknown id or picture. */                         \
    KELSIM_API int      P##_SetPicture(const char* id, int picture);             \
    /* Failure bits (KELSIM_FAIL_*) of a device, or with id null of the whole   \
       library; a call fails when either mask has its bit. 0 or -1. */          \
    KELSIM_API int      P##_SetFailures(const char* id, unsigned mask);          \
    /* Frames of a device (and of its open handle) in width x height whatever  \
       size is selected, as from a camera that changed its mode by itself; the  \
       size query still answers the selected size. Only a frame that fits a    \
       buffer for the selected size is sent so; 0, 0 restores. 0, or -1 for an  \
       unknown id or a size with only one side 0. */                            \
    KELSIM_API int      P##_SetFrameSize(const char* id, int width, int height);  \
    /* Frame rate of every stream in frames per second, overriding the profile \
       and the frame-rate option; 0 restores them. */                           \
    KELSIM_API void     P##_SetFrameRate(int fps);                                \
    /* 1 (start-up state): until the specimen field of a size is made, which   \
       takes a second or more, a stream sends frames of a coarse field of the  \
       same slide, so its first frame comes at once. 0: the first specimen     \
       frame waits for the field, so every specimen frame shows it. */          \
    KELSIM_API void     P##_SetQuickStart(int on);                                \
    /* Sends one extra event to every streaming handle's event callback, from   \
       that handle's thread (kelcam: nEvent; kelsam: nEvent, paramId, value). */ \
    KELSIM_API void     P##_InjectEvent(unsigned nEvent, unsigned paramId, long value); \
    /* Fires the hot-plug callback once without changing the list. */           \
    KELSIM_API void     P##_FireHotplug(void);                                    \
    /* Copies the journal (lines ending in '\n') into buf, NUL-terminated and  \
       cut to size - 1 bytes; returns the full length without the NUL. */       \
    KELSIM_API unsigned P##_Journal(char* buf, unsigned size);                   \
    KELSIM_API void     P##_ClearJournal(void);                                   \
    /* Handles opened and not yet closed. */                                     \
    KELSIM_API unsigned P##_OpenHandles(void);                                    \
    /* Number of hot-plug callbacks delivered since the last reset. */          \
    KELSIM_API unsigned P##_HotplugCount(void);                                   \
    /* Profiles, one per line: "key<TAB>WxH[,WxH...]<TAB>fps<TAB>description\n"; \
       same copying rule as Journal. */                                         \
    KELSIM_API unsigned P##_Profiles(char* buf, unsigned size);

KELSIM_DECLARE(KelcamSim)
KELSIM_DECLARE(KelsamSim)

/* kelsam only: a device with its own (vendorId, productId) pair. */
KELSIM_API int KelsamSim_PlugUsb(const char* id, const char* name, const char* profile,
                                 unsigned short vendorId, unsigned short productId);

/* Function types for resolving the set at run time. */
typedef void     (*PFN_KelsimReset)(void);
typedef int      (*PFN_KelsimPlug)(const char*, const char*, const char*);
typedef int      (*PFN_KelsimUnplug)(const char*);
typedef int      (*PFN_KelsimReorder)(const char* const*, unsigned);
typedef unsigned (*PFN_KelsimCount)(void);
typedef int      (*PFN_KelsimSetPicture)(const char*, int);
typedef int      (*PFN_KelsimSetFailures)(const char*, unsigned);
typedef void     (*PFN_KelsimSetFrameRate)(int);
typedef void     (*PFN_KelsimSetQuickStart)(int);
typedef int      (*PFN_KelsimSetFrameSize)(const char*, int, int);
typedef void     (*PFN_KelsimInjectEvent)(unsigned, unsigned, long);
typedef void     (*PFN_KelsimFireHotplug)(void);
typedef unsigned (*PFN_KelsimJournal)(char*, unsigned);
typedef void     (*PFN_KelsimClearJournal)(void);
typedef unsigned (*PFN_KelsimOpenHandles)(void);
typedef unsigned (*PFN_KelsimHotplugCount)(void);
typedef unsigned (*PFN_KelsimProfiles)(char*, unsigned);
typedef int      (*PFN_KelsimPlugUsb)(const char*, const char*, const char*, unsigned short, unsigned short);

#ifdef __cplusplus
}
#endif

#endif
