// Library initialisation.
#include "mtbase.h"

extern "C" {
#include <libavutil/log.h>
}

// FFmpeg 5 registers its codecs and formats by itself, so all that is left
// is silencing its log; calling this again only sets the level again.
extern "C" MOTREL_API void Motrel_Init(void)
{
    av_log_set_level(AV_LOG_QUIET);
}
