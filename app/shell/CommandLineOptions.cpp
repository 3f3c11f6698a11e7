#include "app/shell/CommandLineOptions.h"

#include "core/cExceptionBase.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>

namespace Quoravex
{

namespace
{
bool isHexDigits(zopCore::cString const& text)
{
    for (int i = 1; i < text.length(); ++i)
    {
        char16_t const unit = text[i];
        if (unit > 127 || !std::isxdigit(static_cast<unsigned char>(unit)))
            return false;
    }
    return true;
}

float component(zopCore::cString const& text, int first)
{
    return static_cast<float>(std::stoi(text.substring(first, first + 1).toStdString(), nullptr, 16)) /
           255.0f;
}
// Every option a part of the application reads, by name.
constexpr std::string_view kKnownOptions[] = {"always-show-classrooms",
                                              "background-color",
                                              "clear-all-html-user-data",
                                              "clear-http-auth",
                                              "debug",
                                              "debug-output",
                                              "develop",
                                              "disable-thumbnails",
                                              "-display-monitor-names",
                                              "empty-initial-state",
                                              "enableAutoHighlight",
                                              "enableBackfaceCulling",
                                              "ignore-proxy",
                                              "lesson-index",
                                              "locale",
                                              "max-triangle-warning",
                                              "morphidex-url",
                                              "output-defaults",
                                              "override-dataset-manifests",
                                              "updateURL",
                                              "verbose",
                                              "verbose-dataset-load",
                                              "verbose-html-navigation",
                                              "verbose-network",
                                              "verify-dataset-hashes",
                                              "wait-for-debugger",
                                              "winH",
                                              "winW",
                                              "winX",
                                              "winXNeg",
                                              "winY",
                                              "winYNeg",
                                              "xr-lite-support"};
} // namespace

bool isKnownOption(zopCore::cString const& name)
{
    std::string const text = name.toStdString();
    return !text.empty() && std::ranges::find(kKnownOptions, text) != std::end(kKnownOptions);
}

std::vector<zopCore::cString> unknownOptions(zopCore::cArray<zopCore::cString> const& arguments)
{
    std::vector<zopCore::cString> unknown;
    for (uint64_t index = 1; index < arguments.count(); ++index)
    {
        zopCore::cString const& argument = arguments[index];
        if (argument.equalsIgnoreCase(zopCore::cString("-url")))
            break;
        if (!argument.startsWith(zopCore::cString("-")))
            continue;
        zopCore::cString const name = argument.substring(1);
        if (!isKnownOption(name) && std::find(unknown.begin(), unknown.end(), name) == unknown.end())
            unknown.push_back(name);
    }
    return unknown;
}

zopMath::Color3<float> backgroundColorFromText(zopCore::cString const& text)
{
    bool const wellFormed =
        text.startsWith(zopCore::cString("#")) && (text.length() == 7 || text.length() == 9);
    if (!wellFormed || !isHexDigits(text))
        throw zopCore::cExceptionBase(zopCore::cString("Invalid color string: ") + text);
    return {component(text, 1), component(text, 3), component(text, 5)};
}

} // namespace Quoravex
