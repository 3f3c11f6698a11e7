#pragma once

namespace Quoravex
{

// Notes in the system log when each start-up step ends: how long it took since
// the step before and how long after launch, so the start-up can be timed stage
// by stage in any build.
class cStartupTimes
{
public:
    // The step that ended now, timed from the end of the step before (the first
    // from launch).
    static void stepEnded(char const* step);
    // The first frame a view of the given kind drew; noted once per process.
    static void firstFrameDrawn(char const* view);
};

} // namespace Quoravex
