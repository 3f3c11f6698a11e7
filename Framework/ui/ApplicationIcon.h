#pragma once

#include <functional>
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

// The application's icon as the desktop shows it on the application's
// windows: empty until the application sets one. Main thread only.
std::shared_ptr<zopImaging::cImage const> getApplicationIconImage();
// Stores the icon and hands it to the desktop (empty: the desktop's default).
void setApplicationIconImage(std::shared_ptr<zopImaging::cImage const> icon);
// How a new icon reaches the desktop; the desktop layer installs it, and
// without one the icon is only kept.
void setApplicationIconPresenter(std::function<void(zopImaging::cImage const* icon)> presenter);

// Makes the picture in the file the application's icon, with the current
// icon drawn into its top-left quarter; without a current icon the picture
// alone. A file that is missing, unreadable or no picture changes nothing
// (a line goes to the system log); answers whether the icon changed.
bool setApplicationIconFromFile(zopIO::cUNCPath const& path);

// The icon with a progress bar along its bottom edge at the fraction (0 to 1):
// a grey rounded track 2 points in from the sides and 5 up from the bottom,
// 20 high, a blue bar inside it 1 point in, fraction × (width − 6) long, and
// a white outline of the track one pixel wide. Edges fall on pixel centres.
std::unique_ptr<zopImaging::cImage> drawProgressBar(zopImaging::cImage const& icon, float fraction);

} // namespace zopUI
