#pragma once

#include "core/cString.h"
#include "uibase/cImageSet.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zopUI
{

// The images of a push button by state: 0 normal, 1 pressed, 2 disabled, 3
// mouse over. Generated states recolour one base image with the theme colours
// 30, 33, 39 and 36 (ButtonThemeColors.h).
class cImageButtonImageSet : public cImageSet
{
public:
    using OptionalColor = std::optional<zopMath::Color3<float>>;
    using SetPtr = std::shared_ptr<cImageButtonImageSet>;

    static constexpr int kNormal = 0;
    static constexpr int kPressed = 1;
    static constexpr int kDisabled = 2;
    static constexpr int kMouseOver = 3;

    cImageButtonImageSet() = default;
    cImageButtonImageSet(cImageButtonImageSet const& other) = default;
    cImageButtonImageSet(cImageSet const& base, zopCore::cString const& suffix) : cImageSet(base, suffix) {}
    cImageButtonImageSet(zopCore::cString const& normal, zopCore::cString const& pressed,
                         zopCore::cString const& disabled, zopCore::cString const& mouseOver);
    // A null image adds nothing.
    cImageButtonImageSet(ImagePtr normal, ImagePtr pressed, ImagePtr disabled, ImagePtr mouseOver);

    // Template: the name in every state, drawn as a template. Otherwise the
    // states generated from the named image; null when it does not load.
    static SetPtr generateThemedImageSet(zopCore::cString const& name, bool isTemplate);
    // The template form; a symbol name makes it a symbol set.
    static SetPtr generateThemedImageSet(zopCore::cString const& name, zopCore::cString const& symbolName,
                                         int pointSize, int padding, bool isTemplate);
    // Normal, pressed and mouse-over recolour only the pixels of the colour;
    // disabled recolours every pixel.
    static SetPtr generateThemedImageSet(zopCore::cString const& name, zopMath::Color3<float> const& colour);
    static SetPtr generateThemedImageSet(ImagePtr const& image, zopMath::Color3<float> const& colour,
                                         zopCore::cString const& name);
    // Template: the image in every state (an empty set for a null image).
    static SetPtr generateThemedImageSet(ImagePtr const& image, bool isTemplate, bool keepColours);

    // Grey levels; a negative pressed, disabled or mouse-over level leaves that
    // state out.
    static SetPtr generateImageSet(zopCore::cString const& name, float normal, float pressed, float disabled,
                                   float mouseOver);
    static SetPtr generateImageSet(zopCore::cString const& name, zopMath::Color3<float> const& normal,
                                   OptionalColor pressed = {}, OptionalColor disabled = {},
                                   OptionalColor mouseOver = {});
    static SetPtr generateImageSet(zopCore::cString const& normalName, zopCore::cString const& pressedName,
                                   zopCore::cString const& disabledName,
                                   zopCore::cString const& mouseOverName, float normal, float pressed,
                                   float disabled, float mouseOver);
    // Each state tinted from its own image, sparing the keep colour's pixels;
    // null when no image loads.
    static SetPtr generateImageSet(zopCore::cString const& normalName, zopMath::Color3<float> const& normal,
                                   zopCore::cString const& pressedName, OptionalColor pressed,
                                   zopCore::cString const& disabledName, OptionalColor disabled,
                                   zopCore::cString const& mouseOverName, OptionalColor mouseOver,
                                   OptionalColor keep = {});
    // The grey-level form under the name the pins use.
    static SetPtr createTinted(zopCore::cString const& name, float normal, float pressed, float disabled,
                               float mouseOver)
    {
        return generateImageSet(name, normal, pressed, disabled, mouseOver);
    }

    // State 2 when not enabled, else 1 when pressed, else 3 under the mouse,
    // else 0; no fallback to another state.
    static int buttonState(bool enabled, bool mouseOver, bool pressed);
    ImagePtr buttonImage(bool enabled, bool mouseOver, bool pressed) const;
    NativeImagePtr buttonNSImage(bool enabled, bool mouseOver, bool pressed) const;
    ImagePtr getImage(bool enabled, bool mouseOver, bool pressed) const
    {
        return buttonImage(enabled, mouseOver, pressed);
    }
    using cImageSet::getImage;
    ImagePtr upImage() const { return image(kNormal); }
    ImagePtr downImage() const { return image(kPressed); }
    ImagePtr disabledImage() const { return image(kDisabled); }
    ImagePtr mouseOverImage() const { return image(kMouseOver); }
};

// Recolours pixels for the builders: the helpers both image sets share.
namespace imageSetBuilding
{
cImageSet::ColorPtr colorPtr(std::optional<zopMath::Color3<float>> const& colour);
// The grey (g, g, g); none for a negative level.
std::optional<zopMath::Color3<float>> greyColour(float level);
// Generates the states from the base with the theme colours, one cache for
// all; the restriction colour limits recolouring to its pixels where given.
void generateThemed(cImageSet& set, cImageSet::ImagePtr const& base, zopCore::cString const& name,
                    std::vector<std::pair<int, int>> const& statesAndThemeIds,
                    cImageSet::ColorPtr const& include);
// Sets the template flags and the symbol when one is named.
void applySymbol(cImageSet& set, zopCore::cString const& symbolName, int pointSize, int padding,
                 bool isTemplate);
} // namespace imageSetBuilding

} // namespace zopUI
