#pragma once

#include "platform/toolkit/ObjectRef.h"

#include <string>

typedef struct _GdkTexture GdkTexture;
typedef struct _GtkWidget GtkWidget;

namespace platform::toolkit
{

// What the widget shows now, drawn by its window's renderer; empty when the
// widget is not shown or has no size. While a redraw of the widget is pending
// it runs the main context until the window has painted.
ObjectRef<GdkTexture> snapshotWidget(GtkWidget* widget);
// The same drawn scaled to the size in pixels.
ObjectRef<GdkTexture> snapshotWidget(GtkWidget* widget, int width, int height);

// Writes the texture as a PNG file; throws std::runtime_error when it cannot.
void saveTexturePng(GdkTexture* texture, std::string const& path);

} // namespace platform::toolkit
