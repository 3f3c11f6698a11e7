/*
 * Fills the two states of a menu item's image set from resource names, from ready images, or by
 * tinting one base image in up to two colours.
 */
#include "ui/cMenuImageSet.h"

namespace zopUI
{

cMenuImageSet::cMenuImageSet(zopCore::cString const& untoggled, zopCore::cString const& toggled)
{
    setImageName(kNormal, untoggled);
    setImageName(kChecked, toggled);
}

cMenuImageSet::cMenuImageSet(ImagePtr untoggled, ImagePtr toggled)
{
    setImage(kNormal, std::move(untoggled));
    setImage(kChecked, std::move(toggled));
}

std::shared_ptr<cMenuImageSet> cMenuImageSet::generateImageSet(zopCore::cString const& name,
                                                               zopMath::Color3<float> const& colour,
                                                               std::optional<zopMath::Color3<float>> checked,
                                                               ColorPtr const& keep)
{
    auto const base = loadImage(name);
    if (!base)
        return nullptr;
    auto set = std::make_shared<cMenuImageSet>();
    TintCache cache;
    // The given colours carry no alpha, so full opacity is added: (1, 0.5, 0) becomes (1, 0.5, 0,
    // 1).
    auto const opaque = [](zopMath::Color3<float> const& c) {
        return zopMath::Color4<float>{c.red, c.green, c.blue, 1};
    };
    set->addGeneratedImage(kNormal, base, name, opaque(colour), &cache, keep);
    // Without a checked colour this call adds no image for state 1.
    if (checked)
        set->addGeneratedImage(kChecked, base, name, opaque(*checked), &cache, keep);
    // The normal picture decides the result: a set that got only a checked picture is dropped as
    // well.
    return set->hasImage(kNormal) ? set : nullptr;
}

} // namespace zopUI
