#include "io/cFile.h"

#include "core/SystemReason.h"
#include "core/cExceptionBase.h"
#include "io/Trash.h"
#include "io/cSystemLocation.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zopIO
{

namespace fs = std::filesystem;

namespace
{

// A sub-folder that cannot be read is left out instead of ending the listing.
constexpr auto kSkipUnreadable = fs::directory_options::skip_permission_denied;

cUNCPath absoluteFormOf(cUNCPath const& path)
{
    if (path.isEmpty() || path.isAbsolute() || !path.getHostText().empty())
        return path;
    return cUNCPath(cSystemLocation::getWorkingDirectory(), path.getPath());
}

bool isFolder(std::string const& path)
{
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool existsNoFollow(std::string const& path)
{
    struct stat info;
    return !path.empty() && ::lstat(path.c_str(), &info) == 0;
}

std::string withoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Renames without replacing an existing target.
bool renameNoReplace(std::string const& from, std::string const& to)
{
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

// "Cannot create WHAT "PATH": REASON."
std::string notMade(char const* what, std::string const& path, int errorNumber)
{
    std::string text = "Cannot create ";
    text += what;
    text += " \"";
    text += path;
    text += "\": ";
    text += zopCore::systemReason(errorNumber).toStdString();
    text += '.';
    return text;
}

std::string privateTemporaryFolder()
{
    char const* base = std::getenv("TMPDIR");
    std::string folder = std::string(base && *base == '/' ? base : "/tmp") + "/" +
                         program_invocation_short_name + "-" + std::to_string(::getuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw zopCore::cExceptionBase(notMade("the temporary folder", folder, errno));
    struct stat info;
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & 077) != 0)
        throw zopCore::cExceptionBase("The temporary folder " + folder + " is not private to this user.");
    return folder + "/";
}

// The temporary files this process made, removed when it ends normally, with
// the private folder once nothing else is left in it (another running instance
// of the program may still use it). A child that was forked and ends without a
// new program leaves its parent's files.
class cTemporaryFiles
{
public:
    static void add(std::string const& folder, std::string const& path)
    {
        static bool const registered = std::atexit(removeAll) == 0;
        (void)registered;
        std::lock_guard lock(mutex());
        folders().insert(folder);
        files().push_back({path, ::getpid()});
    }

private:
    struct sMade
    {
        std::string mPath;
        pid_t mMaker;
    };

    static void removeAll()
    {
        std::lock_guard lock(mutex());
        pid_t const self = ::getpid();
        for (auto const& file : files())
            if (file.mMaker == self)
                ::unlink(file.mPath.c_str());
        for (auto const& folder : folders())
            ::rmdir(folder.c_str());
    }
    // Never destroyed: they are used by the exit handler.
    static std::mutex& mutex()
    {
        static auto* const lock = new std::mutex();
        return *lock;
    }
    static std::vector<sMade>& files()
    {
        static auto* const list = new std::vector<sMade>();
        return *list;
    }
    static std::set<std::string>& folders()
    {
        static auto* const set = new std::set<std::string>();
        return *set;
    }
};

} // namespace

cFile::cFile(cUNCPath path)
    : mPath(std::move(path)), mAbsolute(absoluteFormOf(mPath)),
      mLocal(mAbsolute.getHostText().empty() ? mAbsolute.getPath().text() : std::string())
{
}

bool cFile::exists() const
{
    struct stat info;
    return !mLocal.empty() && ::stat(mLocal.c_str(), &info) == 0;
}

bool cFile::isFile() const
{
    return !isFolder(mLocal);
}

bool cFile::isDirectory() const
{
    return isFolder(mLocal);
}

bool cFile::isReadable() const
{
    return !mLocal.empty() && ::access(mLocal.c_str(), R_OK) == 0;
}

bool cFile::isHidden() const
{
    return mPath.getPath().getLastComponent().charAt(0) == u'.';
}

int64_t cFile::getSize() const
{
    struct stat info;
    if (mLocal.empty() || ::stat(mLocal.c_str(), &info) != 0)
        return 0;
    return info.st_size;
}

cURI cFile::toURI() const
{
    return mAbsolute.toURI();
}

bool cFile::copyTo(cFile const& target) const
{
    if (!exists() || isDirectory() || target.mLocal.empty())
        return false;
    std::string destination = target.mLocal;
    if (isFolder(destination))
        destination =
            withoutTrailingSlash(destination) + "/" + mAbsolute.getPath().getLastComponent().toStdString();
    std::error_code error;
    return fs::copy_file(mLocal, destination, fs::copy_options::none, error) && !error;
}

bool cFile::rename(zopCore::cString const& newName)
{
    std::string name = newName.toStdString();
    if (!exists() || name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return false;
    cPath parent = cPath(withoutTrailingSlash(mLocal)).getParent();
    std::string target = parent.text() + name + (mPath.isDirectoryPath() ? "/" : "");
    if (!renameNoReplace(withoutTrailingSlash(mLocal), withoutTrailingSlash(target)))
        return false;
    *this = cFile(
        cUNCPath(cPath(mPath.getPath().getParent(), cPath(name + (mPath.isDirectoryPath() ? "/" : "")))));
    return true;
}

bool cFile::moveTo(cFile const& target)
{
    if (!exists() || target.mLocal.empty() || existsNoFollow(target.mLocal))
        return false;
    std::string from = withoutTrailingSlash(mLocal);
    std::string to = withoutTrailingSlash(target.mLocal);
    if (renameNoReplace(from, to))
        return true;
    if (errno != EXDEV)
        return false;
    std::error_code error;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (error)
    {
        fs::remove_all(to, error);
        return false;
    }
    return fs::remove_all(from, error) != static_cast<std::uintmax_t>(-1) && !error;
}

bool cFile::remove() const
{
    if (mLocal.empty())
        return false;
    std::error_code error;
    fs::remove_all(withoutTrailingSlash(mLocal), error);
    return !error;
}

bool cFile::createDirectories() const
{
    if (mLocal.empty())
    {
        errno = ENOENT;
        return false;
    }
    std::string folder =
        mPath.isDirectoryPath() || isFolder(mLocal) ? mLocal : cPath(mLocal).getParent().text();
    std::error_code error;
    fs::create_directories(folder, error);
    if (isFolder(folder))
        return true;
    // A file where a folder of the path should be is reported as "exists" by
    // the library; the system's word for it is ENOTDIR.
    errno = error && error.value() != EEXIST ? error.value() : ENOTDIR;
    return false;
}

bool cFile::create(bool withFolders) const
{
    if (mLocal.empty() || mPath.isDirectoryPath())
        return false;
    if (withFolders)
        createDirectories();
    int fd = ::open(mLocal.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

std::vector<cFile> cFile::listFiles(bool walkSubfolders, bool listFolders, Filter const& filter) const
{
    std::vector<cFile> files;
    if (mLocal.empty())
        return files;
    std::string folder = isFolder(mLocal) ? mLocal : cPath(mLocal).getParent().text();
    std::error_code error;
    auto add = [&](fs::directory_entry const& entry)
    {
        bool folderEntry = entry.is_directory(error);
        if (folderEntry && !listFolders)
            return;
        cFile file(cUNCPath(cPath(entry.path().string() + (folderEntry ? "/" : ""))));
        if (!filter || filter(file))
            files.push_back(std::move(file));
    };
    if (walkSubfolders)
    {
        for (fs::recursive_directory_iterator it(folder, kSkipUnreadable, error), end; !error && it != end;
             it.increment(error))
            add(*it);
    }
    else
    {
        for (fs::directory_iterator it(folder, kSkipUnreadable, error), end; !error && it != end;
             it.increment(error))
            add(*it);
    }
    return files;
}

bool cFile::removeDirectory(cFile const& folder, bool toTrash)
{
    if (!folder.isDirectory())
        return false;
    return toTrash ? moveToTrash(withoutTrailingSlash(folder.mLocal)) : folder.remove();
}

bool cFile::removeIfEmptyDirectory(cFile const& folder)
{
    if (!folder.isDirectory())
        return false;
    std::string path = withoutTrailingSlash(folder.mLocal);
    ::unlink((path + "/.DS_Store").c_str());
    return ::rmdir(path.c_str()) == 0;
}

cFile cFile::createTemporaryFile(zopCore::cString const& extension)
{
    static std::atomic<unsigned> counter{0};
    std::string folder = privateTemporaryFolder();
    std::string suffix;
    if (!extension.isEmpty())
    {
        suffix = '.';
        suffix += extension.toStdString();
    }
    // The process id keeps the names of instances running side by side apart.
    std::string const stem = folder + program_invocation_short_name + "_" + std::to_string(::getpid()) + "_";
    for (int attempt = 0; attempt < 100000; ++attempt)
    {
        std::string path = stem + std::to_string(counter.fetch_add(1)) + suffix;
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
        {
            ::close(fd);
            cTemporaryFiles::add(folder, path);
            return cFile(cUNCPath(cPath(path)));
        }
        // Another instance ending may have removed the emptied folder: make it again.
        if (errno == ENOENT && attempt < 10)
            privateTemporaryFolder();
        else if (errno != EEXIST)
            break;
    }
    throw zopCore::cExceptionBase(notMade("a temporary file in", folder, errno));
}

cFile cFile::findResource(zopCore::cString const& name)
{
    for (int kind : {cSystemLocation::kResourceFolder, cSystemLocation::kUserApplicationSupport,
                     cSystemLocation::kSystemApplicationSupport})
    {
        cPath folder = cSystemLocation::getLocation(kind).getPath();
        auto path = folder.isEmpty() ? std::nullopt : joinConfined(folder, name);
        if (path && cFile(cUNCPath(*path)).exists())
            return cFile(cUNCPath(*path));
    }
    return cFile();
}

} // namespace zopIO
