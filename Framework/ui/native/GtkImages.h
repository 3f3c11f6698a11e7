#pragma once

#include "platform/toolkit/ObjectRef.h"

#include <memory>
#include <string>

typedef struct _GdkTexture GdkTexture;
typedef struct _GtkWidget GtkWidget;

namespace zopImaging
{
class cImage;
}

namespace zopUI
{

class cImageSet;

// The image as a GDK texture, handed to GDK as PNG bytes; empty when GDK
// cannot take it.
platform::toolkit::ObjectRef<GdkTexture> newTexture(zopImaging::cImage const& image);
// The texture's pixels as an image; null when they cannot be read.
std::shared_ptr<zopImaging::cImage> imageOfTexture(GdkTexture* texture);

// A new GTK image showing one state of an image set at the given pixel size
// (the picture's larger side when 0; a symbol's point size for symbol sets):
// a symbol set shows the desktop icon theme's icon for its symbol where the
// theme has one, anything else the set's picture, handed to GTK as PNG bytes.
// Null when there is nothing to show.
GtkWidget* newImageWidget(cImageSet const& images, int state, int pixelSize = 0);
// As newImageWidget, for an image that shows the set's states in turn: a set
// that looks the same in every state (a template or symbol set) gets a plain
// picture.
GtkWidget* newStateImageWidget(cImageSet const& images, int state);
// Shows another state of the set in an image made by newStateImageWidget; it
// is only redrawn, never measured again. A set that looks the same in every
// state, and a state without a picture, leave the image as it is.
void showImageState(GtkWidget* image, cImageSet const& images, int state);

// The desktop icon theme's name for a symbol of the image sets; empty for a
// symbol the theme does not draw (our resource of the symbol's name stands in).
std::string desktopIconName(std::string const& symbol);

// Lets image sets render their symbols from the desktop's icon theme (drawn in
// black, as template images are), falling back to our resources.
void useDesktopSymbols();

} // namespace zopUI
