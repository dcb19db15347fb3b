/* motrel: writes video files from RGB24 frames and plays video files back.
 * Plain C interface with opaque, reference-counted handles. */
#ifndef MOTREL_H
#define MOTREL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(MOTREL_BUILD)
/* With MOTREL_BUILD defined, the marked functions stay exported even when the library is compiled
   with hidden visibility. */
#define MOTREL_API __attribute__((visibility("default")))
#else
#define MOTREL_API
#endif

/* Failure codes have the top bit set and so turn negative: 0x80070057 becomes -2147024809. Test
   for a value below zero, because MOTREL_S_FALSE is nonzero and still a success. */
typedef int32_t MOTREL_RESULT;

#define MOTREL_S_OK         ((MOTREL_RESULT)0)
/* CDecoder::Stop gives this when the decoder was already stopped. */
#define MOTREL_S_FALSE      ((MOTREL_RESULT)1)
#define MOTREL_E_INVALIDARG ((MOTREL_RESULT)0x80070057u)
#define MOTREL_E_UNEXPECTED ((MOTREL_RESULT)0x8000FFFFu)
#define MOTREL_E_POINTER    ((MOTREL_RESULT)0x80004003u)
#define MOTREL_E_FAIL       ((MOTREL_RESULT)0x80004005u)

/* The same codes under their usual names, unless a platform header has them. */
#ifndef S_OK
#define S_OK         MOTREL_S_OK
#define S_FALSE      MOTREL_S_FALSE
#define E_INVALIDARG MOTREL_E_INVALIDARG
#define E_UNEXPECTED MOTREL_E_UNEXPECTED
#define E_POINTER    MOTREL_E_POINTER
#define E_FAIL       MOTREL_E_FAIL
#endif

/* Sent after a picture has joined the ready list, so one event stands for one picture to pull. */
#define DECODER_EVENT_IMAGE 4u
#define DECODER_EVENT_ERROR 128u
/* Repeated about every 30 ms while the reader keeps meeting the end, so a handler must accept it
   more than once. */
#define DECODER_EVENT_EOF   129u

/* Separate struct tags let the compiler reject an encoder handle passed to a decoder function. */
typedef struct MotrelEncoder* HEncoder;
typedef struct MotrelDecoder* HDecoder;

/* Runs on the player's own threads: pictures come from the decode thread, the end of input from
   the reader thread. A slow callback holds up the thread that called it. */
typedef void (*PDECODER_CALLBACK)(unsigned int event, void* context);

MOTREL_API void          Motrel_Init(void);

MOTREL_API HEncoder      Encoder_Open(const char* path, const int* width, const int* height,
                                      const int* quality, const float* fps,
                                      const int64_t* bitRate, const char* codec);
MOTREL_API MOTREL_RESULT Encoder_Push(HEncoder h, const void* rgb24, int timestampMs);
MOTREL_API void          Encoder_Close(HEncoder h);

MOTREL_API HDecoder      Decoder_Open(const char* url);
MOTREL_API MOTREL_RESULT Decoder_StartWithCallback(HDecoder h, PDECODER_CALLBACK cb, void* context);
MOTREL_API MOTREL_RESULT Decoder_PullImage(HDecoder h, void* buffer, int* width, int* height);
MOTREL_API MOTREL_RESULT Decoder_Pause(HDecoder h, int pause);
MOTREL_API MOTREL_RESULT Decoder_Step(HDecoder h);
MOTREL_API MOTREL_RESULT Decoder_Seek(HDecoder h, int positionMs);
MOTREL_API MOTREL_RESULT Decoder_get_Duration(HDecoder h, int* durationMs);
MOTREL_API MOTREL_RESULT Decoder_get_Pos(HDecoder h, int* positionMs);
MOTREL_API MOTREL_RESULT Decoder_get_Speed(HDecoder h, int* speed);
MOTREL_API MOTREL_RESULT Decoder_put_Speed(HDecoder h, int speed);
MOTREL_API MOTREL_RESULT Decoder_Stat(HDecoder h, int* counters);
MOTREL_API MOTREL_RESULT Decoder_Stop(HDecoder h);
MOTREL_API void          Decoder_Close(HDecoder h);

/* Function types, as a program binds them at run time. */
typedef void          (*PFN_Motrel_Init)(void);
/* Keep these in step with the declarations above, since a pointer looked up at run time is cast
   without a check by the compiler. */
typedef HEncoder      (*PFN_Encoder_Open)(const char*, const int*, const int*, const int*,
                                          const float*, const int64_t*, const char*);
typedef MOTREL_RESULT (*PFN_Encoder_Push)(HEncoder, const void*, int);
typedef void          (*PFN_Encoder_Close)(HEncoder);

#ifdef __cplusplus
}
#endif

#endif
