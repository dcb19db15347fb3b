// Parameter ranges and what a parameter set means for the picture.
#ifndef KELSIM_PARAMS_H
#define KELSIM_PARAMS_H

#include "simcore.h"

namespace kelsim {

// Range of a parameter id on a model; ids a model lacks still get a range.
Range paramRange(const Profile& p, int id);
// Whether the model offers the id (second SDK: for get and set).
bool paramSupported(const Profile& p, int id);
long clampParam(const Profile& p, int id, long v);

// Picture settings from the parameters.
Look lookOf(const Profile& p, const long* params);
Tone toneOf(const Profile& p, const long* params);
double noiseSigmaOf(const Profile& p, const long* params);

} // namespace kelsim

#endif
