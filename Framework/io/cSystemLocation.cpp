#include "io/cSystemLocation.h"

#include <cstdlib>
#include <filesystem>

namespace zopIO
{

namespace
{

std::string withSlash(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

std::string executableFolder()
{
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : withSlash(path.parent_path().string());
}

std::string resourcesFolder()
{
    char const* overridden = std::getenv("QRX_RESOURCES_DIR");
    if (overridden && *overridden)
        return withSlash(overridden);
    return executableFolder() + "resources/";
}

} // namespace

cUNCPath cSystemLocation::getLocation(int kind)
{
    switch (kind)
    {
    case kApplicationFolder:
        return cUNCPath(cPath(executableFolder()));
    case kResourceFolder:
        return cUNCPath(cPath(resourcesFolder()));
    default:
        return cUNCPath();
    }
}

cUNCPath const& cSystemLocation::getWorkingDirectory()
{
    static cUNCPath const folder = []
    {
        std::error_code error;
        std::string current = std::filesystem::current_path(error).string();
        if (error || current == "/")
            return getLocation(kApplicationFolder);
        return cUNCPath(cPath(withSlash(current)));
    }();
    return folder;
}

} // namespace zopIO
