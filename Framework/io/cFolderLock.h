#pragma once

#include <string>

namespace zopIO
{

// An advisory lock on a folder, held across processes and threads (flock(2) on
// the folder itself, so no lock file is left behind): stores that read, merge
// and rewrite a file in the folder hold it around the whole sequence, so that
// two savers never overwrite each other's changes. The constructor blocks until
// the lock is taken and throws zopCore::cExceptionBase when the folder cannot be
// opened; the destructor releases it.
class cFolderLock
{
public:
    explicit cFolderLock(std::string const& folder);
    ~cFolderLock();
    cFolderLock(cFolderLock const&) = delete;
    cFolderLock& operator=(cFolderLock const&) = delete;

private:
    int mDescriptor = -1;
};

// Atomic saves write a temporary file beside their target named
// "." + <target's name> + ".saving-" + six characters; this is that name's
// prefix, with the folder.
std::string savingPrefix(std::string const& target);
// Removes the temporary files a save of the target left behind when its process
// ended during the save. Call it only while holding the folder's lock (the
// savers that use it hold the lock while their temporary file exists).
void removeStaleSaves(std::string const& target);

} // namespace zopIO
