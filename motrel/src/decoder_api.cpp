// The exported player functions. A handle is the CDecoder itself.
#include "decoder.h"

#include <new>

namespace {
// The handle is the object's address under another type, so the cast checks nothing. Every
// exported function tests the handle for null before it uses the object.
CDecoder* Dec(HDecoder h)
{
    return reinterpret_cast<CDecoder*>(h);
}
}

extern "C" {

MOTREL_API HDecoder Decoder_Open(const char* url)
{
    if (!url)
        return nullptr;
    // With nothrow, a failed allocation of the object comes back as null instead of as an
    // exception crossing the C interface.
    CDecoder* d = new (std::nothrow) CDecoder(url);
    if (!d)
        return nullptr;
    // This reference belongs to the handle, and Decoder_Close gives it back.
    d->AddRef();
    return reinterpret_cast<HDecoder>(d);
}

MOTREL_API MOTREL_RESULT Decoder_StartWithCallback(HDecoder h, PDECODER_CALLBACK cb, void* context)
{
    return h ? Dec(h)->Start(cb, context) : MOTREL_E_INVALIDARG;
}

MOTREL_API MOTREL_RESULT Decoder_PullImage(HDecoder h, void* buffer, int* width, int* height)
{
    return h ? Dec(h)->Pull(buffer, width, height) : MOTREL_E_INVALIDARG;
}

MOTREL_API MOTREL_RESULT Decoder_Pause(HDecoder h, int pause)
{
    return h ? Dec(h)->Pause(pause) : MOTREL_E_INVALIDARG;
}

MOTREL_API MOTREL_RESULT Decoder_Step(HDecoder h)
{
    return h ? Dec(h)->Step() : MOTREL_E_INVALIDARG;
}

MOTREL_API MOTREL_RESULT Decoder_Seek(HDecoder h, int positionMs)
{
    return h ? Dec(h)->Seek(positionMs) : MOTREL_E_INVALIDARG;
}

// The handle is tested before the output pointer, so a call with both null gets
// MOTREL_E_INVALIDARG. On either error nothing is written. The value is one atomic load and takes
// no lock.
MOTREL_API MOTREL_RESULT Decoder_get_Duration(HDecoder h, int* durationMs)
{
    if (!h)
        return MOTREL_E_INVALIDARG;
    if (!durationMs)
        return MOTREL_E_POINTER;
    *durationMs = Dec(h)->Duration();
    return MOTREL_S_OK;
}

MOTREL_API MOTREL_RESULT Decoder_get_Pos(HDecoder h, int* positionMs)
{
    if (!h)
        return MOTREL_E_INVALIDARG;
    if (!positionMs)
        return MOTREL_E_POINTER;
    *positionMs = Dec(h)->Position();
    return MOTREL_S_OK;
}

MOTREL_API MOTREL_RESULT Decoder_get_Speed(HDecoder h, int* speed)
{
    if (!h)
        return MOTREL_E_INVALIDARG;
    if (!speed)
        return MOTREL_E_POINTER;
    *speed = Dec(h)->Speed();
    return MOTREL_S_OK;
}

MOTREL_API MOTREL_RESULT Decoder_put_Speed(HDecoder h, int speed)
{
    return h ? Dec(h)->SetSpeed(speed) : MOTREL_E_INVALIDARG;
}

MOTREL_API MOTREL_RESULT Decoder_Stat(HDecoder h, int* counters)
{
    return h ? Dec(h)->Stat(counters) : MOTREL_E_INVALIDARG;
}

MOTREL_API MOTREL_RESULT Decoder_Stop(HDecoder h)
{
    return h ? Dec(h)->Stop() : MOTREL_E_INVALIDARG;
}

// Stop runs while the handle's reference still keeps the object alive; Release then drops that
// reference, so the handle must not be used afterwards. A null handle is ignored.
MOTREL_API void Decoder_Close(HDecoder h)
{
    if (!h)
        return;
    CDecoder* d = Dec(h);
    d->Stop();
    d->Release();
}

}
