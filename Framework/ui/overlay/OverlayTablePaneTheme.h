/*
 * Numbers theme entries in two separate sets, integers and colours, as unscoped enumerators that
 * convert to int32_t without a cast.
 */
#pragma once

#include <cstdint>

// The theme entries the overlay table pane reads.
namespace zopUI::tablePaneTheme
{

// The sets overlap: 0 is kIntBorder here but kColorText among the colours.
enum Int : int32_t
{
    kIntBorder = 0,
    kIntRowInset = 2,
    kIntFontSize = 4,
    kIntRowFontSize = 5,
    kIntIndexFontSize = 6,
    kIntRowPadding = 7,
    kIntSeparatorSpacing = 8,
    kIntSeparatorWidth = 9,
    kIntSeparatorInset = 10,
    kIntColumnPadding = 11,
    kIntBorderRadius = 13,
    kIntHighlightRadius = 16,
    kIntScrollBarWidth = 20
};

enum Colour : int32_t
{
    kColorText = 0,
    kColorIndex = 1,
    kColorDisabledText = 3,
    kColorBackground = 5,
    kColorHighlight = 9,
    kColorBorder = 10,
    kColorButton = 20,
    kColorButtonPressed = 23,
    kColorButtonHighlighted = 26,
    kColorButtonDisabled = 29,
    // Values drop from 29 to 13 here; an entry added after kColorArrowPressed (19) without a
    // number would become 20, the same as kColorButton.
    kColorTrack = 13,
    kColorThumb = 14,
    kColorThumbHovered = 15,
    kColorThumbGrabbed = 16,
    kColorArrow = 17,
    kColorArrowHovered = 18,
    kColorArrowPressed = 19,
    kColorInsertion = 44,
    kColorLine = 49
};

} // namespace zopUI::tablePaneTheme
