#pragma once

#include "core/cString.h"
#include "math/Color3.h"
#include "uibase/cImageSet.h"

#include <memory>
#include <optional>

namespace zopUI
{

// The pictures a menu item shows beside its title: state 0 is the item's
// picture (for check and radio items the one shown while clear), state 1 the
// one a check or radio item shows while checked.
class cMenuImageSet : public cImageSet
{
public:
    static constexpr int kNormal = 0;
    static constexpr int kChecked = 1;

    cMenuImageSet() = default;
    cMenuImageSet(cMenuImageSet const& other) = default;
    // Resource images loaded on demand.
    cMenuImageSet(zopCore::cString const& untoggled, zopCore::cString const& toggled);
    cMenuImageSet(ImagePtr untoggled, ImagePtr toggled);

    ImagePtr untoggledImage() const { return image(kNormal); }
    ImagePtr toggledImage() const { return image(kChecked); }

    // The named image in the colour, and in the checked colour as state 1 when
    // one is given; pixels of the keep colour (such as a white rim) are spared.
    // Null when the image does not load.
    static std::shared_ptr<cMenuImageSet> generateImageSet(zopCore::cString const& name,
                                                           zopMath::Color3<float> const& colour,
                                                           std::optional<zopMath::Color3<float>> checked,
                                                           ColorPtr const& keep);
};

} // namespace zopUI
