#pragma once

namespace zopCore
{

// Wall-clock measurement on a monotonic clock, in seconds.
struct sStopwatch
{
    double mStart = 0;
    double mLap = 0;
    double mStop = 0;

    // Seconds of the monotonic clock since its first use in the process.
    static double now();

    void reset() { mStart = mLap = mStop = 0; }
    void start()
    {
        mStart = mLap = now();
        mStop = 0;
    }
    // Seconds since the previous lap (or the start); now becomes the lap.
    float lap()
    {
        double const previous = mLap;
        mLap = now();
        return static_cast<float>(mLap - previous);
    }
    // Seconds since the start.
    float stop()
    {
        mStop = now();
        return static_cast<float>(mStop - mStart);
    }
};

} // namespace zopCore
