#pragma once

#include "io/cFileOutputStream.h"

#include <optional>
#include <string>
#include <sys/types.h>

namespace zopIO
{

// Replaces a file as a whole: the bytes go to a new file in the target's folder
// (named after it, see savingPrefix, so that one a killed process left behind is
// recognised),
// which `close` flushes to disk and renames over the target, then syncs the
// folder so that the rename survives a power loss. Until then the old file
// stays as it was; a stream destroyed without `close` (an exception, an
// abandoned save) removes its temporary file and leaves the target untouched.
// The new file keeps the permissions of the file it replaces (newFileMode, or
// 0666 less the umask, for a new one); a private file (kPrivate) always gets
// newFileMode, so that an older file that others could read is made private by
// its next save. The permissions are set through the new file's descriptor,
// never by path. A target that is a symbolic link is replaced by the new file,
// and the link's target is neither written nor changed: a link planted in the
// program's folders cannot make it change a file elsewhere.
// Every file the program saves for the user goes through this stream.
class cAtomicFileOutputStream : public cFileOutputStream
{
public:
    enum ModeRule
    {
        kKeepMode, // the replaced file's permissions, newFileMode for a new file
        kPrivate   // newFileMode always
    };

    explicit cAtomicFileOutputStream(cFile const& target, int bufferSize = 65536,
                                     std::optional<mode_t> newFileMode = std::nullopt,
                                     ModeRule rule = kKeepMode);
    ~cAtomicFileOutputStream() override;

    void close() override;

private:
    struct sTemporary
    {
        std::string target;
        std::string path;
        int fd = -1;
        int error = 0; // why no file was made
    };

    static sTemporary openSibling(cFile const& target);
    cAtomicFileOutputStream(cFile const& target, sTemporary temporary, int bufferSize,
                            std::optional<mode_t> newFileMode, ModeRule rule);
    mode_t modeOfNewFile() const;

    std::string mTargetPath;
    std::string mTemporaryPath;
    std::optional<mode_t> mNewFileMode;
    ModeRule mModeRule;
    bool mCommitted = false;
};

} // namespace zopIO
