/*
 * Handles paths purely as text, splitting, joining and normalising the stored string; only
 * liesInsideAfterLinks asks the file system. The trailing "/" decides how a join treats its base,
 * so the methods take care to keep or restore it. An outside name goes through joinConfined, which
 * normalises it, refuses it if it climbs out and only then uses the joining constructor.
 */
#include "io/cPath.h"

#include <algorithm>
#include <filesystem>

#include "core/cExceptionBase.h"

namespace zopIO
{

namespace
{

// Empty parts are dropped, so "/a//b/" gives "a" and "b". The leading "/" is lost too, which is
// why callers that care ask isAbsolute separately.
std::vector<std::string> splitComponents(std::string const& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // After the last part start is size() + 1, which ends the loop.
    while (start <= text.size())
    {
        auto slash = text.find('/', start);
        if (slash == std::string::npos)
            slash = text.size();
        if (slash > start)
            parts.push_back(text.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// The text without the trailing "/" of a folder path (the root stays "/").
std::string withoutTrailingSlash(std::string const& text)
{
    if (text.size() > 1 && text.back() == '/')
        return text.substr(0, text.size() - 1);
    return text;
}

} // namespace

std::string cPath::withoutNUL(std::string text)
{
    if (std::ranges::find(text, '\0') != text.end())
        throw zopCore::cExceptionBase("A path may not hold a NUL character");
    return text;
}

std::string cPath::withoutNUL(zopCore::cString const& text)
{
    if (text.indexOf(u'\0') >= 0)
        throw zopCore::cExceptionBase("A path may not hold a NUL character");
    return text.toStdString();
}

// A file base loses its last part: "a/b.txt" with "c" gives "a/c", and "b.txt" with "c" gives just
// "c", as its parent is empty.
cPath::cPath(cPath const& base, cPath const& second)
{
    if (second.isAbsolute() || base.isEmpty())
        mText = second.mText;
    else if (base.isDirectory())
        mText = base.mText + second.mText;
    else
        mText = base.getParent().mText + second.mText;
}

// The root and a single relative component both have an empty parent, which is what ends the walk
// in isAncestorOf. "/a/b/" gives "/a/".
cPath cPath::getParent() const
{
    auto trimmed = withoutTrailingSlash(mText);
    if (trimmed == "/")
        return cPath();
    auto slash = trimmed.rfind('/');
    if (slash == std::string::npos)
        return cPath();
    return cPath(trimmed.substr(0, slash + 1));
}

std::string cPath::lastComponent() const
{
    auto trimmed = withoutTrailingSlash(mText);
    if (trimmed == "/")
        return std::string();
    auto slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

zopCore::cString cPath::getLastComponent() const
{
    return zopCore::cString(lastComponent());
}

std::vector<zopCore::cString> cPath::getComponents() const
{
    std::vector<zopCore::cString> components;
    if (isAbsolute())
        components.emplace_back("/");
    for (auto const& part : splitComponents(mText))
        components.emplace_back(part);
    return components;
}

zopCore::cString cPath::getFirstComponent() const
{
    auto parts = splitComponents(mText);
    return parts.empty() ? zopCore::cString() : zopCore::cString(parts.front());
}

// "/a/b" gives "a/b" for n = 1, "b" for n = 2 and the empty path for n = 3. Zero or a negative n
// returns the path unchanged.
cPath cPath::removeLeadingComponents(int n) const
{
    size_t start = 0;
    for (int i = 0; i < n; ++i)
    {
        auto slash = mText.find('/', start);
        if (slash == std::string::npos)
            return cPath();
        start = slash + 1;
    }
    return cPath(mText.substr(start));
}

// The walk starts at the other path's parent, so a path is not its own ancestor. The comparison is
// textual: for "/a/b/c" it tries "/a/b/", "/a/" and "/".
bool cPath::isAncestorOf(cPath const& other) const
{
    for (auto parent = other.getParent(); !parent.isEmpty(); parent = parent.getParent())
    {
        if (parent == *this)
            return true;
    }
    return false;
}

cPath cPath::normalized() const
{
    std::vector<std::string> kept;
    for (auto const& part : splitComponents(mText))
    {
        if (part == ".")
            continue;
        // A ".." removes a kept component but not another "..": "a/../../b" becomes "../b", while
        // "/a/../../b" becomes "/b".
        if (part == ".." && !kept.empty() && kept.back() != "..")
            kept.pop_back();
        else if (part != ".." || !isAbsolute())
            kept.push_back(part);
    }
    std::string text = isAbsolute() ? "/" : "";
    for (size_t i = 0; i < kept.size(); ++i)
        text += (i ? "/" : "") + kept[i];
    // A text ending in a "." or ".." component names a folder even without a slash, so "a/b/.."
    // becomes "a/". With nothing kept no slash is added, or the relative "a/.." would turn into
    // the root.
    bool folder =
        isDirectory() || mText.ends_with("/.") || mText.ends_with("/..") || mText == "." || mText == "..";
    if (folder && !kept.empty())
        text += "/";
    return cPath(text);
}

cPath const& rootPath()
{
    static cPath const root("/");
    return root;
}

std::optional<cPath> joinConfined(cPath const& folder, std::string const& name)
{
    // Tested before the cPath is built, whose constructor would throw where this function promises
    // an empty result.
    if (name.find('\0') != std::string::npos)
        return std::nullopt;
    cPath relative(name);
    if (relative.isAbsolute())
        return std::nullopt;
    // In a normalised relative path ".." can only stand at the front, so looking at the start is
    // enough: "a/../../x" becomes "../x" and is refused, while "..x" is an ordinary name.
    auto clean = relative.normalized();
    if (clean.text() == ".." || clean.text().starts_with("../"))
        return std::nullopt;
    if (clean.isEmpty())
        return folder;
    // Without the added slash the join would take the folder for a file and replace its last part.
    // An empty folder stays empty, since a slash would make it the root.
    cPath base = folder.isDirectory() || folder.isEmpty() ? folder : cPath(folder.text() + "/");
    return cPath(base, clean);
}

std::optional<cPath> joinConfined(cPath const& folder, zopCore::cString const& name)
{
    return joinConfined(folder, name.toStdString());
}

// The name must not be null, as a std::string is built from it.
std::optional<cPath> joinConfined(cPath const& folder, char const* name)
{
    return joinConfined(folder, std::string(name));
}

bool liesInsideAfterLinks(cPath const& folder, cPath const& path)
{
    std::error_code error;
    std::filesystem::path const root = std::filesystem::canonical(folder.text(), error);
    if (error)
        return true;
    std::filesystem::path const file = std::filesystem::canonical(path.text(), error);
    // Compares whole components, so "/data" does not contain "/database/x". The folder itself
    // counts as inside.
    return error || std::mismatch(root.begin(), root.end(), file.begin(), file.end()).first == root.end();
}

} // namespace zopIO
