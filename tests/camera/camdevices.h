#ifndef CAMDEVICES_H
#define CAMDEVICES_H

// Plugging stand-in devices and finding their records as the SDKs list them,
// shared by the camera object tests.

#include "zelibloader.h"

#include "simtest.h"

#include <QByteArray>

#include <cstring>

// The record the camera SDK lists now for the device of this id.
inline bool listedUCam(const char* id, VorlicamDeviceV2* out)
{
    VorlicamDeviceV2 arr[VORLICAM_MAX_DEVICES];
    std::memset(arr, 0, sizeof(arr));
    const unsigned n = ZeLibLoader::instance().Vorlicam_EnumV2(arr);
    for (unsigned i = 0; i < n && i < VORLICAM_MAX_DEVICES; ++i) {
        if (qstrncmp(arr[i].id, id, sizeof(arr[i].id)) == 0) {
            *out = arr[i];
            return true;
        }
    }
    return false;
}

// The record the second SDK lists now for the device of this id.
inline bool listedSCam(const char* id, VorlisamDevice* out)
{
    VorlisamDevice arr[VORLISAM_MAX_DEVICES];
    std::memset(arr, 0, sizeof(arr));
    const unsigned n = ZeLibLoader::instance().Vorlisam_Enum(arr);
    for (unsigned i = 0; i < n && i < VORLISAM_MAX_DEVICES; ++i) {
        if (qstrncmp(arr[i].id, id, sizeof(arr[i].id)) == 0) {
            *out = arr[i];
            return true;
        }
    }
    return false;
}

// Plugs a camera-SDK device showing the coordinate pattern and returns its
// record as the SDK lists it.
inline bool plugCoordsUCam(SimControl& sim, const char* id, const char* name, const char* profile,
                           VorlicamDeviceV2* out)
{
    if (sim.plug(id, name, profile) != 0 || sim.setPicture(id, KELSIM_PICTURE_COORDS) != 0)
        return false;
    return listedUCam(id, out);
}

#endif
