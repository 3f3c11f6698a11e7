/*
 * Feeds invented clock times through whole drags and compares the report text, so the figures are
 * exact and no test waits. A drag runs from started through moves and drawn frames to released,
 * and takeReport stays empty until a frame has shown the last move.
 */
#include "ui/cDragFrameTimes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using zopUI::cDragFrameTimes;
using namespace std::chrono_literals;

namespace
{
cDragFrameTimes::Clock::time_point at(std::chrono::milliseconds since)
{
    return cDragFrameTimes::Clock::time_point(since);
}
} // namespace

TEST(DragFrameTimes, ADragIsReportedOnceItsLastMoveIsShown)
{
    cDragFrameTimes times;
    times.started(at(0ms));
    times.moved(at(10ms));
    times.frameDrawn(at(12ms), at(32ms)); // shows the move: 22 ms after it
    times.moved(at(40ms));
    // Replaces the move at 40 ms as the one waiting for a frame, so the next delay counts from 45.
    times.moved(at(45ms));
    times.released(at(50ms));
    EXPECT_EQ(times.takeReport(), "") << "the last move is not shown yet";
    times.frameDrawn(at(50ms), at(60ms)); // the last move: 15 ms
    // Two frames from 0 to 60 ms give 33.3 a second; drawing took 20 and 10 ms, the delays were 22
    // and 15.
    EXPECT_EQ(times.takeReport(),
              "3D view drag: 2 frames in 0.06 s (33.3 a second), 15.0 ms drawing a frame, "
              "18.5 ms from a pointer move to its frame, 15.0 ms from the last move to its frame");
    // Taking the report clears it.
    EXPECT_EQ(times.takeReport(), "");
    times.frameDrawn(at(70ms), at(80ms));
    EXPECT_EQ(times.takeReport(), "") << "frames after the drag count for none";
}

TEST(DragFrameTimes, AFrameBegunBeforeAMoveDoesNotShowIt)
{
    cDragFrameTimes times;
    times.started(at(0ms));
    times.moved(at(20ms));
    times.released(at(25ms));
    times.frameDrawn(at(10ms), at(30ms));
    EXPECT_EQ(times.takeReport(), "");
    times.frameDrawn(at(30ms), at(40ms));
    // The first frame counts towards the rate and the drawing time (20 and 10 ms), but only the
    // second gives a delay: 40 - 20.
    EXPECT_EQ(times.takeReport(),
              "3D view drag: 2 frames in 0.04 s (50.0 a second), 15.0 ms drawing a frame, "
              "20.0 ms from a pointer move to its frame, 20.0 ms from the last move to its frame");
}

TEST(DragFrameTimes, APressWithoutFramesReportsNothing)
{
    cDragFrameTimes times;
    times.started(at(0ms));
    times.released(at(5ms));
    EXPECT_EQ(times.takeReport(), "");
}
