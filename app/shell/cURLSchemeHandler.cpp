#include "app/shell/cURLSchemeHandler.h"

#include "core/cString.h"
#include "io/ToolLauncher.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/SystemLog.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace Quoravex
{

namespace
{
std::string findProgram(std::string const& name)
{
    char const* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':'))
    {
        std::filesystem::path const candidate = std::filesystem::path(folder) / name;
        std::error_code error;
        if (!folder.empty() && std::filesystem::is_regular_file(candidate, error))
            return candidate.string();
    }
    return {};
}

std::string trimmed(std::string text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

std::filesystem::path applicationsFolder()
{
    char const* data = std::getenv("XDG_DATA_HOME");
    if (data && *data == '/')
        return std::filesystem::path(data) / "applications";
    char const* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : "") / ".local/share/applications";
}

// The folders the desktop reads application entries from besides the user's:
// $XDG_DATA_DIRS, by default /usr/local/share and /usr/share.
std::vector<std::filesystem::path> systemDataFolders()
{
    char const* list = std::getenv("XDG_DATA_DIRS");
    std::stringstream folders(list && *list ? list : "/usr/local/share:/usr/share");
    std::vector<std::filesystem::path> result;
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && folder.front() == '/')
            result.emplace_back(folder);
    return result;
}

// Whether the program was installed with its desktop entry
// (<prefix>/bin/quoravex, <prefix>/share/applications/<entry>) in a folder the
// desktop reads. A user entry of the same name would hide that one from the
// launcher, so none is written then.
bool installedEntryIsVisible(std::string const& program)
{
    std::filesystem::path const installed = std::filesystem::path(program).parent_path() / ".." / "share" /
                                            "applications" / cURLSchemeHandler::kDesktopEntry;
    std::error_code error;
    for (std::filesystem::path const& folder : systemDataFolders())
        if (std::filesystem::equivalent(folder / "applications" / cURLSchemeHandler::kDesktopEntry, installed,
                                        error))
            return true;
    return false;
}

// Writes the desktop entry that starts the program into the user's
// applications folder; false when it could not be written.
bool writeUserEntry(std::string const& program, std::string const& scheme, std::string const& description)
{
    std::filesystem::path const folder = applicationsFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::ofstream entry(folder / cURLSchemeHandler::kDesktopEntry, std::ios::trunc);
    entry << cURLSchemeHandler::desktopEntryText(program, scheme, description);
    return static_cast<bool>(entry);
}

// An argument as the Exec line writes it: bare unless it holds a character that
// the desktop entry format reserves, else in double quotes, each ", `, $ and
// backslash in them escaped by a backslash; a literal % is doubled either way.
// xdg-open outside a desktop environment takes the line's first word as the
// program without undoing quotes: it runs a bare path, and only a path that
// needs quotes depends on an opener that reads them (GIO, the desktops' own).
std::string execArgument(std::string const& argument)
{
    constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
    bool const bare = !argument.empty() && argument.find_first_of(kReserved) == std::string::npos;
    std::string text = bare ? "" : "\"";
    for (char c : argument)
    {
        if (!bare && (c == '"' || c == '`' || c == '$' || c == '\\'))
            text += '\\';
        text += c;
        if (c == '%')
            text += '%';
    }
    return bare ? text : text + '"';
}

// A value of the desktop entry file: backslash, newline, tab and carriage
// return in their escaped forms (readers undo these before the Exec quoting).
std::string escapedValue(std::string const& value)
{
    std::string text;
    for (char c : value)
    {
        char const* const escape = c == '\\'   ? "\\\\"
                                   : c == '\n' ? "\\n"
                                   : c == '\t' ? "\\t"
                                   : c == '\r' ? "\\r"
                                               : nullptr;
        if (escape)
            text += escape;
        else
            text += c;
    }
    return text;
}
} // namespace

std::string cURLSchemeHandler::getDefaultHandler(std::string const& scheme)
{
    auto const output = runXdgMime({"query", "default", "x-scheme-handler/" + scheme});
    return output ? trimmed(*output) : std::string();
}

std::string cURLSchemeHandler::getApplicationId(std::string const& desktopEntry)
{
    std::string const suffix = ".desktop";
    if (desktopEntry.size() > suffix.size() &&
        desktopEntry.compare(desktopEntry.size() - suffix.size(), suffix.size(), suffix) == 0)
        return desktopEntry.substr(0, desktopEntry.size() - suffix.size());
    return desktopEntry;
}

bool cURLSchemeHandler::setDefaultHandler(std::string const& scheme, std::string const& description)
{
    std::string const program = programPath();
    if (!installedEntryIsVisible(program) &&
        (!whyNoEntryCanStart(program).empty() || !writeUserEntry(program, scheme, description)))
        return false;
    return runXdgMime({"default", kDesktopEntry, "x-scheme-handler/" + scheme}).has_value();
}

std::string cURLSchemeHandler::whyLinksCannotBeOpenedHere()
{
    std::string const program = programPath();
    return installedEntryIsVisible(program) ? std::string() : whyNoEntryCanStart(program);
}

std::string cURLSchemeHandler::whyNoEntryCanStart(std::string const& executable)
{
    std::string const start = "No desktop entry can start Quoravex at \u201C" + executable +
                              "\u201D: the desktop opens links through such an entry, ";
    if (executable.find('%') != std::string::npos)
        return start + "and it finds no program whose path holds \u201C%\u201D.";
    // Text that is not UTF-8 does not come back unchanged from UTF-16.
    if (zopCore::cString(executable).toStdString() != executable)
        return start + "which holds UTF-8 text only, and this path is not UTF-8.";
    return {};
}

std::string cURLSchemeHandler::programPath()
{
    return platform::foundation::executablePath();
}

std::string cURLSchemeHandler::desktopEntryText(std::string const& executable, std::string const& scheme,
                                                std::string const& description)
{
    // Links arrive after "--", where the application takes them only as values.
    return "[Desktop Entry]\nType=Application\nName=Quoravex\nComment=" + description +
           "\nExec=" + escapedValue(execArgument(executable) + " -- %u") +
           "\nTerminal=false\nNoDisplay=true\nMimeType=x-scheme-handler/" + scheme + ";\n";
}

std::optional<std::string> cURLSchemeHandler::runXdgMime(std::vector<std::string> const& arguments)
{
    std::string const program = findProgram("xdg-mime");
    if (program.empty())
    {
        platform::foundation::writeSystemLog(
            "xdg-mime is not installed; the link handler is left unchanged.");
        return std::nullopt;
    }
    std::vector<zopCore::cString> texts;
    for (auto const& argument : arguments)
        texts.emplace_back(argument);
    auto const output = zopIO::launchTool(zopCore::cString(program), texts);
    if (!output)
        return std::nullopt;
    return output->toStdString();
}

} // namespace Quoravex
