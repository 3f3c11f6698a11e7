#include "ui/cDragFrameTimes.h"

#include <cstdio>

namespace zopUI
{

namespace
{
double milliseconds(cDragFrameTimes::Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}
} // namespace

void cDragFrameTimes::started(Clock::time_point now)
{
    *this = cDragFrameTimes();
    mDragging = true;
    mStarted = now;
    mLastFrameEnd = now;
}

void cDragFrameTimes::moved(Clock::time_point now)
{
    if (!mDragging || mReleased)
        return;
    mLastMove = now;
    mMoveUnshown = true;
}

void cDragFrameTimes::released(Clock::time_point)
{
    if (!mDragging || mReleased)
        return;
    mReleased = true;
    if (!mMoveUnshown)
        finish();
}

void cDragFrameTimes::frameDrawn(Clock::time_point start, Clock::time_point end)
{
    if (!mDragging)
        return;
    ++mFrames;
    mDrawing += end - start;
    mLastFrameEnd = end;
    if (!mMoveUnshown || mLastMove > start)
        return;
    mMoveUnshown = false;
    ++mShownMoves;
    mLastMoveToFrame = end - mLastMove;
    mMoveToFrame += mLastMoveToFrame;
    if (mReleased)
        finish();
}

void cDragFrameTimes::finish()
{
    mDragging = false;
    if (mFrames == 0)
        return;
    double const seconds = milliseconds(mLastFrameEnd - mStarted) / 1000;
    char line[256];
    std::snprintf(line, sizeof line,
                  "3D view drag: %u frames in %.2f s (%.1f a second), %.1f ms drawing a frame, "
                  "%.1f ms from a pointer move to its frame, %.1f ms from the last move to its frame",
                  mFrames, seconds, seconds > 0 ? mFrames / seconds : 0.0, milliseconds(mDrawing) / mFrames,
                  mShownMoves ? milliseconds(mMoveToFrame) / mShownMoves : 0.0,
                  milliseconds(mLastMoveToFrame));
    mReport = line;
}

std::string cDragFrameTimes::takeReport()
{
    std::string report;
    report.swap(mReport);
    return report;
}

} // namespace zopUI
