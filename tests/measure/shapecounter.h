#ifndef SHAPECOUNTER_H
#define SHAPECOUNTER_H

// A line that counts its living instances: shows shapes leaked or freed
// twice by the canvas and its history, in every build.
#include "zeline.h"

struct CountedLine : public ZeLine
{
    CountedLine() { ++alive; }
    ~CountedLine() override { --alive; }
    static int alive;
};

inline int CountedLine::alive = 0;

#endif // SHAPECOUNTER_H
