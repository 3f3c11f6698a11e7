#include "io/Trash.h"

#include "io/cURI.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace zopIO
{

namespace
{

std::string trashFolder()
{
    char const* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome == '/')
        return std::string(dataHome) + "/Trash/";
    char const* home = std::getenv("HOME");
    if (!home || !*home)
    {
        passwd const* entry = getpwuid(getuid());
        home = entry ? entry->pw_dir : "/";
    }
    return std::string(home) + "/.local/share/Trash/";
}

std::string deletionDate()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// Reserves a name in "info" by creating its ".trashinfo" file exclusively.
int reserveInfoFile(std::string const& infoFolder, std::string const& name, std::string& chosen)
{
    for (int n = 0; n < 10000; ++n)
    {
        chosen = n == 0 ? name : name + "_" + std::to_string(n);
        int fd = ::open((infoFolder + chosen + ".trashinfo").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                        0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

bool moveToTrash(std::string const& path)
{
    std::string trash = trashFolder();
    std::error_code error;
    std::filesystem::create_directories(trash + "files", error);
    std::filesystem::create_directories(trash + "info", error);
    std::string name = std::filesystem::path(path).filename().string();
    std::string chosen;
    int fd = reserveInfoFile(trash + "info/", name, chosen);
    if (fd < 0)
        return false;
    std::string info =
        "[Trash Info]\nPath=" + percentEncode(path, "/") + "\nDeletionDate=" + deletionDate() + "\n";
    bool written = ::write(fd, info.data(), info.size()) == static_cast<ssize_t>(info.size());
    ::close(fd);
    std::string infoFile = trash + "info/" + chosen + ".trashinfo";
    if (!written || ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, (trash + "files/" + chosen).c_str(),
                                RENAME_NOREPLACE) != 0)
    {
        ::unlink(infoFile.c_str());
        return false;
    }
    return true;
}

} // namespace zopIO
