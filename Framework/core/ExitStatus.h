#pragma once

namespace zopCore
{

// The result of a run or a dialog.
enum ExitStatus : int
{
    kExitStatusNone = 0,
    kExitStatusOK = 1,
    // A failure, or the third way out of a dialog.
    kExitStatusFailure = 2,
    kExitStatusCancel = 3,
    // The answer of the file panels.
    kExitStatusConfirmed = 4,
};

} // namespace zopCore
