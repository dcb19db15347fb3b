#include "zeallocator.h"

#include <cstdlib> // defines __GLIBC__ where it applies

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void ZeTuneAllocator()
{
#if defined(__GLIBC__)
    // A fixed threshold also turns off glibc's adjustment of the trim
    // threshold, so that one is set alongside it.
    mallopt(M_MMAP_THRESHOLD, ZeLargeBlockBytes);
    mallopt(M_TRIM_THRESHOLD, ZeLargeBlockBytes);
#endif
}
