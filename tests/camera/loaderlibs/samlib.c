/* A complete kelsam for the loader tests. */
#define EXPORT __attribute__((visibility("default")))
#define NAMES(X) \
    X(Vorlisam_set_Option) X(Vorlisam_Open) X(Vorlisam_Close) \
    X(Vorlisam_set_eSize) X(Vorlisam_get_Size) X(Vorlisam_Start_StreamPullMode) \
    X(Vorlisam_PullImage) X(Vorlisam_range_Param) X(Vorlisam_get_Param) \
    X(Vorlisam_set_Param) X(Vorlisam_Hotplug)
#define DEFINE(n) EXPORT int n(void) { return 0; }
/* With Vorlisam_Enum below, the eleven stubs from this list make the twelve entries that
   tst_libloader.cpp expects to find bound in a complete library. */
NAMES(DEFINE)
EXPORT unsigned Vorlisam_Enum(void* arr) { (void)arr; return 5; }
