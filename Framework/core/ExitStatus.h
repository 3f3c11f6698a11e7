#pragma once

namespace zopCore
{

// The result of a run or a dialog. 0 is no valid status ("not set yet"); values
// other than the named ones may occur and are passed through unchanged.
enum ExitStatus : int
{
    kExitStatusNone = 0,
    kExitStatusOK = 1,
    kExitStatusFailure = 2, // also the third way out of a dialog
    kExitStatusCancel = 3,
    kExitStatusConfirmed = 4, // the file panels' answer
};

} // namespace zopCore
