#pragma once

#include "core/cNativeLocalization.h"
#include "core/cString.h"

namespace Quoravex
{

// Localised texts of the bookmark and folder rows.
enum BookmarkCellText : int
{
    kShareText = 549,
    kRenameText = 825,
    kEditText = 305,
    kMoveText = 469,
    kDeleteText = 304,
    kDiscardChangesText = 672,
    kReplaceWithViewText = 677,
    // The error display of a bookmark whose state cannot be used.
    kErrorTitleText = 1024,
    kErrorSubtitleText = 1025,
};

// The marks of a bookmark whose picture is missing: its last picture could not
// be saved, or the file it names is not there.
inline constexpr char kUnsavedPictureText[] = "Its picture could not be saved.";
inline constexpr char kMissingPictureText[] = "Its picture is missing.";

// The option sets of the rows' alerts (the first button accepts).
enum BookmarkCellOptions : int
{
    kYesNoOptions = 2,
    kOKOptions = 4,
    kDeleteCancelOptions = 13,
};

inline zopCore::cString localizedText(int id)
{
    return zopCore::cNativeLocalization::getString(id);
}

} // namespace Quoravex
