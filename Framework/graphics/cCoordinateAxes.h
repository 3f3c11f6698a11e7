#pragma once

#include "graphics/cNode.h"

namespace zopGraphics
{

// Draws the three axes of the current model frame as coloured cylinders, a
// developer's aid. Length: negative is a fixed length in scene units, 0..1 a
// fraction of the larger viewport side (0 counts as 1), above 1 pixels.
// Thickness: negative is a fixed diameter in scene units, otherwise a diameter
// of half that many pixels.
class cCoordinateAxes : public cNode
{
public:
    explicit cCoordinateAxes(zopCore::cString name = zopCore::cString());

    float getLength() const { return mLength; }
    void setLength(float length) { mLength = length; }
    float getThickness() const { return mThickness; }
    void setThickness(float thickness) { mThickness = thickness; }
    // True: each axis runs from the origin to the full length; false: centred.
    bool isPositiveHalf() const { return mPositiveHalf; }
    void setPositiveHalf(bool positiveHalf) { mPositiveHalf = positiveHalf; }

private:
    float mLength = 0;
    float mThickness = 2;
    bool mPositiveHalf = false;
};

} // namespace zopGraphics
