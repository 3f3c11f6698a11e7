#pragma once

typedef struct _GtkWidget GtkWidget;

namespace zopUI
{

class cImageSet;

// A new GTK image showing the picture of one state of an image set, handed to
// GTK as PNG bytes, at the given pixel size (the picture's larger side when 0);
// null when the set has no picture for that state.
GtkWidget* newImageWidget(cImageSet const& images, int state, int pixelSize = 0);

} // namespace zopUI
