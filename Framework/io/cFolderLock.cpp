/*
 * Serialises savers of a folder and clears up what interrupted saves left behind. cFolderLock
 * holds an exclusive flock on the folder's descriptor for as long as the object lives.
 * removeStaleSaves recognises temporary files by the name savingPrefix builds, so the two must
 * agree on its form.
 */
#include "io/cFolderLock.h"

#include "core/SystemReason.h"
#include "core/cExceptionBase.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace zopIO
{

namespace
{

// "Cannot lock the folder "FOLDER": REASON."
zopCore::cExceptionBase notLocked(std::string const& folder, int errorNumber)
{
    std::string text = "Cannot lock the folder \"";
    text += folder;
    text += "\": ";
    text += zopCore::systemReason(errorNumber).toStdString();
    text += '.';
    return zopCore::cExceptionBase(text);
}

} // namespace

cFolderLock::cFolderLock(std::string const& folder)
{
    mDescriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (mDescriptor < 0)
        throw notLocked(folder, errno);
    int result = 0;
    do
    {
        // The call waits for the current holder; a signal can interrupt that wait, which is then
        // resumed.
        result = ::flock(mDescriptor, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    if (result != 0)
    {
        // The error number is kept because close may change errno, and the descriptor is closed
        // here because the destructor does not run after a throw.
        int const error = errno;
        ::close(mDescriptor);
        throw notLocked(folder, error);
    }
}

cFolderLock::~cFolderLock()
{
    // Closing the only descriptor of the open folder releases the lock.
    ::close(mDescriptor);
}

std::string savingPrefix(std::string const& target)
{
    std::filesystem::path path(target);
    std::string name = ".";
    name += path.filename().string();
    name += ".saving-";
    // "dir/a.txt" gives "dir/.a.txt.saving-"; staying in the target's folder keeps a later rename
    // within one file system.
    return (path.parent_path() / name).string();
}

void removeStaleSaves(std::string const& target)
{
    std::string const prefix = savingPrefix(target);
    std::filesystem::path const folder = std::filesystem::path(prefix).parent_path();
    std::string const namePrefix = std::filesystem::path(prefix).filename().string();
    std::error_code error;
    // A folder that cannot be opened sets error and yields an empty range, so nothing is removed.
    for (auto const& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, error))
    {
        std::string const name = entry.path().filename().string();
        // The exact length guards files that merely share the prefix: for "a.txt" it has 14
        // characters, so only names of 20 match.
        if (name.size() == namePrefix.size() + 6 && name.starts_with(namePrefix) &&
            entry.is_regular_file(error))
        {
            std::filesystem::remove(entry.path(), error);
        }
    }
}

} // namespace zopIO
