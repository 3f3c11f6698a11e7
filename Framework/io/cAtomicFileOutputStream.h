#pragma once

#include "io/cFileOutputStream.h"

#include <string>

namespace zopIO
{

// Replaces a file as a whole: the bytes go to a new file in the target's folder
// (named after it, see savingPrefix, so that one a killed process left behind is
// recognised),
// which `close` flushes to disk and renames over the target. Until then the
// old file stays as it was; a stream destroyed without `close` (an exception,
// an abandoned save) removes its temporary file and leaves the target untouched.
// The new file keeps the permissions of the file it replaces (0666 less the
// umask for a new one). A target that is a symbolic link keeps its link: the
// file it points to is the one replaced. Every file the program saves for the
// user goes through this stream.
class cAtomicFileOutputStream : public cFileOutputStream
{
public:
    explicit cAtomicFileOutputStream(cFile const& target, int bufferSize = 65536);
    ~cAtomicFileOutputStream() override;

    void close() override;

private:
    struct sTemporary
    {
        std::string target;
        std::string path;
        int fd = -1;
    };

    static sTemporary openSibling(cFile const& target);
    cAtomicFileOutputStream(cFile const& target, sTemporary temporary, int bufferSize);

    std::string mTargetPath;
    std::string mTemporaryPath;
    bool mCommitted = false;
};

} // namespace zopIO
