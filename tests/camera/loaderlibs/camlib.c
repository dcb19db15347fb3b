/* Small camera libraries for the loader tests. Built several times with
 * CAM_PREFIX (the prefix its functions carry), CAM_DLLPREFIX (0 none, 1 same
 * as CAM_PREFIX, 2 null, 3 too long) and CAM_MARK (what EnumV2 answers). */
#define EXPORT __attribute__((visibility("default")))
#define CAT2(a, b) a##b
#define CAT(a, b) CAT2(a, b)
#define STR2(x) #x
#define STR(x) STR2(x)

#define SUFFIXES(X) \
    X(_Open) X(_Close) X(_put_eSize) X(_get_Size) X(_put_Option) \
    X(_StartPullModeWithCallback) X(_PullImage) X(_put_AutoExpoEnable) \
    X(_put_AutoExpoTarget) X(_put_ExpoTime) X(_get_ExpoTime) X(_get_ExpTimeRange) \
    X(_put_ExpoAGain) X(_get_ExpoAGain) X(_get_ExpoAGainRange) X(_AwbOnce) \
    X(_put_TempTint) X(_get_TempTint) X(_put_Hue) X(_put_Saturation) \
    X(_put_Brightness) X(_put_Contrast) X(_put_Gamma) X(_put_Chrome) X(_put_VFlip) \
    X(_HotPlug)

#define DEFINE(s) EXPORT int CAT(CAM_PREFIX, s)(void) { return 0; }
SUFFIXES(DEFINE)

EXPORT unsigned CAT(CAM_PREFIX, _EnumV2)(void* arr) { (void)arr; return CAM_MARK; }

/* One function only under the default prefix in the prefixed variant. */
EXPORT int Vorlicam_put_HFlip(int x) { return x; }

#if CAM_DLLPREFIX == 1
EXPORT const char* DllPrefix(void) { return STR(CAM_PREFIX); }
#elif CAM_DLLPREFIX == 2
EXPORT const char* DllPrefix(void) { return 0; }
#elif CAM_DLLPREFIX == 3
EXPORT const char* DllPrefix(void)
{
    return "Vorlicam_an_overly_long_prefix_that_together_with_any_suffix_and_the_"
           "terminating_nul_no_longer_fits_into_the_buffer_of_128_bytes";
}
#endif
