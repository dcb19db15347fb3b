#ifndef ZECAMPARAMS_H
#define ZECAMPARAMS_H

// The parameter records of a camera. They live here, below the camera objects,
// because the side panels that show them are widgets and must not depend on
// the camera layer.

#include <QtGlobal>

enum eCamType {
    CAM_TYPE_U = 0, // a camera of the camera SDK
    CAM_TYPE_S = 1  // a device of the second SDK
};

// One adjustable parameter of a camera.
struct CamParamEntry {
    bool supported = false;
    qint64 min = 0;
    qint64 max = 0;
    qint64 def = 0;
    qint64 value = 0;
};

// Record numbers of the parameter table; 0 and 1 are reserved.
enum eCamParam {
    CAM_PARAM_RESERVED0 = 0,
    CAM_PARAM_RESERVED1 = 1,
    CAM_PARAM_AE = 2,
    CAM_PARAM_LOWLIGHT = 3,
    CAM_PARAM_EXPTARGET = 4,
    CAM_PARAM_EXPTIME = 5,
    CAM_PARAM_EXPGAIN = 6,
    CAM_PARAM_AWB = 7,
    CAM_PARAM_WBTEMP = 8,
    CAM_PARAM_WBTINT = 9,
    CAM_PARAM_WBR = 10,
    CAM_PARAM_WBG = 11,
    CAM_PARAM_WBB = 12,
    CAM_PARAM_HUE = 13,
    CAM_PARAM_SATURATION = 14,
    CAM_PARAM_BRIGHTNESS = 15,
    CAM_PARAM_CONTRAST = 16,
    CAM_PARAM_GAMMA = 17,
    CAM_PARAM_CHROME = 18,
    CAM_PARAM_HFLIP = 19,
    CAM_PARAM_VFLIP = 20,
    CAM_PARAM_SHARPNESS = 21,
    CAM_PARAM_DENOISE = 22,
    CAM_PARAM_COUNT = 23
};

// The table of a camera's parameters, copied by value to the panels.
struct CamParams {
    CamParamEntry param[CAM_PARAM_COUNT];

    CamParamEntry& operator[](int i) { return param[i]; }
    const CamParamEntry& operator[](int i) const { return param[i]; }
};

#endif // ZECAMPARAMS_H
