/*
 * Turns a kind number into a new heap object of the matching shape class and then, if a style is
 * given, copies it over the defaults that the class's constructor has set. Geometry is not touched
 * here, since each constructor lays out its own points. The sticker takes one more step, because
 * its picture has to be loaded as well as stored.
 */
#include "zeshapefactory.h"
#include "zearrow.h"
#include "zeborder.h"
#include "zecircle.h"
#include "zeellipse.h"
#include "zeline.h"
#include "zepen.h"
#include "zepentagon.h"
#include "zerect.h"
#include "zeroundrect.h"
#include "zesquare.h"
#include "zestar.h"
#include "zesticker.h"
#include "zetext.h"
#include "zetriangle.h"

ZeShape* ZeShapeFactory::createShape(eShapeType type, ShapeProperty* property)
{
    ZeShape* shape = nullptr;
    // The kind may be an integer read back from storage, so values with no case here, such as 15
    // or 99, end in the default branch before anything is allocated.
    switch (int(type)) {
    case SHAPE_LINE: shape = new ZeLine; break;
    case SHAPE_ARROW: shape = new ZeArrow; break;
    case SHAPE_CIRCLE: shape = new ZeCircle; break;
    case SHAPE_SQUARE: shape = new ZeSquare; break;
    case SHAPE_RECT: shape = new ZeRect; break;
    case SHAPE_TRIANGLE: shape = new ZeTriangle; break;
    case SHAPE_PENTAGON: shape = new ZePentagon; break;
    case SHAPE_STAR: shape = new ZeStar; break;
    case SHAPE_ELLIPSE: shape = new ZeEllipse; break;
    case SHAPE_ROUNDRECT: shape = new ZeRoundRect; break;
    case SHAPE_TEXT: shape = new ZeText; break;
    case SHAPE_PEN: shape = new ZePen; break;
    case SHAPE_STICKER: shape = new ZeSticker; break;
    case SHAPE_BORDER: shape = new ZeBorder; break;
    default: return nullptr;
    }
    // Without a style the constructor's values stay, for example the text shape's own face and
    // size.
    if (!property)
        return shape;
    shape->color = property->color;
    shape->lineStyle = property->lineStyle;
    shape->lineWidth = property->lineWidth;
    shape->fontFamily = property->fontFamily;
    shape->fontSize = property->fontSize;
    // The cast relies on the switch above having made a ZeSticker for this kind.
    if (type == SHAPE_STICKER)
        static_cast<ZeSticker*>(shape)->setImage(property->image);
    return shape;
}
