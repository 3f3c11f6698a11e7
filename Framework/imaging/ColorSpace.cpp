/*
 * Answers questions about pixel layouts from one constant table that holds a row per colour space.
 * Lookups by value go through findRow, which turns a value outside the table into null, and each
 * caller then picks its own fallback: an empty text, 0 channels, index -1 or the unchanged value.
 * The pointer overloads dereference and forward to the overloads by value, so they need a non-null
 * pointer.
 */
#include "imaging/ColorSpace.h"

#include "core/cExceptionBase.h"

#include <array>

namespace zopImaging
{

namespace
{

struct sColorSpaceRow
{
    char const* mName;
    int mChannels;
    int mAlpha;
    int mRed;
    int mGreen;
    int mBlue;
    int mGrey;
    ColorSpace mWithoutAlpha;
};

// Row order must match the enum values, because findRow indexes by value and parseColorSpace casts
// a row number back to ColorSpace. The indexes are component positions in a pixel: BGRA has blue
// at 0, red at 2 and alpha at 3, while -1 marks an absent channel.
constexpr std::array<sColorSpaceRow, 6> kRows{{
    {"G_COLOR_SPACE", 1, -1, -1, -1, -1, 0, kColorSpaceG},
    {"GA_COLOR_SPACE", 2, 1, -1, -1, -1, 0, kColorSpaceG},
    {"RGB_COLOR_SPACE", 3, -1, 0, 1, 2, -1, kColorSpaceRGB},
    {"RGBA_COLOR_SPACE", 4, 3, 0, 1, 2, -1, kColorSpaceRGB},
    {"BGR_COLOR_SPACE", 3, -1, 2, 1, 0, -1, kColorSpaceBGR},
    {"BGRA_COLOR_SPACE", 4, 3, 2, 1, 0, -1, kColorSpaceBGR},
}};

sColorSpaceRow const* findRow(ColorSpace space)
{
    auto index = static_cast<int>(space);
    return index >= 0 && index < static_cast<int>(kRows.size()) ? &kRows[static_cast<size_t>(index)]
                                                                : nullptr;
}

// The member pointer selects the column, so the index getters share one range check.
int field(ColorSpace space, int sColorSpaceRow::*member)
{
    sColorSpaceRow const* row = findRow(space);
    return row ? row->*member : -1;
}

} // namespace

zopCore::cString getColorSpaceName(ColorSpace space)
{
    sColorSpaceRow const* row = findRow(space);
    return row ? zopCore::cString(row->mName) : zopCore::cString();
}

ColorSpace parseColorSpace(zopCore::cString const& name)
{
    zopCore::cString lower = name.toLowerCase();
    for (size_t i = 0; i < kRows.size(); ++i)
        if (lower == zopCore::cString(kRows[i].mName).toLowerCase())
            return static_cast<ColorSpace>(i);
    throw zopCore::cExceptionBase(zopCore::cString::format("Unknown color space '%s", name));
}

int getChannelCount(ColorSpace space)
{
    sColorSpaceRow const* row = findRow(space);
    return row ? row->mChannels : 0;
}

int getChannelCount(ColorSpace const* space)
{
    return getChannelCount(*space);
}
int getAlphaIndex(ColorSpace space)
{
    return field(space, &sColorSpaceRow::mAlpha);
}
int getAlphaIndex(ColorSpace const* space)
{
    return getAlphaIndex(*space);
}
int getRedIndex(ColorSpace space)
{
    return field(space, &sColorSpaceRow::mRed);
}
int getRedIndex(ColorSpace const* space)
{
    return getRedIndex(*space);
}
int getGreenIndex(ColorSpace space)
{
    return field(space, &sColorSpaceRow::mGreen);
}
int getGreenIndex(ColorSpace const* space)
{
    return getGreenIndex(*space);
}
int getBlueIndex(ColorSpace space)
{
    return field(space, &sColorSpaceRow::mBlue);
}
int getBlueIndex(ColorSpace const* space)
{
    return getBlueIndex(*space);
}
int getGreyIndex(ColorSpace space)
{
    return field(space, &sColorSpaceRow::mGrey);
}
int getGreyIndex(ColorSpace const* space)
{
    return getGreyIndex(*space);
}

// Relies on the grey spaces having the lowest values: RGB (2) and BGRA (5) both fail the test and
// so match, while GA (1) and RGB (2) differ.
bool isSameColorKind(ColorSpace a, ColorSpace b)
{
    return (a <= kColorSpaceGA) == (b <= kColorSpaceGA);
}

ColorSpace withoutAlpha(ColorSpace space)
{
    // A row without alpha names itself, so applying this twice changes nothing more.
    sColorSpaceRow const* row = findRow(space);
    return row ? row->mWithoutAlpha : space;
}

bool areEqual(ColorSpace a, ColorSpace b)
{
    return a == b;
}

} // namespace zopImaging
