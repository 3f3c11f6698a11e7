#pragma once

#include "io/cUNCPath.h"

namespace zopIO
{

// The folders the program finds its own files in, each ending in "/".
class cSystemLocation
{
public:
    enum Kind
    {
        kNone = 0,
        // The folder that holds the executable.
        kApplicationFolder = 6,
        // The application's read-only resources.
        kResourceFolder = 16,
    };

    // The folder of a kind; the empty path for kNone and unknown kinds.
    static cUNCPath getLocation(int kind);
    // The process's working directory, taken once per process and kept; the
    // application's folder when it is "/". Relative file paths are taken below it.
    static cUNCPath const& getWorkingDirectory();
};

} // namespace zopIO
