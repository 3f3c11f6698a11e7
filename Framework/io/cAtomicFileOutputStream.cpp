#include "io/cAtomicFileOutputStream.h"

#include "io/cFolderLock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace zopIO
{

namespace
{

// The process's umask, read without changing it (umask(2) would change it for
// every thread while it is looked at).
mode_t currentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.starts_with("Umask:"))
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    return 022;
}

// The mode of the file the new one replaces; a symbolic link is replaced by a
// new file, so its target's mode is not looked at.
mode_t modeFor(std::string const& target, std::optional<mode_t> newFileMode)
{
    struct stat info;
    if (::lstat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        return info.st_mode & 07777;
    return newFileMode ? *newFileMode : 0666 & ~currentUmask();
}

// Makes the rename in the folder durable: without it a power loss right after
// the save can bring back the old name's entry, or none. Answers 0 or the
// system's error number.
int syncFolder(std::string const& target)
{
    std::string folder = std::filesystem::path(target).parent_path().string();
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // Some file systems cannot sync a folder and say so with EINVAL: nothing
    // more can be done there.
    int const error = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return error;
}

} // namespace

cAtomicFileOutputStream::sTemporary cAtomicFileOutputStream::openSibling(cFile const& target)
{
    sTemporary temporary;
    if (target.localPath().empty())
    {
        temporary.error = ENOENT;
        return temporary;
    }
    // A folder in the file's place would refuse the rename only after the
    // whole file was written.
    if (target.getPath().isDirectoryPath() || target.isDirectory())
    {
        temporary.error = EISDIR;
        return temporary;
    }
    // A folder that cannot be made says why, not the file that follows it.
    if (!target.createDirectories())
    {
        temporary.error = errno;
        return temporary;
    }
    temporary.target = target.localPath();
    temporary.path = savingPrefix(temporary.target) + "XXXXXX";
    temporary.fd = ::mkostemp(temporary.path.data(), O_CLOEXEC);
    if (temporary.fd < 0)
    {
        temporary.error = errno;
        temporary.path.clear();
    }
    return temporary;
}

cAtomicFileOutputStream::cAtomicFileOutputStream(cFile const& target, int bufferSize,
                                                 std::optional<mode_t> newFileMode, ModeRule rule)
    : cAtomicFileOutputStream(target, openSibling(target), bufferSize, newFileMode, rule)
{
}

cAtomicFileOutputStream::cAtomicFileOutputStream(cFile const& target, sTemporary temporary, int bufferSize,
                                                 std::optional<mode_t> newFileMode, ModeRule rule)
    : cFileOutputStream(target, sDescriptor{temporary.fd, temporary.error}, bufferSize),
      mTargetPath(std::move(temporary.target)), mTemporaryPath(std::move(temporary.path)),
      mNewFileMode(newFileMode), mModeRule(rule)
{
}

mode_t cAtomicFileOutputStream::modeOfNewFile() const
{
    if (mModeRule == kPrivate && mNewFileMode)
        return *mNewFileMode;
    return modeFor(mTargetPath, mNewFileMode);
}

cAtomicFileOutputStream::~cAtomicFileOutputStream()
{
    if (!mCommitted && !mTemporaryPath.empty())
        ::unlink(mTemporaryPath.c_str());
}

void cAtomicFileOutputStream::close()
{
    if (mCommitted || descriptor() < 0)
        return;
    flush();
    if (::fchmod(descriptor(), modeOfNewFile()) != 0 || ::fsync(descriptor()) != 0)
        noteFailure(errno);
    cFileOutputStream::close();
    if (::rename(mTemporaryPath.c_str(), mTargetPath.c_str()) != 0)
        failWrite(errno);
    mCommitted = true;
    if (int const error = syncFolder(mTargetPath))
        failWrite(error);
}

} // namespace zopIO
