#pragma once

#include "math/Color4.h"

#include <memory>

namespace zopUI
{
class cImageButtonImageSet;
}

namespace Quoravex
{

// The picture of the highlight tool's options for a highlight colour: the
// default picture for kClear, else the coloured picture whose white pixels take
// the colour. The toolbar and the anatomy options show it.
std::shared_ptr<zopUI::cImageButtonImageSet>
highlightColorImageSet(zopMath::Color4<unsigned char> const& color);

} // namespace Quoravex
