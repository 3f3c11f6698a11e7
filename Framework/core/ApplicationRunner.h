#pragma once

#include "core/ExitStatus.h"
#include "core/cArray.h"
#include "core/cString.h"

namespace zopCore
{

// The process exit code of a status: 1 → 0, 2 → 1, 3 → 2, 4 → 0, any other → -1.
int exitCodeForStatus(ExitStatus status);

// The run sequence: obtains the native application and the application object
// through their factories, hands the arguments over, initialises and, when that
// returned 1, runs. A failure (of any type) is logged and reported, and gives
// status 2. Shuts down and destroys both singletons in every case.
ExitStatus runApplicationSequence(cArray<cString> const& arguments);

// The program entry's runner: the arguments as strings, the run sequence, then
// a relaunch when one was requested. Returns the exit code, which is not printed:
// standard output stays the program's own.
int runApplication(int argc, char** argv);

} // namespace zopCore
