#include "ui/cMenuImageSet.h"

namespace zopUI
{

std::shared_ptr<cMenuImageSet> cMenuImageSet::create(zopCore::cString const& name,
                                                     zopMath::Color4<float> const& colour,
                                                     ColorPtr const& keep)
{
    auto const base = loadImage(name);
    if (!base)
        return nullptr;
    auto set = std::make_shared<cMenuImageSet>();
    set->addGeneratedImage(kNormal, base, name, colour, nullptr, keep);
    return set->hasImage(kNormal) ? set : nullptr;
}

} // namespace zopUI
