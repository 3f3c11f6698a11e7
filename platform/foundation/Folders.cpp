/*
 * Works out the folders of the program and its user from environment variables, the /proc file
 * system and the password database. The public folder functions return text ending in a slash, so
 * that a name can be appended directly, and none of them creates a folder.
 */
#include "platform/foundation/Folders.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace platform::foundation
{

namespace
{
std::string withSlash(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

std::string environment(char const* name)
{
    char const* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string homeFolder()
{
    std::string home = environment("HOME");
    if (!home.empty())
        return home;
    if (passwd const* entry = getpwuid(getuid()))
        return entry->pw_dir;
    return "/";
}
} // namespace

std::string executablePath()
{
    // With an error_code a failed read does not throw: the result is empty, and executableFolder
    // then turns it into "/".
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::string executableFolder()
{
    return withSlash(std::filesystem::path(executablePath()).parent_path().string());
}

std::string resourcesFolder()
{
    std::string overridden = environment("QRX_RESOURCES_DIR");
    if (!overridden.empty())
        return withSlash(overridden);
    std::string installed = executableFolder() + "../share/quoravex/";
    std::error_code error;
    if (std::filesystem::is_directory(installed, error))
        return installed;
    return executableFolder() + "resources/";
}

std::string userApplicationFolder(std::string const& company, std::string const& application)
{
    std::string base = environment("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME, such as "data", is ignored as if unset, as the XDG base directory
    // rules require.
    if (base.empty() || base.front() != '/')
        base = homeFolder() + "/.local/share";
    return withSlash(base) + company + "/" + application + "/";
}

} // namespace platform::foundation
