/*
 * Turns a folder kind into a path, drawing on the platform layer, the environment and the
 * application object. Paths go through one helper that ends them in "/" and keeps an unknown
 * folder empty.
 */
#include "io/cSystemLocation.h"

#include "core/cApplication.h"
#include "platform/foundation/Folders.h"

#include <cstdlib>
#include <filesystem>

namespace zopIO
{

namespace
{

// An empty path would become "/", the root, so the helper folder tests for empty before calling
// this.
std::string withSlash(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

// The first absolute folder of $XDG_DATA_DIRS.
std::string systemDataFolder()
{
    char const* list = std::getenv("XDG_DATA_DIRS");
    std::string folders = list ? list : "";
    size_t start = 0;
    while (start < folders.size())
    {
        size_t end = folders.find(':', start);
        std::string folder =
            folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Empty and relative entries are skipped: ":data:/opt/share" gives "/opt/share/".
        if (!folder.empty() && folder.front() == '/')
            return withSlash(folder);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return "/usr/local/share/";
}

cUNCPath folder(std::string const& path)
{
    return path.empty() ? cUNCPath() : cUNCPath(cPath(withSlash(path)));
}

} // namespace

cUNCPath cSystemLocation::getLocation(int kind)
{
    auto application = zopCore::cApplication::getApplication();
    switch (kind)
    {
    case kApplicationFolder:
        return folder(platform::foundation::executableFolder());
    case kResourceFolder:
        return folder(platform::foundation::resourcesFolder());
    case kSystemApplicationSupport:
        if (!application)
            return cUNCPath();
        // With no usable $XDG_DATA_DIRS, company C and application A give "/usr/local/share/C/A/".
        return folder(systemDataFolder() + application->getCompanyName().toStdString() + "/" +
                      application->getApplicationName().toStdString());
    case kUserApplicationSupport:
        return application ? folder(application->getUserApplicationFolder().toStdString()) : cUNCPath();
    default:
        return cUNCPath();
    }
}

cUNCPath const& cSystemLocation::getWorkingDirectory()
{
    // Initialised on the first call, so a later change of the process's directory has no effect on
    // it.
    static cUNCPath const workingDirectory = []
    {
        std::error_code error;
        // The overload with an error code reports failure, such as a deleted directory, without
        // throwing.
        std::string current = std::filesystem::current_path(error).string();
        if (error || current == "/")
            return getLocation(kApplicationFolder);
        return folder(current);
    }();
    return workingDirectory;
}

} // namespace zopIO
