/*
 * Builds the image sets of push buttons and picks the image for a button's current condition. The
 * builders either store names or images as they are, to be drawn as templates, or load a base
 * image and tint it per state through cImageSet. Tinting happens while the set is built, whereas a
 * stored name is loaded only when its image is first asked for. A builder that has to load its
 * base returns null when that fails, so its callers must check the result. Afterwards buttonState
 * turns the three flags into the state under which the image is looked up.
 */
#include "uibase/cImageButtonImageSet.h"

#include "uibase/ButtonThemeColors.h"

#include <tuple>

namespace zopUI
{

namespace imageSetBuilding
{

// A null result means no restriction to tintImage. A given colour is cut down to bytes because it
// is compared with pixels exactly: 0.5 becomes 127, so a pixel of 128 does not match.
cImageSet::ColorPtr colorPtr(std::optional<zopMath::Color3<float>> const& colour)
{
    return colour ? std::make_shared<cImageSet::Color const>(cImageSet::toBytes(*colour)) : nullptr;
}

void generateThemed(cImageSet& set, cImageSet::ImagePtr const& base, zopCore::cString const& name,
                    std::vector<std::pair<int, int>> const& statesAndThemeIds,
                    cImageSet::ColorPtr const& include)
{
    // The cache is keyed by colour alone, so it may serve only this one base and this one
    // restriction. States whose theme colours come out equal share a single tinted image.
    cImageSet::TintCache cache;
    for (auto [state, themeId] : statesAndThemeIds)
        set.addGeneratedImage(state, base, name, buttonThemeColor(themeId), &cache, nullptr, include);
}

std::optional<zopMath::Color3<float>> greyColour(float level)
{
    // Zero is a real level, black, so only negative values can stand for "no colour".
    if (level < 0)
        return std::nullopt;
    return zopMath::Color3<float>(level, level, level);
}

void applySymbol(cImageSet& set, zopCore::cString const& symbolName, int pointSize, int padding,
                 bool isTemplate)
{
    // Without a symbol the template flags stay as the caller set them, and isTemplate has no
    // effect.
    if (symbolName.isEmpty())
        return;
    set.setTemplate(isTemplate, false);
    set.setSymbolName(symbolName);
    set.setSymbolPointSize(pointSize);
    set.setSymbolInset(padding);
}

} // namespace imageSetBuilding

using namespace imageSetBuilding;

cImageButtonImageSet::cImageButtonImageSet(zopCore::cString const& normal, zopCore::cString const& pressed,
                                           zopCore::cString const& disabled,
                                           zopCore::cString const& mouseOver)
{
    // An empty name still makes an entry for its state, unlike a null image in the constructor
    // below.
    setImageName(kNormal, normal);
    setImageName(kPressed, pressed);
    setImageName(kDisabled, disabled);
    setImageName(kMouseOver, mouseOver);
}

cImageButtonImageSet::cImageButtonImageSet(ImagePtr normal, ImagePtr pressed, ImagePtr disabled,
                                           ImagePtr mouseOver)
{
    setImage(kNormal, std::move(normal));
    setImage(kPressed, std::move(pressed));
    setImage(kDisabled, std::move(disabled));
    setImage(kMouseOver, std::move(mouseOver));
}

cImageButtonImageSet::SetPtr cImageButtonImageSet::generateThemedImageSet(zopCore::cString const& name,
                                                                          bool isTemplate)
{
    auto set = std::make_shared<cImageButtonImageSet>();
    if (isTemplate)
    {
        set->setTemplate(true, false);
        // Nothing is loaded here, so a name without a resource still gives a set; the failure
        // shows only when getImage returns null.
        for (int state : {kNormal, kPressed, kMouseOver, kDisabled})
            set->setImageName(state, name);
        return set;
    }
    ImagePtr base = loadImage(name);
    if (!base)
        return nullptr;
    generateThemed(*set, base, name, {{kNormal, 30}, {kPressed, 33}, {kMouseOver, 36}, {kDisabled, 39}},
                   nullptr);
    return set;
}

cImageButtonImageSet::SetPtr cImageButtonImageSet::generateThemedImageSet(zopCore::cString const& name,
                                                                          zopCore::cString const& symbolName,
                                                                          int pointSize, int padding,
                                                                          bool isTemplate)
{
    // Asking for the template form means no image is loaded and the result is never null, which is
    // why it can be dereferenced straight away.
    SetPtr set = generateThemedImageSet(name, true);
    applySymbol(*set, symbolName, pointSize, padding, isTemplate);
    return set;
}

cImageButtonImageSet::SetPtr
cImageButtonImageSet::generateThemedImageSet(zopCore::cString const& name,
                                             zopMath::Color3<float> const& colour)
{
    ImagePtr base = loadImage(name);
    return base ? generateThemedImageSet(base, colour, name) : nullptr;
}

cImageButtonImageSet::SetPtr
cImageButtonImageSet::generateThemedImageSet(ImagePtr const& image, zopMath::Color3<float> const& colour,
                                             zopCore::cString const& name)
{
    if (!image)
        return nullptr;
    auto set = std::make_shared<cImageButtonImageSet>();
    // Disabled is generated in a second call because its restriction differs. Each call has its
    // own cache; with a shared one, an equal theme colour would hand disabled the partly
    // recoloured image of another state.
    generateThemed(*set, image, name, {{kNormal, 30}, {kPressed, 33}, {kMouseOver, 36}}, colorPtr(colour));
    generateThemed(*set, image, name, {{kDisabled, 39}}, nullptr);
    return set;
}

cImageButtonImageSet::SetPtr cImageButtonImageSet::generateThemedImageSet(ImagePtr const& image,
                                                                          bool isTemplate, bool keepColours)
{
    if (isTemplate)
    {
        auto set = std::make_shared<cImageButtonImageSet>();
        // keepColours arrives as templateSymbolsOnly, which makes createNativeImage leave the
        // template flag unset on images that are not symbols.
        set->setTemplate(true, keepColours);
        // The four states share one image object, so clearImage on one of them blanks the others
        // as well.
        for (int state : {kNormal, kPressed, kMouseOver, kDisabled})
            set->setImage(state, image);
        return set;
    }
    if (!image)
        return nullptr;
    auto set = std::make_shared<cImageButtonImageSet>();
    // With no name, addGeneratedImage cannot look up a double-resolution resource; that version
    // comes only from a layer the given image already has.
    generateThemed(*set, image, {}, {{kNormal, 30}, {kPressed, 33}, {kMouseOver, 36}, {kDisabled, 39}},
                   nullptr);
    return set;
}

cImageButtonImageSet::SetPtr cImageButtonImageSet::generateImageSet(zopCore::cString const& name,
                                                                    float normal, float pressed,
                                                                    float disabled, float mouseOver)
{
    return generateImageSet(name, zopMath::Color3<float>(normal, normal, normal), greyColour(pressed),
                            greyColour(disabled), greyColour(mouseOver));
}

cImageButtonImageSet::SetPtr
cImageButtonImageSet::generateImageSet(zopCore::cString const& name, zopMath::Color3<float> const& normal,
                                       OptionalColor pressed, OptionalColor disabled, OptionalColor mouseOver)
{
    ImagePtr base = loadImage(name);
    if (!base)
        return nullptr;
    auto set = std::make_shared<cImageButtonImageSet>();
    // One cache is enough as the states share base and restriction. If normal and pressed are both
    // 0.5, both become byte 127 and the second reuses the first image.
    TintCache cache;
    set->generateImage(kNormal, base, name, normal, &cache);
    // A state without a colour gets no entry at all, so a lookup for it finds nothing instead of
    // falling back to normal.
    for (auto [state, colour] :
         {std::pair{kPressed, pressed}, {kDisabled, disabled}, {kMouseOver, mouseOver}})
        if (colour)
            set->generateImage(state, base, name, *colour, &cache);
    return set;
}

cImageButtonImageSet::SetPtr cImageButtonImageSet::generateImageSet(zopCore::cString const& normalName,
                                                                    zopCore::cString const& pressedName,
                                                                    zopCore::cString const& disabledName,
                                                                    zopCore::cString const& mouseOverName,
                                                                    float normal, float pressed,
                                                                    float disabled, float mouseOver)
{
    return generateImageSet(normalName, zopMath::Color3<float>(normal, normal, normal), pressedName,
                            greyColour(pressed), disabledName, greyColour(disabled), mouseOverName,
                            greyColour(mouseOver));
}

cImageButtonImageSet::SetPtr cImageButtonImageSet::generateImageSet(
    zopCore::cString const& normalName, zopMath::Color3<float> const& normal,
    zopCore::cString const& pressedName, OptionalColor pressed, zopCore::cString const& disabledName,
    OptionalColor disabled, zopCore::cString const& mouseOverName, OptionalColor mouseOver,
    OptionalColor keep)
{
    SetPtr set;
    ColorPtr const exclude = colorPtr(keep);
    for (auto const& [state, name, colour] :
         {std::tuple{kNormal, normalName, OptionalColor(normal)}, std::tuple{kPressed, pressedName, pressed},
          std::tuple{kDisabled, disabledName, disabled}, std::tuple{kMouseOver, mouseOverName, mouseOver}})
    {
        // A state takes part only with both a colour and a loadable image; the colour is tested
        // first, which avoids loading an image that would go unused.
        ImagePtr image = colour ? loadImage(name) : nullptr;
        if (!image)
            continue;
        // Created at the first image that loads, so the result stays null when none does.
        if (!set)
            set = std::make_shared<cImageButtonImageSet>();
        // No cache is passed because each state has its own base: with normal and pressed in the
        // same colour, a cache would return the normal picture for pressed.
        set->generateImage(state, image, name, *colour, nullptr, exclude);
    }
    return set;
}

int cImageButtonImageSet::buttonState(bool enabled, bool mouseOver, bool pressed)
{
    // The order of the tests settles overlaps: disabled and pressed gives 2, pressed under the
    // mouse gives 1.
    return !enabled ? kDisabled : pressed ? kPressed : mouseOver ? kMouseOver : kNormal;
}

cImageSet::ImagePtr cImageButtonImageSet::buttonImage(bool enabled, bool mouseOver, bool pressed) const
{
    return image(buttonState(enabled, mouseOver, pressed));
}

cImageSet::NativeImagePtr cImageButtonImageSet::buttonNSImage(bool enabled, bool mouseOver,
                                                              bool pressed) const
{
    // The native image may be built during this call; a state without an entry gives null.
    return getNativeImage(buttonState(enabled, mouseOver, pressed));
}

} // namespace zopUI
