#pragma once

#include <cstdint>

namespace Quoravex
{

// The tools of the views: 1 to 3 act on what lies under the pointer, 4 and 5
// only navigate; 0 is no tool.
enum ToolType : int32_t
{
    kToolNone = 0,
    kToolHighlight = 1,
    kToolDissect = 2,
    kToolPins = 3,
    kToolMove = 4,
    kToolRotate = 5
};

// The text the model scene view writes over its frames (property kDebugOutput).
enum class DebugOutput : int32_t
{
    kNone = 0,
    kPerformance = 1,
    kCamera = 2
};

// Object types of the hits in the application's scenes.
enum HitObjectType : int
{
    kHitModel = 1,
    kHitPlane = 2
};

} // namespace Quoravex
