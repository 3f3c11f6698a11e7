#pragma once

#include "core/cString.h"
#include "math/Dimension2.h"
#include "math/Point2.h"
#include "uibase/cImageSet.h"

#include <memory>
#include <optional>

namespace zopUI
{

// The twelve images of a toggle: state = 3 x group + kind, groups 0 normal,
// 1 disabled, 2 mouse over, 3 down (pressed); kinds 0 checked, 1 unchecked,
// 2 mixed. Toggle values: 0 unchecked, 1 checked, 2 mixed.
class cImageToggleButtonImageSet : public cImageSet
{
public:
    using OptionalColor = std::optional<zopMath::Color3<float>>;
    using SetPtr = std::shared_ptr<cImageToggleButtonImageSet>;

    static constexpr int kStateCount = 12;

    cImageToggleButtonImageSet() = default;
    cImageToggleButtonImageSet(cImageToggleButtonImageSet const& other) = default;
    cImageToggleButtonImageSet(cImageSet const& base, zopCore::cString const& suffix)
        : cImageSet(base, suffix)
    {
    }
    // The pressed name serves both down states (9 and 10).
    cImageToggleButtonImageSet(zopCore::cString const& checked, zopCore::cString const& unchecked,
                               zopCore::cString const& mixed, zopCore::cString const& pressed);
    cImageToggleButtonImageSet(ImagePtr checked, ImagePtr unchecked, ImagePtr mixed);
    // The base name with "Checked", "Unchecked", "DisabledChecked", ... per named state.
    explicit cImageToggleButtonImageSet(zopCore::cString const& baseName);

    static SetPtr generateThemedImageSet(zopCore::cString const& name, bool isTemplate);
    static SetPtr generateThemedImageSet(zopCore::cString const& name, zopCore::cString const& symbolName,
                                         int pointSize, int padding, bool isTemplate);
    // One image per kind, each generating its four groups; null when none loads.
    static SetPtr generateThemedImageSet(zopCore::cString const& checked, zopCore::cString const& unchecked,
                                         zopCore::cString const& mixed, bool isTemplate);
    // Every state recolours only the pixels of the colour.
    static SetPtr generateThemedImageSet(zopCore::cString const& name, zopMath::Color3<float> const& colour);
    static SetPtr generateThemedImageSet(ImagePtr const& image, zopMath::Color3<float> const& colour,
                                         zopCore::cString const& name);
    static SetPtr generateThemedImageSet(ImagePtr const& image, bool isTemplate, bool keepColours);

    // Checked and unchecked levels always used, the others when not negative.
    static SetPtr generateImageSet(zopCore::cString const& name, float checked, float unchecked, float mixed,
                                   float disabled, float mouseOver, float down);
    static SetPtr generateImageSet(zopCore::cString const& name, zopMath::Color3<float> const& checked,
                                   zopMath::Color3<float> const& unchecked, OptionalColor mixed = {},
                                   OptionalColor disabled = {}, OptionalColor mouseOver = {},
                                   OptionalColor down = {});
    static SetPtr generateImageSet(zopCore::cString const& checkedName, zopCore::cString const& uncheckedName,
                                   zopCore::cString const& mixedName, float checked, float unchecked,
                                   float mixed, float disabled, float mouseOver, float down);
    static SetPtr generateImageSet(zopCore::cString const& checkedName, zopMath::Color3<float> const& checked,
                                   zopCore::cString const& uncheckedName,
                                   zopMath::Color3<float> const& unchecked, zopCore::cString const& mixedName,
                                   OptionalColor mixed = {}, OptionalColor disabled = {},
                                   OptionalColor mouseOver = {}, OptionalColor down = {});

    // Two-valued lookup: the state for a checked flag.
    static int toggleState(bool checked, bool enabled, bool mouseOver, bool pressed);
    // Three-valued lookup (0 unchecked, 2 mixed, else checked), without fallback.
    static int toggleState(int value, bool enabled, bool mouseOver, bool pressed);
    ImagePtr toggleImage(bool checked, bool enabled, bool mouseOver, bool pressed) const;
    NativeImagePtr toggleNSImage(bool checked, bool enabled, bool mouseOver, bool pressed) const;
    // Pressed and checked falls back to the unpressed lookup when state 9 has no image.
    ImagePtr toggleImage(int value, bool enabled, bool mouseOver, bool pressed) const;
    NativeImagePtr toggleNSImage(int value, bool enabled, bool mouseOver, bool pressed) const;

    ImagePtr checkedImage() const { return image(0); }
    ImagePtr uncheckedImage() const { return image(1); }
    ImagePtr mixedImage() const { return image(2); }
    ImagePtr disabledCheckedImage() const { return image(3); }
    ImagePtr disabledUncheckedImage() const { return image(4); }
    ImagePtr disabledMixedImage() const { return image(5); }
    ImagePtr mouseOverCheckedImage() const { return image(6); }
    ImagePtr mouseOverUncheckedImage() const { return image(7); }
    ImagePtr mouseOverMixedImage() const { return image(8); }
    ImagePtr downCheckedImage() const { return image(9); }
    ImagePtr downUncheckedImage() const { return image(10); }
    ImagePtr downMixedImage() const { return image(11); }

    // Copies the source's rectangle into this set's image of every state both
    // sets have, in place.
    void copyFrom(cImageToggleButtonImageSet const& source, zopMath::Point2<int> sourcePoint,
                  zopMath::Point2<int> destinationPoint, zopMath::Dimension2<int> size);
};

} // namespace zopUI
