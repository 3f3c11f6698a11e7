#pragma once

#include "core/cString.h"
#include "io/cFilename.h"

#include <optional>
#include <string>
#include <vector>

namespace zopIO
{

// A path with "/" separators. A path is absolute when its text starts with "/",
// and names a folder when its text ends with "/". The text is kept as given;
// `normalized` removes "." and ".." components lexically.
//
// Folder form: `getParent` keeps the trailing "/" ("/a/b" -> "/a/", "a" -> ""),
// so that a parent is a folder path and joins append to it, and so that
// `isAncestorOf` matches folder paths written with their trailing "/".
//
// Joining (base, second): an absolute second path replaces the base; a folder
// base gets the second path appended; a file base has its last part replaced.
// Joins never confine: names that come from outside the program (documents,
// manifests, archives, resource names) go through `joinConfined`.
//
// A text with a NUL character throws zopCore::cExceptionBase: the system would
// take only the text before it, so that a name from outside could open another
// file than the one it seems to name.
class cPath
{
public:
    cPath() = default;
    cPath(zopCore::cString const& text) : mText(withoutNUL(text)) {}
    cPath(char const* text) : mText(text) {}
    explicit cPath(std::string text) : mText(withoutNUL(std::move(text))) {}
    cPath(cPath const& base, cPath const& second);

    bool isAbsolute() const { return !mText.empty() && mText.front() == '/'; }
    bool isDirectory() const { return !mText.empty() && mText.back() == '/'; }
    bool isEmpty() const { return mText.empty(); }
    bool isRoot() const { return mText == "/"; }

    cPath getParent() const;
    cPath parentPath() const { return getParent(); }
    zopCore::cString getLastComponent() const;
    cFilename getFilename() const { return cFilename(lastComponent()); }
    cFilename filename() const { return getFilename(); }
    // From the root down; the root of an absolute path counts as the component "/".
    std::vector<zopCore::cString> getComponents() const;
    // The first component after a leading "/"; empty for an empty path.
    zopCore::cString getFirstComponent() const;
    // The text after the n-th "/", so an absolute path loses the empty text before
    // its leading "/" as its first component; the empty path when there is none.
    cPath removeLeadingComponents(int n) const;
    // True when this path equals one of the other path's parents.
    bool isAncestorOf(cPath const& other) const;
    // "." components dropped and ".." resolved against the component before it;
    // ".." above the root of an absolute path stays at the root, ".." at the start
    // of a relative path is kept. Repeated "/" collapse; a trailing "/" stays.
    cPath normalized() const;

    zopCore::cString toString() const { return zopCore::cString(mText); }
    std::string const& text() const { return mText; }

    bool operator==(cPath const& other) const { return mText == other.mText; }
    bool operator!=(cPath const& other) const { return mText != other.mText; }

private:
    static std::string withoutNUL(std::string text);
    // The text as UTF-8 (whose conversion would stop at a NUL).
    static std::string withoutNUL(zopCore::cString const& text);

    std::string lastComponent() const;

    std::string mText;
};

// The process-wide root path "/".
cPath const& rootPath();

// Joins a name that comes from outside the program below a folder. The name is
// normalised first; an absolute name, an escaping one ("..", "a/../../x") or one
// holding a NUL is refused. Percent-encoded names must be decoded before they
// come here, so that "%2e%2e%2f" is seen as "../".
std::optional<cPath> joinConfined(cPath const& folder, std::string const& name);
std::optional<cPath> joinConfined(cPath const& folder, zopCore::cString const& name);
std::optional<cPath> joinConfined(cPath const& folder, char const* name);

// True when path, once symbolic links are resolved, lies inside folder (resolved
// too). A path or folder that does not exist passes: opening it fails on its own,
// and names from outside have been through joinConfined before.
bool liesInsideAfterLinks(cPath const& folder, cPath const& path);

} // namespace zopIO
