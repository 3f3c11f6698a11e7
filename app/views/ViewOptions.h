#pragma once

#include "app/views/ViewTypes.h"
#include "core/cString.h"
#include "graphics/cCamera.h"

#include <cstdint>
#include <optional>

namespace zopVolumeApp
{
class cVolumeAppDataset;
}

namespace Quoravex
{

// The application's command-line option of that name, when given.
std::optional<zopCore::cString> commandLineOption(char const* name);
// "debug-output": "performance" 1, "camera" 2, anything else or absent 0.
DebugOutput readDebugOutputOption();
// "max-triangle-warning" as a decimal integer (0 when empty); absent: none.
std::optional<int64_t> readTriangleWarningOption();

// The camera text: the dataset's cross-section centre and rotation (with a
// dataset), then the camera's position and rotation.
zopCore::cString cameraDebugText(zopVolumeApp::cVolumeAppDataset const* dataset,
                                 zopGraphics::cCamera const& camera);
// The render time in milliseconds and the triangle count, with the warning
// line when the count passes the limit.
zopCore::cString performanceDebugText(float frameSeconds, int32_t triangles, std::optional<int64_t> limit);

} // namespace Quoravex
