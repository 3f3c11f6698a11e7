#include "io/cAtomicFileOutputStream.h"

#include "io/cFolderLock.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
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

mode_t modeFor(std::string const& target)
{
    struct stat info;
    if (::stat(target.c_str(), &info) == 0)
        return info.st_mode & 07777;
    return 0666 & ~currentUmask();
}

} // namespace

cAtomicFileOutputStream::sTemporary cAtomicFileOutputStream::openSibling(cFile const& target)
{
    sTemporary temporary;
    if (target.localPath().empty() || target.getPath().isDirectoryPath())
        return temporary;
    target.createDirectories();
    std::error_code error;
    auto resolved = std::filesystem::canonical(target.localPath(), error);
    temporary.target = error ? target.localPath() : resolved.string();
    temporary.path = savingPrefix(temporary.target) + "XXXXXX";
    temporary.fd = ::mkostemp(temporary.path.data(), O_CLOEXEC);
    if (temporary.fd < 0)
        temporary.path.clear();
    return temporary;
}

cAtomicFileOutputStream::cAtomicFileOutputStream(cFile const& target, int bufferSize)
    : cAtomicFileOutputStream(target, openSibling(target), bufferSize)
{
}

cAtomicFileOutputStream::cAtomicFileOutputStream(cFile const& target, sTemporary temporary, int bufferSize)
    : cFileOutputStream(target, sDescriptor{temporary.fd}, bufferSize),
      mTargetPath(std::move(temporary.target)), mTemporaryPath(std::move(temporary.path))
{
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
    bool synced = ::fchmod(descriptor(), modeFor(mTargetPath)) == 0 && ::fsync(descriptor()) == 0;
    cFileOutputStream::close();
    if (!synced || ::rename(mTemporaryPath.c_str(), mTargetPath.c_str()) != 0)
        failWrite();
    mCommitted = true;
}

} // namespace zopIO
