#pragma once

#include <string>

namespace zopIO
{

// What stands at the path of a file that a store reads whole, found before it is
// read: a store sets aside what is no file (a folder, a named pipe, a device, or
// a link to one) and leaves alone a file it may not read.
struct sFileCheck
{
    enum class Kind
    {
        kMissing,    // nothing, or a link that leads nowhere
        kFile,       // a regular file that could be opened for reading
        kNotAFile,   // mWhat says what it is: "a folder", "a link to a device" ...
        kUnreadable, // mWhat gives the system's reason: "Permission denied" ...
    };
    Kind mKind = Kind::kMissing;
    std::string mWhat;
};

// Follows links; opens a regular file without waiting and closes it again.
sFileCheck checkFile(std::string const& path);

} // namespace zopIO
