#pragma once

#include "platform/toolkit/ObjectRef.h"

#include <memory>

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

// A new GTK image showing the picture of one state of an image set, at the
// given pixel size (the picture's larger side when 0); null when the set has
// no picture for that state.
GtkWidget* newImageWidget(cImageSet const& images, int state, int pixelSize = 0);

} // namespace zopUI
