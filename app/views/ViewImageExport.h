#pragma once

#include "core/cString.h"

#include <memory>

namespace zopCore
{
class cErrorProducer;
}

namespace zopImaging
{
class cImage;
}

namespace zopUI
{
class cGraphicsView3D;
}

namespace Quoravex
{

// Saving what a 3D view shows: a PNG keeps a transparent background, every
// other extension is written as an opaque JPEG on the view's background.

// Asks for the file (PNG or JPEG filters) over the main window, in a dialog
// titled with the localised text of the command; empty when the user cancels.
zopCore::cString chooseViewImageFile(int titleId);
// Whether the path names a PNG file (extension "png", ignoring case).
bool isPngImagePath(zopCore::cString const& path);
// The view's picture at its drawable size (its bounds without a drawable) for
// a file of that kind; null when the view cannot render (a rendering failure
// is logged).
std::unique_ptr<zopImaging::cImage> renderViewImage(zopUI::cGraphicsView3D& view, bool png);
// An 8-bit copy without alpha: RGB from RGB(A) pictures, BGR from the others.
std::unique_ptr<zopImaging::cImage> opaqueImage(zopImaging::cImage const& image);
// Writes the picture (made opaque for a JPEG) to the path, in the format its
// extension names; a file of that name is replaced only once the new one is
// whole. A failure (no picture, a name without an image extension, full disk,
// no permission) goes to the error producer as "The image "NAME" could not be
// saved." over the reason and "No file was written."; answers whether the file
// was written.
bool writeViewImage(zopImaging::cImage const* image, zopCore::cString const& path,
                    zopCore::cErrorProducer& errors);

} // namespace Quoravex
