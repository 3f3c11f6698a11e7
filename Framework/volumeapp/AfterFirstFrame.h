#pragma once

#include <functional>
#include <string>

namespace zopVolumeApp
{

// Work that is kept off the path to the application's first frame: jobs given
// before the first frame was drawn wait and go to the shared thread pool when it
// has been; later jobs go there at once.
namespace afterFirstFrame
{

void submit(std::function<void()> job, std::string name);
// Called once the first frame has been drawn; any later call does nothing.
void firstFrameDrawn();

} // namespace afterFirstFrame

} // namespace zopVolumeApp
