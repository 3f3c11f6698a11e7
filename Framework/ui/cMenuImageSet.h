#pragma once

#include "core/cString.h"
#include "math/Color4.h"
#include "uibase/cImageSet.h"

#include <memory>

namespace zopUI
{

// The image a menu item shows beside its title: a resource image whose pixels
// take a colour, those of the keep colour (such as a white rim) spared.
class cMenuImageSet : public cImageSet
{
public:
    static constexpr int kNormal = 0;

    // The named image in the colour; null when the image does not load.
    static std::shared_ptr<cMenuImageSet> create(zopCore::cString const& name,
                                                 zopMath::Color4<float> const& colour, ColorPtr const& keep);
};

} // namespace zopUI
