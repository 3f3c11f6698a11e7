#pragma once

#include "ui/UITypes.h"

namespace zopUI
{

// The resize policies of a window's background image.
enum ResizePolicy : int
{
    kResizeStretch = 0,
    kResizeFitWidth = 1,
    kResizeFitHeight = 2,
    kResizeFitInside = 3,
    kResizeKeepSize = 4,
};

// The window state the desktop's report gives: minimised (1) while minimised,
// else zoomed (2) while maximised, else normal (0).
int windowStateOf(bool minimized, bool maximized);

// The size a background image of the image size is drawn at, centred, in a
// content area of the content size: stretched to it (0), as wide as it with
// the height in proportion (1), as high as it with the width in proportion
// (2), the larger of those two that fits inside (3), or the image's own size
// (4 and any other policy, and an image without pixels). Proportions are
// computed in single precision and truncated.
Size backgroundImageSize(int policy, Size content, Size image);

} // namespace zopUI
