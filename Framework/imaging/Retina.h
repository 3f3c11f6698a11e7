#pragma once

#include "imaging/cImage.h"
#include "io/cURI.h"
#include "platform/graphics2d/PlatformImage.h"

#include <memory>

// Operations on platform images that combine normal and double-resolution
// ("@2x") bitmaps and enlarge an image's canvas; the native interface uses
// them for its control images.
namespace zopImaging::Retina
{

using PlatformImage = std::shared_ptr<platform::graphics2d::cPlatformImage>;
using ImageSize = platform::graphics2d::sImageSize;

struct sImagePoint
{
    double mX = 0;
    double mY = 0;
};

// The image of a PNG or JPEG file with, when the file's folder holds it, the
// bitmap of "<base name>@2x.<extension>" as a second representation. Null when
// the file cannot be read; an unreadable sibling is skipped.
PlatformImage initRetinaImageWithContentsOfFile(zopCore::cString const& path);
// The same for a URI of any scheme a stream producer serves; the sibling is
// added only when it can be opened.
PlatformImage initRetinaImageWithContentsOfURL(zopIO::cURI const& url);
// A platform image of the image's size holding its pixels (as 8-bit RGB or
// RGBA rows top first); null for a null image.
PlatformImage initWithZOPImage(cImage const* image);
// Adds the first bitmap of the other image as a representation of the
// receiver; nothing for a null image.
void addRetinaImage(platform::graphics2d::cPlatformImage& receiver, PlatformImage const& other);
// The receiver itself when the size is not larger in either dimension, else
// the receiver centred on the larger canvas.
PlatformImage imageWithNewCanvasSize(PlatformImage const& receiver, ImageSize size);
// A copy of the receiver on a transparent canvas of the size, placed at the
// position (points from the bottom-left corner); every representation is
// enlarged at its own density and the template flag is kept.
PlatformImage imageWithNewCanvasSize(PlatformImage const& receiver, ImageSize size, sImagePoint position);

} // namespace zopImaging::Retina
