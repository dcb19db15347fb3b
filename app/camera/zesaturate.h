#ifndef ZESATURATE_H
#define ZESATURATE_H

#include <cmath>
#include <limits>

// Conversion toward zero that saturates instead of overflowing; NaN gives 0.
// Slider positions and exposure times computed in double pass through here,
// so an extreme range reported by a camera cannot overflow the integer.
template <typename T>
T truncSat(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    if (v <= static_cast<double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    return static_cast<T>(v);
}

#endif
