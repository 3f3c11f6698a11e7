#pragma once

#include <memory>

namespace zopImaging
{
class cImage;
}

namespace zopIO
{
class cUNCPath;
}

namespace zopUI
{

// Makes the application's icon (ui/ApplicationIcon.h) the icon of its
// desktop windows; the desktop application calls it once.
void showApplicationIconOnWindows();

// The desktop theme's icon for files of the path's type, 128 pixels square;
// empty when the theme has none.
std::shared_ptr<zopImaging::cImage> getFileTypeIcon(zopIO::cUNCPath const& path);

} // namespace zopUI
