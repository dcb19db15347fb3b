// Frame patterns of the picture border: the style values and the brush each one
// paints with, shared by the frame shape and the pictures of the pattern picker.
#pragma once

#include <Qt>

enum eBorderStyle {
    BorderNone = 0,
    BorderSolid = 1,
    BorderDense2 = 2,
    BorderDense3 = 3,
    BorderDense4 = 4,
    BorderDense5 = 5,
    BorderDense6 = 6,
    BorderBDiag = 7,
    BorderFDiag = 8,
    BorderDiagCross = 9,
};

constexpr int kBorderStyleCount = 10;

inline bool isBorderStyle(int style)
{
    return style >= BorderNone && style < kBorderStyleCount;
}

// The brush of a frame pattern; Qt::NoBrush for "none" and for values outside
// the table (the frame keeps its previous brush for those).
inline Qt::BrushStyle borderBrushStyle(int style)
{
    switch (style) {
    case BorderSolid: return Qt::SolidPattern;
    case BorderDense2: return Qt::Dense2Pattern;
    case BorderDense3: return Qt::Dense3Pattern;
    case BorderDense4: return Qt::Dense4Pattern;
    case BorderDense5: return Qt::Dense5Pattern;
    case BorderDense6: return Qt::Dense6Pattern;
    case BorderBDiag: return Qt::BDiagPattern;
    case BorderFDiag: return Qt::FDiagPattern;
    case BorderDiagCross: return Qt::DiagCrossPattern;
    default: return Qt::NoBrush;
    }
}
