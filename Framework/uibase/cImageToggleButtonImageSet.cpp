/*
 * Builds the twelve-state image sets of a toggle and picks the state to show. The named
 * constructors register resource names or images per state, while the static generators either
 * give a template set the same art in each group or tint loaded base images into the states. The
 * shorter overloads narrow their arguments and forward to a fuller one, so the building loops sit
 * in a few functions. Both generators and lookups rely on the numbering 3 x group + kind, which
 * the state table, the tint loops and toggleState must agree on. Lookups turn flags into a state
 * number and then read the inherited entries.
 */
#include "uibase/cImageToggleButtonImageSet.h"

#include "uibase/ButtonThemeColors.h"
#include "uibase/cImageButtonImageSet.h"

#include <array>
#include <utility>
#include <vector>

namespace zopUI
{

using namespace imageSetBuilding;

namespace
{

// Ties a state number to its resource name suffix and to the id that buttonThemeColor takes for
// its tint.
struct sToggleState
{
    int mState;
    char const* mSuffix; // null for the mixed states
    int mThemeId;
};

// In the order the one-name constructor adds the named states.
constexpr std::array<sToggleState, 12> kStates{{{0, "Checked", 31},
                                                {1, "Unchecked", 30},
                                                {3, "DisabledChecked", 39},
                                                {4, "DisabledUnchecked", 39},
                                                {9, "DownChecked", 34},
                                                {10, "DownUnchecked", 33},
                                                {6, "MouseOverChecked", 37},
                                                {7, "MouseOverUnchecked", 36},
                                                {2, nullptr, 32},
                                                {5, nullptr, 39},
                                                {8, nullptr, 38},
                                                {11, nullptr, 35}}};

// Searches by state number because the table is not sorted by state, so the state cannot serve as
// an index. All of 0 to 11 are listed; 30, the id of state 1, answers for other numbers.
int themeIdOf(int state)
{
    for (sToggleState const& s : kStates)
        if (s.mState == state)
            return s.mThemeId;
    return 30;
}

// The theme ids of one kind's four groups (kind 0 checked, 1 unchecked, 2 mixed).
std::vector<std::pair<int, int>> kindStates(int kind)
{
    // Pairs each state with its theme id. Kind 1 gives (1, 30), (4, 39), (7, 36) and (10, 33).
    std::vector<std::pair<int, int>> states;
    for (int group = 0; group < 4; ++group)
        states.emplace_back(3 * group + kind, themeIdOf(3 * group + kind));
    return states;
}

zopMath::Color3<float> grey(float level)
{
    return {level, level, level};
}

// Maps a toggle value to a kind. The two numberings differ: value 0 is kind 1, value 1 is kind 0,
// and 2 stays 2. Other values, such as -1 or 5, count as checked.
int kindOf(int value)
{
    return value == 0 ? 1 : value == 2 ? 2 : 0;
}

} // namespace

cImageToggleButtonImageSet::cImageToggleButtonImageSet(zopCore::cString const& checked,
                                                       zopCore::cString const& unchecked,
                                                       zopCore::cString const& mixed,
                                                       zopCore::cString const& pressed)
{
    // Only states 0, 1, 2, 9 and 10 get a name. No entry is set for the disabled and mouse-over
    // states or for state 11.
    setImageName(0, checked);
    setImageName(1, unchecked);
    setImageName(2, mixed);
    setImageName(9, pressed);
    setImageName(10, pressed);
}

// Fills the normal group only, so a pressed and checked lookup by toggle value ends at state 0 or
// 6 through the fallback in toggleImage.
cImageToggleButtonImageSet::cImageToggleButtonImageSet(ImagePtr checked, ImagePtr unchecked, ImagePtr mixed)
{
    setImage(0, std::move(checked));
    setImage(1, std::move(unchecked));
    setImage(2, std::move(mixed));
}

cImageToggleButtonImageSet::cImageToggleButtonImageSet(zopCore::cString const& baseName)
{
    // Mixed states have a null suffix and must be skipped before the names are joined. A base name
    // "Box" gives "BoxDownChecked" for state 9 and nothing for state 11.
    for (sToggleState const& s : kStates)
        if (s.mSuffix)
            setImageName(s.mState, baseName + s.mSuffix);
}

cImageToggleButtonImageSet::SetPtr
cImageToggleButtonImageSet::generateThemedImageSet(zopCore::cString const& name, bool isTemplate)
{
    // The template path only records the name and loads nothing here, so it returns a set even
    // when no such resource exists. The tinting path needs the pixels at once and gives null when
    // the image does not load.
    if (isTemplate)
        return generateThemedImageSet(name, name, name, true);
    ImagePtr base = loadImage(name);
    return base ? generateThemedImageSet(base, false, false) : nullptr;
}

cImageToggleButtonImageSet::SetPtr
cImageToggleButtonImageSet::generateThemedImageSet(zopCore::cString const& name,
                                                   zopCore::cString const& symbolName, int pointSize,
                                                   int padding, bool isTemplate)
{
    // Asks for the template form whatever isTemplate says; that form never returns null, so the
    // set can be dereferenced on the next line. The caller's isTemplate goes to applySymbol alone.
    SetPtr set = generateThemedImageSet(name, true);
    applySymbol(*set, symbolName, pointSize, padding, isTemplate);
    return set;
}

cImageToggleButtonImageSet::SetPtr
cImageToggleButtonImageSet::generateThemedImageSet(zopCore::cString const& checked,
                                                   zopCore::cString const& unchecked,
                                                   zopCore::cString const& mixed, bool isTemplate)
{
    zopCore::cString const names[3] = {checked, unchecked, mixed};
    if (isTemplate)
    {
        auto set = std::make_shared<cImageToggleButtonImageSet>();
        set->setTemplate(true, false);
        // The remainder by 3 is the kind, so states 1, 4, 7 and 10 all take the unchecked name.
        for (int state = 0; state < kStateCount; ++state)
            set->setImageName(state, names[state % 3]);
        return set;
    }
    // Stays null until a first image loads, which is how the caller learns that none did. A kind
    // whose image is missing is skipped and the others are still generated.
    SetPtr set;
    for (int kind = 0; kind < 3; ++kind)
        if (ImagePtr base = loadImage(names[kind]))
        {
            if (!set)
                set = std::make_shared<cImageToggleButtonImageSet>();
            generateThemed(*set, base, names[kind], kindStates(kind), nullptr);
        }
    return set;
}

cImageToggleButtonImageSet::SetPtr
cImageToggleButtonImageSet::generateThemedImageSet(zopCore::cString const& name,
                                                   zopMath::Color3<float> const& colour)
{
    ImagePtr base = loadImage(name);
    return base ? generateThemedImageSet(base, colour, name) : nullptr;
}

cImageToggleButtonImageSet::SetPtr cImageToggleButtonImageSet::generateThemedImageSet(
    ImagePtr const& image, zopMath::Color3<float> const& colour, zopCore::cString const& name)
{
    if (!image)
        return nullptr;
    auto set = std::make_shared<cImageToggleButtonImageSet>();
    // Restricts the tint to pixels of the given colour, so the rest of the artwork keeps its own
    // colours in all twelve states.
    ColorPtr const include = colorPtr(colour);
    // The cache is keyed by colour alone, so it may serve only one source image and one include
    // colour; keeping it local to the call ensures that. States 3, 4 and 5 share theme id 39 and
    // therefore one tint.
    TintCache cache;
    for (int state = 0; state < kStateCount; ++state)
        set->addGeneratedImage(state, image, name, buttonThemeColor(themeIdOf(state)), &cache, nullptr,
                               include);
    return set;
}

// The template branch comes before the null check, so a template set is returned even for a null
// image, with that null stored in its states. keepColours matters only for templates, where it
// becomes the symbols-only flag.
cImageToggleButtonImageSet::SetPtr
cImageToggleButtonImageSet::generateThemedImageSet(ImagePtr const& image, bool isTemplate, bool keepColours)
{
    auto set = std::make_shared<cImageToggleButtonImageSet>();
    if (isTemplate)
    {
        set->setTemplate(true, keepColours);
        for (int state = 0; state < kStateCount; ++state)
            set->setImage(state, image);
        return set;
    }
    if (!image)
        return nullptr;
    TintCache cache;
    for (int state = 0; state < kStateCount; ++state)
        set->addGeneratedImage(state, image, {}, buttonThemeColor(themeIdOf(state)), &cache);
    return set;
}

cImageToggleButtonImageSet::SetPtr
cImageToggleButtonImageSet::generateImageSet(zopCore::cString const& name, float checked, float unchecked,
                                             float mixed, float disabled, float mouseOver, float down)
{
    // Checked and unchecked use grey, which takes the level as it is; the other levels go through
    // greyColour, whose optional result can leave a group or the mixed state out.
    return generateImageSet(name, grey(checked), grey(unchecked), greyColour(mixed), greyColour(disabled),
                            greyColour(mouseOver), greyColour(down));
}

cImageToggleButtonImageSet::SetPtr cImageToggleButtonImageSet::generateImageSet(
    zopCore::cString const& name, zopMath::Color3<float> const& checked,
    zopMath::Color3<float> const& unchecked, OptionalColor mixed, OptionalColor disabled,
    OptionalColor mouseOver, OptionalColor down)
{
    ImagePtr base = loadImage(name);
    if (!base)
        return nullptr;
    auto set = std::make_shared<cImageToggleButtonImageSet>();
    TintCache cache;
    set->generateImage(0, base, name, checked, &cache);
    set->generateImage(1, base, name, unchecked, &cache);
    if (mixed)
        set->generateImage(2, base, name, *mixed, &cache);
    // The normal group is handled above because its colours differ by kind. Here one colour covers
    // a whole group: disabled fills states 3, 4 and 5. That includes the mixed kind, even when no
    // mixed colour was given and state 2 has no image.
    for (auto const& [group, colour] : {std::pair{1, disabled}, {2, mouseOver}, {3, down}})
        if (colour)
            for (int kind = 0; kind < 3; ++kind)
                set->generateImage(3 * group + kind, base, name, *colour, &cache);
    return set;
}

cImageToggleButtonImageSet::SetPtr cImageToggleButtonImageSet::generateImageSet(
    zopCore::cString const& checkedName, zopCore::cString const& uncheckedName,
    zopCore::cString const& mixedName, float checked, float unchecked, float mixed, float disabled,
    float mouseOver, float down)
{
    return generateImageSet(checkedName, grey(checked), uncheckedName, grey(unchecked), mixedName,
                            greyColour(mixed), greyColour(disabled), greyColour(mouseOver), greyColour(down));
}

cImageToggleButtonImageSet::SetPtr cImageToggleButtonImageSet::generateImageSet(
    zopCore::cString const& checkedName, zopMath::Color3<float> const& checked,
    zopCore::cString const& uncheckedName, zopMath::Color3<float> const& unchecked,
    zopCore::cString const& mixedName, OptionalColor mixed, OptionalColor disabled, OptionalColor mouseOver,
    OptionalColor down)
{
    SetPtr set;
    // Group 0 takes its colour by kind, and the other groups share theirs across kinds. Making all
    // of them optional lets one loop handle both.
    OptionalColor const firstColours[3] = {checked, unchecked, mixed};
    zopCore::cString const names[3] = {checkedName, uncheckedName, mixedName};
    for (int kind = 0; kind < 3; ++kind)
    {
        ImagePtr base = loadImage(names[kind]);
        if (!base)
            continue;
        if (!set)
            set = std::make_shared<cImageToggleButtonImageSet>();
        // No cache is passed, since each kind has its own base image: a cache keyed by colour
        // would hand the checked tint to the unchecked state when both use the same disabled
        // colour.
        for (auto const& [group, colour] :
             {std::pair{0, firstColours[kind]}, {1, disabled}, {2, mouseOver}, {3, down}})
            if (colour)
                set->generateImage(3 * group + kind, base, names[kind], *colour);
    }
    return set;
}

int cImageToggleButtonImageSet::toggleState(bool checked, bool enabled, bool mouseOver, bool pressed)
{
    int const v = checked ? 1 : 0;
    // Disabled wins over pressed, and pressed over mouse over. With v = 1 for checked, the results
    // are 3, 9, 6 and 0; unchecked gives one more each time: 4, 10, 7 and 1.
    return !enabled ? 4 - v : pressed ? 10 - v : mouseOver ? 6 + (1 - v) : 1 - v;
}

int cImageToggleButtonImageSet::toggleState(int value, bool enabled, bool mouseOver, bool pressed)
{
    // Uses the same precedence as the two-valued form. A mixed value that is enabled and pressed
    // gives 3 x 3 + 2 = 11.
    int const group = !enabled ? 1 : pressed ? 3 : mouseOver ? 2 : 0;
    return 3 * group + kindOf(value);
}

cImageSet::ImagePtr cImageToggleButtonImageSet::toggleImage(bool checked, bool enabled, bool mouseOver,
                                                            bool pressed) const
{
    return image(toggleState(checked, enabled, mouseOver, pressed));
}

cImageSet::NativeImagePtr cImageToggleButtonImageSet::toggleNSImage(bool checked, bool enabled,
                                                                    bool mouseOver, bool pressed) const
{
    return getNativeImage(toggleState(checked, enabled, mouseOver, pressed));
}

cImageSet::ImagePtr cImageToggleButtonImageSet::toggleImage(int value, bool enabled, bool mouseOver,
                                                            bool pressed) const
{
    int state = toggleState(value, enabled, mouseOver, pressed);
    // State 9 arises only for an enabled, pressed, checked toggle. Dropping the pressed flag gives
    // 6 under the mouse and 0 otherwise. States 10 and 11 have no such fallback, nor does
    // toggleNSImage.
    if (state == 9 && !image(9))
        state = toggleState(value, enabled, mouseOver, false);
    return image(state);
}

cImageSet::NativeImagePtr cImageToggleButtonImageSet::toggleNSImage(int value, bool enabled, bool mouseOver,
                                                                    bool pressed) const
{
    return getNativeImage(toggleState(value, enabled, mouseOver, pressed));
}

void cImageToggleButtonImageSet::copyFrom(cImageToggleButtonImageSet const& source,
                                          zopMath::Point2<int> sourcePoint,
                                          zopMath::Point2<int> destinationPoint,
                                          zopMath::Dimension2<int> size)
{
    for (int state = 0; state < kStateCount; ++state)
    {
        // Testing for entries first avoids loading images for states that one of the sets lacks.
        if (!hasImage(state) || !source.hasImage(state))
            continue;
        ImagePtr target = image(state), from = source.image(state);
        // An entry can exist while its image does not load, hence the second test. The pixels are
        // written into the image itself, so sets sharing this entry show the change too.
        // Coordinates and sizes must not be negative, because they are converted to unsigned.
        if (target && from)
            target->copyRegion(*from, {unsigned(sourcePoint.x), unsigned(sourcePoint.y)},
                               {unsigned(destinationPoint.x), unsigned(destinationPoint.y)},
                               {unsigned(size.width), unsigned(size.height)});
    }
}

} // namespace zopUI
