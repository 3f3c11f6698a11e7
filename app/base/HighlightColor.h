#pragma once

#include "math/Color4.h"

namespace Quoravex
{

// The highlight colour while none is chosen: the yellow of the default swatch
// that the toolbar and the colour popup show. A structure's own colour would
// not do: mixed over the structure it changes nothing one could see.
inline constexpr zopMath::Color4<unsigned char> kDefaultHighlightColor{230, 200, 40, 255};

// The colour the highlight tools give a structure: the chosen highlight
// colour (QRXProperty 24), or kDefaultHighlightColor while none is chosen.
zopMath::Color4<unsigned char> highlightToolColor();

} // namespace Quoravex
