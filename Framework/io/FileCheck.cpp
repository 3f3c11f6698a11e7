/*
 * Tells what stands at a path by asking the system for the target's type, and tries opening it
 * only when that is a regular file, as the open itself shows whether reading is permitted.
 */
#include "io/FileCheck.h"

#include "core/SystemReason.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zopIO
{

namespace
{

std::string kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "something other than a file";
}

} // namespace

sFileCheck checkFile(std::string const& path)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
    {
        int const error = errno;
        // ENOTDIR means that a parent in the path is no folder, as in "a.txt/b", so nothing can
        // stand there.
        if (error == ENOENT || error == ENOTDIR)
            return {};
        if (error == ELOOP)
            return {sFileCheck::Kind::kNotAFile, "a link that leads round in a loop"};
        return {sFileCheck::Kind::kUnreadable, zopCore::systemReason(error).toStdString()};
    }
    if (!S_ISREG(info.st_mode))
    {
        struct stat link;
        bool const isLink = ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
        std::string const kind = kindOf(info.st_mode);
        return {sFileCheck::Kind::kNotAFile, isLink ? "a link to " + kind : kind};
    }
    // O_NONBLOCK keeps the open from waiting should a named pipe have taken the file's place since
    // the stat.
    int const descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0)
        return {sFileCheck::Kind::kUnreadable, zopCore::systemReason(errno).toStdString()};
    ::close(descriptor);
    return {sFileCheck::Kind::kFile, {}};
}

} // namespace zopIO
