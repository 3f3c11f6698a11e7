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
        // The machine-wide data folder (the first of $XDG_DATA_DIRS, by default
        // /usr/local/share) followed by the company and application names.
        kSystemApplicationSupport = 9,
        // The user's folder of the application ($XDG_DATA_HOME, by default
        // ~/.local/share, then the company and application names): the
        // application data directory, holding the user preferences file and,
        // beside it, the downloaded datasets, bookmarks and thumbnails.
        kUserApplicationSupport = 10,
        // The application's read-only resources.
        kResourceFolder = 16,
    };

    // The folder of a kind; the empty path for kNone and unknown kinds, and for
    // kinds 9 and 10 while there is no application object to name them.
    static cUNCPath getLocation(int kind);
    // The process's working directory, taken once per process and kept; the
    // application's folder when it is "/". Relative file paths are taken below it.
    static cUNCPath const& getWorkingDirectory();
};

} // namespace zopIO
