/*
 * Keeps colours and integers in maps by numeric id and answers look-ups through one process-wide
 * current theme. The built-in theme is filled in layers: a constant table first, then the desktop
 * colours that the installed source supplies, then the constant integers. The source and the
 * dark-mode flag are read only while a theme is being built, so both must be set before the shared
 * theme is first asked for. Nothing here takes a lock.
 */
#include "ui/overlay/cOverlayControlTheme.h"

#include <algorithm>
#include <utility>

namespace zopUI
{

namespace
{
using Color = cOverlayControlTheme::Color;

// Not owned, so a theme must stay alive for as long as it is current. Null until the first theme
// is set; look-ups then give magenta or 0.
cOverlayControlTheme* gCurrentTheme = nullptr;
bool gDarkMode = false;

// The source lives inside a function so that it is constructed on first use, even when another
// file's static initialiser installs one. Until then it is an empty function.
cOverlayControlMacTheme::SystemColorSource& systemColorSource()
{
    static cOverlayControlMacTheme::SystemColorSource source;
    return source;
}

// The constant colours in the order in which they are set.
std::pair<int32_t, Color> const kConstantColors[] = {
    {0, {0, 0, 0, 1}},
    {1, {0.5f, 0.5f, 0.5f, 1}},
    {2, {0.25f, 0.25f, 0.25f, 1}},
    {4, {0, 0, 0, 1}},
    {3, {0.6f, 0.6f, 0.6f, 1}},
    {5, {1, 1, 1, 1}},
    {6, {0, 0, 0, 1}},
    {7, {0.6f, 0.78f, 0.93f, 1}},
    // The text fields' fill, which a theme without it would show as the
    // missing-entry magenta: the background's white.
    {8, {1, 1, 1, 1}},
    {9, {0.8f, 0.9f, 1, 1}},
    {54, {1, 1, 1, 1}},
    {10, {0.5f, 0.53f, 0.56f, 1}},
    {11, {0, 0.47f, 0.84f, 1}},
    {12, {0.75f, 0.75f, 0.75f, 1}},
    {13, {0.94f, 0.94f, 0.94f, 1}},
    {14, {0.8f, 0.8f, 0.8f, 1}},
    {15, {0.65f, 0.65f, 0.65f, 1}},
    {16, {0.37f, 0.37f, 0.37f, 1}},
    {17, {0.37f, 0.37f, 0.37f, 1}},
    {18, {0, 0, 0, 1}},
    {19, {1, 1, 1, 1}},
    {20, {0.4f, 0.4f, 0.4f, 1}},
    {21, {0.1f, 0.57f, 0.95f, 1}},
    {22, {0.08f, 0.4f, 0.85f, 1}},
    {23, {0.25f, 0.25f, 0.25f, 1}},
    {24, {0.04f, 0.29f, 0.74f, 1}},
    {25, {0.04f, 0.29f, 0.74f, 1}},
    {26, {0.5f, 0.5f, 0.5f, 1}},
    {27, {0.37f, 0.83f, 0.97f, 1}},
    {28, {0.08f, 0.4f, 0.85f, 1}},
    {29, {0.6f, 0.6f, 0.6f, 1}},
    // The image tints, chosen to match the constant text colours of the same
    // states where no desktop colours are known.
    {30, {0.4f, 0.4f, 0.4f, 1}},
    {31, {0.1f, 0.57f, 0.95f, 1}},
    {32, {0.08f, 0.4f, 0.85f, 1}},
    {33, {0.25f, 0.25f, 0.25f, 1}},
    {34, {0.04f, 0.29f, 0.74f, 1}},
    {35, {0.04f, 0.29f, 0.74f, 1}},
    {39, {0.6f, 0.6f, 0.6f, 1}},
    {44, {0.04f, 0.29f, 0.74f, 1}},
    {45, {0.65f, 0.65f, 0.65f, 1}},
    {46, {0.25f, 0.25f, 0.25f, 1}},
    {47, {0.37f, 0.83f, 0.97f, 1}},
    {48, {0, 0, 0, 1}},
    {49, {0.5f, 0.5f, 0.5f, 1}},
    {50, {0, 0, 0, 1}},
    {51, {1, 1, 1, 1}},
    {52, {0.08f, 0.4f, 0.85f, 1}},
    // The dock separator.
    {53, {0.25f, 0.25f, 0.25f, 1}},
};

// Id 9 has no entry, so it reads 0 unless a theme sets it.
std::pair<int32_t, int32_t> const kConstantInts[] = {{0, 1},  {2, 4}, {3, 10}, {4, 12}, {5, 12},
                                                     {6, 10}, {7, 2}, {8, 1},  {10, 6}, {1, 2}};
} // namespace

Color const cOverlayControlTheme::kMissingColor{1, 0, 1, 1};

Color cOverlayControlTheme::getColor(int32_t id) const
{
    auto found = mColors.find(id);
    return found == mColors.end() ? kMissingColor : found->second;
}

int32_t cOverlayControlTheme::getInt(int32_t id) const
{
    auto found = mInts.find(id);
    return found == mInts.end() ? 0 : found->second;
}

void cOverlayControlTheme::addMissing(cOverlayControlTheme const& other)
{
    // A map's range insert leaves existing keys alone, so this theme's own entries win over those
    // of the other.
    mColors.insert(other.mColors.begin(), other.mColors.end());
    mInts.insert(other.mInts.begin(), other.mInts.end());
}

void cOverlayControlTheme::setCurrentTheme(cOverlayControlTheme* theme)
{
    if (theme)
        gCurrentTheme = theme;
}

cOverlayControlTheme* cOverlayControlTheme::getCurrentTheme()
{
    return gCurrentTheme;
}

Color cOverlayControlTheme::getCurrentColor(int32_t id)
{
    return gCurrentTheme ? gCurrentTheme->getColor(id) : kMissingColor;
}

int32_t cOverlayControlTheme::getCurrentInt(int32_t id)
{
    return gCurrentTheme ? gCurrentTheme->getInt(id) : 0;
}

cOverlayControlMacTheme::cOverlayControlMacTheme()
{
    // Calling an empty std::function throws, so without a source a set of unset colours is used
    // instead.
    SystemColorSource const& source = systemColorSource();
    sOverlaySystemColors const system = source ? source() : sOverlaySystemColors{};
    build(system, system.darkAppearance.value_or(gDarkMode));
}

cOverlayControlMacTheme::cOverlayControlMacTheme(sOverlaySystemColors const& system, bool darkMode)
{
    build(system, darkMode);
}

void cOverlayControlMacTheme::build(sOverlaySystemColors const& system, bool darkMode)
{
    // The constants go in first because setColor overwrites: each desktop colour that is present
    // then replaces its constant, and an absent one leaves it standing.
    for (auto const& [id, color] : kConstantColors)
        setColor(id, color);
    float const factor = darkMode ? 2.0f : 0.5f;
    auto replace = [this](std::optional<Color> const& color, std::initializer_list<int32_t> ids)
    {
        if (color)
            for (int32_t id : ids)
                setColor(id, *color);
    };
    replace(system.lightGray, {20, 30});
    replace(system.controlAccent, {21, 31});
    // The accent is dereferenced to compute the argument, before replace could test it, so it
    // needs its own check.
    if (system.controlAccent)
        replace(lighten(*system.controlAccent, factor), {22, 32});
    replace(system.selectedText, {23, 24, 25, 33, 34, 35});
    replace(system.disabledControlText, {29, 39});
    for (auto const& [id, value] : kConstantInts)
        setInt(id, value);
}

Color cOverlayControlMacTheme::lighten(Color const& accent, float factor)
{
    auto channel = [factor](float c) { return std::clamp(1.0f - factor * (1.0f - c), 0.0f, 1.0f); };
    return {channel(accent.red), channel(accent.green), channel(accent.blue), accent.alpha};
}

void cOverlayControlMacTheme::useDefaultTheme()
{
    // Built once and never deleted, so the bare current-theme pointer stays valid to the end of
    // the program. Later calls only make the same theme current again; they do not rebuild it.
    static cOverlayControlMacTheme* const shared = new cOverlayControlMacTheme();
    setCurrentTheme(shared);
}

void cOverlayControlMacTheme::setSystemColorSource(SystemColorSource source)
{
    systemColorSource() = std::move(source);
}

void cOverlayControlMacTheme::setDarkMode(bool dark)
{
    gDarkMode = dark;
}

bool cOverlayControlMacTheme::isDarkMode()
{
    return gDarkMode;
}

} // namespace zopUI
