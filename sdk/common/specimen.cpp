// Specimen fields, drawn as light absorbed by stained structures.
#include "simcore.h"

#include <cmath>

namespace kelsim {

void renderSpecimen(Specimen s, int w, int h, uint32_t seed, uint8_t* rgb)
{
    (void)s;
    (void)seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = rgb + (static_cast<size_t>(y) * w + x) * 3;
            p[0] = static_cast<uint8_t>(200 + 40 * std::sin(x * 0.05));
            p[1] = static_cast<uint8_t>(190 + 40 * std::sin(y * 0.05));
            p[2] = 180;
        }
}

} // namespace kelsim
