#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace zopUI
{

// Times the frames a view draws while the user drags it: the frames drawn
// from the drag's start to the release, the time each took to draw, and the
// time from each pointer move to the end of the frame that first shows it
// (the last move's figure apart: it is what the user sees when the drag
// stops). A drag's figures are reported once its last move is shown.
class cDragFrameTimes
{
public:
    using Clock = std::chrono::steady_clock;

    void started(Clock::time_point now);
    void moved(Clock::time_point now);
    void released(Clock::time_point now);
    // A frame began drawing at start and ended at end.
    void frameDrawn(Clock::time_point start, Clock::time_point end);
    // The report of the last drag once it is complete, else empty; taking it
    // clears it.
    std::string takeReport();

private:
    void finish();

    bool mDragging = false;
    bool mMoveUnshown = false;
    bool mReleased = false;
    Clock::time_point mStarted;
    Clock::time_point mLastMove;
    Clock::time_point mLastFrameEnd;
    uint32_t mFrames = 0;
    uint32_t mShownMoves = 0;
    Clock::duration mDrawing{};
    Clock::duration mMoveToFrame{};
    Clock::duration mLastMoveToFrame{};
    std::string mReport;
};

} // namespace zopUI
