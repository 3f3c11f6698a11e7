/*
 * Checks the command line against one table of options and prints the help text, the version or a
 * note on each unknown name. answerCommandLine drives this: help and version yield exit code 0,
 * and everything else yields no code, so that the start goes on. isKnownOption and usageText read
 * the same table, so an entry added there is both accepted and listed. Scans end at -url or --,
 * because links and files follow. Option values are not checked against the table; only the
 * background colour has a parser here.
 */
#include "app/shell/CommandLineOptions.h"

#include "app/base/cProductIdentity.h"
#include "core/cExceptionBase.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string_view>

namespace Quoravex
{

namespace
{
// Whether the colour's six digits (after the "#") are hexadecimal; what follows
// them in a nine-unit value is not read.
bool hasHexColorDigits(zopCore::cString const& text)
{
    // Reads units 1 to 6 without looking at the length, so the caller must have made sure that
    // there are at least seven.
    for (int i = 1; i <= 6; ++i)
    {
        char16_t const unit = text[i];
        // The range check must come before the cast. U+0141 would be cut to 0x41, the letter A,
        // and pass as a hexadecimal digit.
        if (unit > 127 || !std::isxdigit(static_cast<unsigned char>(unit)))
            return false;
    }
    return true;
}

// Scales a colour part from 0..255 to 0..1: FF gives 1.0 and 80 gives 128 / 255, about 0.502.
// std::stoi throws its own exception type on text without digits, so hasHexColorDigits has to run
// first.
float component(zopCore::cString const& text, int first)
{
    return static_cast<float>(std::stoi(text.substring(first, first + 1).toStdString(), nullptr, 16)) /
           255.0f;
}
// Every option a part of the application reads: its name (without the first
// "-"), the kind of value it takes (empty: none) and what it does.
struct sOption
{
    // Without the first dash only: an option typed with two dashes keeps the second one here, as
    // "-display-monitor-names" does.
    std::string_view mName;
    std::string_view mValue;
    std::string_view mDescription;
};

// usageText prints the entries in this order. Lookups go through the whole table, so the order
// does not matter to them.
constexpr sOption kOptions[] = {
    {"always-show-classrooms", "", "show the classroom button even without classroom servers"},
    {"background-color", "#RRGGBB", "the background colour of the 3D view"},
    {"clear-all-html-user-data", "", "remove the lesson pane's cookies, logins and website data first"},
    {"clear-http-auth", "", "clear the lesson pane's web cache first"},
    {"debug", "", "switch the debugging aids on"},
    {"debug-output", "performance|camera", "draw frame times or camera values over the 3D view"},
    {"develop", "", "show the development menu and tools"},
    {"disable-thumbnails", "", "make bookmarks without pictures"},
    {"-display-monitor-names", "", "show the names of the display monitors"},
    {"empty-initial-state", "", "open the datasets with every structure hidden"},
    {"enableAutoHighlight", "", "highlight the structure under the pointer"},
    {"enableBackfaceCulling", "0|1", "leave out the back faces of models (1) or draw them (0)"},
    {"ignore-proxy", "", "connect without the system's proxy"},
    {"lesson-index", "ADDRESS", "the address of the online lesson index"},
    {"locale", "LOCALE", "the language of the texts, for example es"},
    {"max-triangle-warning", "COUNT", "warn in the performance output above this many triangles"},
    {"morphidex-url", "ADDRESS", "load the anatomy term database from this address"},
    {"output-defaults", "", "write the user defaults to the system log"},
    {"override-dataset-manifests", "", "accept datasets whose manifests do not verify"},
    {"updateURL", "ADDRESS", "the address of the software update feed"},
    {"url", "LINK", "open the link in the lesson pane (every argument after it is the link)"},
    {"verbose", "", "log every error, the silent ones too"},
    {"verbose-dataset-load", "", "log the loading of the datasets"},
    {"verbose-html-navigation", "", "log the lesson pane's navigation"},
    {"verbose-network", "", "log network transfers"},
    {"verify-dataset-hashes", "", "check the datasets' files against their hashes"},
    {"wait-for-debugger", "", "wait at start-up until a debugger is attached"},
    {"winH", "PIXELS", "the main window's height"},
    {"winW", "PIXELS", "the main window's width"},
    {"winX", "PIXELS", "the main window's left edge"},
    {"winXNeg", "PIXELS", "the main window's left edge, left of the first screen"},
    {"winY", "PIXELS", "the main window's top edge"},
    {"winYNeg", "PIXELS", "the main window's top edge, above the first screen"},
    {"xr-lite-support", "", "show the headset budget readout"},
};

// Where the files and links to open begin: no option follows.
constexpr char kFilesFollow[] = "--";

// These spellings are not in kOptions; answerCommandLine has to handle them before it asks for
// unknown options, or they would be reported as such.
bool isHelpRequest(zopCore::cString const& argument)
{
    return argument == zopCore::cString("--help") || argument == zopCore::cString("-help") ||
           argument == zopCore::cString("-h");
}
} // namespace

// Expects the name without its first dash and compares it exactly, so "updateURL" is known and
// "updateurl" is not.
bool isKnownOption(zopCore::cString const& name)
{
    std::string const text = name.toStdString();
    return !text.empty() && std::ranges::find(kOptions, text, &sOption::mName) != std::end(kOptions);
}

// Returns the names without their first dash, in order of first appearance and each of them once.
std::vector<zopCore::cString> unknownOptions(zopCore::cArray<zopCore::cString> const& arguments)
{
    std::vector<zopCore::cString> unknown;
    // Starts at 1 because argument 0 is the program itself; an empty list skips the loop.
    for (uint64_t index = 1; index < arguments.count(); ++index)
    {
        zopCore::cString const& argument = arguments[index];
        // Unlike the names in the table, -url is matched in any case, so "-URL" ends the scan as
        // well.
        if (argument.equalsIgnoreCase(zopCore::cString("-url")) || argument == zopCore::cString(kFilesFollow))
            break;
        // Takes option values and stray words alike. In "-winX 40" the 40 is passed over because
        // it has no dash, not because it belongs to -winX.
        if (!argument.startsWith(zopCore::cString("-")))
            continue;
        zopCore::cString const name = argument.substring(1);
        if (!isKnownOption(name) && std::find(unknown.begin(), unknown.end(), name) == unknown.end())
            unknown.push_back(name);
    }
    return unknown;
}

std::string usageText(std::string const& program)
{
    std::ostringstream text;
    text << "Usage: " << program << " [OPTION]... [-- FILE|LINK...]\n"
         << "Shows the human body in 3D for the study of anatomy. Bookmark archives (.qbm) and\n"
         << "links given after \"--\" are opened once the window shows.\n\n"
         << "Options:\n";
    // Descriptions start at this column. "  -debug-output performance|camera" has 34 characters
    // and gets 4 spaces; an entry of 38 or more would get a single space.
    constexpr size_t kColumn = 38;
    for (sOption const& option : kOptions)
    {
        std::string left = "  -";
        left += option.mName;
        if (!option.mValue.empty())
        {
            left += ' ';
            left += option.mValue;
        }
        text << left << std::string(left.size() < kColumn ? kColumn - left.size() : 1, ' ')
             << option.mDescription << "\n";
    }
    // These two are not in the table and are written by hand; 8 and 11 are the lengths of "
    // --help" and "  --version", so changing the texts means changing the numbers.
    text << "  --help" << std::string(kColumn - 8, ' ') << "show this text and end\n"
         << "  --version" << std::string(kColumn - 11, ' ') << "show the name and version and end\n";
    return text.str();
}

// Returns the exit code to end with, or no value when the program should start. The version
// function is called only when the version is asked for.
std::optional<int> answerCommandLine(zopCore::cArray<zopCore::cString> const& arguments,
                                     std::function<std::string()> const& version, std::ostream& out,
                                     std::ostream& err)
{
    // Only the file name of the program's path is shown; an empty argument list falls back on a
    // fixed name.
    std::string const program = arguments.isEmpty()
                                    ? "quoravex"
                                    : std::filesystem::path(arguments[0].toStdString()).filename().string();
    // All arguments are searched for help or version before anything is said about unknown
    // options, so "-foo --help" prints the help alone. If both are given, the first one wins.
    for (uint64_t index = 1; index < arguments.count(); ++index)
    {
        zopCore::cString const& argument = arguments[index];
        // After this point "--help" is taken as a file or link and not as a request.
        if (argument.equalsIgnoreCase(zopCore::cString("-url")) || argument == zopCore::cString(kFilesFollow))
            break;
        if (isHelpRequest(argument))
        {
            out << usageText(program);
            return 0;
        }
        if (argument == zopCore::cString("--version") || argument == zopCore::cString("-version"))
        {
            out << getProductIdentity().mProductName.toStdString() << " " << version() << "\n";
            return 0;
        }
    }
    // Options that no part reads stay without effect: the program starts all the same.
    for (zopCore::cString const& name : unknownOptions(arguments))
        err << program << ": unknown option -" << name.toStdString() << " ignored (" << program
            << " --help lists the options)\n";
    return std::nullopt;
}

// Throws cExceptionBase for text that is not a "#" followed by six or eight units with six
// hexadecimal digits in front. "#FF8000" gives 1.0, about 0.502 and 0.0.
zopMath::Color3<float> backgroundColorFromText(zopCore::cString const& text)
{
    bool const wellFormed =
        text.startsWith(zopCore::cString("#")) && (text.length() == 7 || text.length() == 9);
    // The length is tested first, and the || keeps hasHexColorDigits from reading past the end of
    // a short text.
    if (!wellFormed || !hasHexColorDigits(text))
        throw zopCore::cExceptionBase(zopCore::cString("Invalid color string: ") + text);
    return {component(text, 1), component(text, 3), component(text, 5)};
}

} // namespace Quoravex
