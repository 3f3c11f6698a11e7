#pragma once

namespace zopNetworking
{

// States of a set of transfers. Nothing enters kDownloadStatePaused yet: no
// operation pauses transfers.
enum DownloadState
{
    kDownloadStateNotStarted = 0,
    kDownloadStateRunning = 1,
    kDownloadStatePaused = 2,
    kDownloadStateFinished = 3, // every transfer succeeded
    kDownloadStateStopped = 4,  // cancelled
    kDownloadStateFailed = 5    // at least one transfer failed
};

} // namespace zopNetworking
