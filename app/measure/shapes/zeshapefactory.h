#ifndef ZESHAPEFACTORY_H
#define ZESHAPEFACTORY_H

// Makes the kinds the user picks (0-13) with an optional style; crop,
// selection, pasted picture and guides are made by the canvas itself.
#include "zeshape.h"

class ZeShapeFactory
{
public:
    // A new shape owned by the caller, or null for any other kind.
    static ZeShape* createShape(eShapeType type, ShapeProperty* property);
};

#endif
