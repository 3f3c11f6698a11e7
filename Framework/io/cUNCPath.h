#pragma once

#include "core/cString.h"
#include "io/cPath.h"
#include "io/cURI.h"

#include <string>

namespace zopIO
{

// A path with an optional host, written "//host/path". Text may use "/" or "\"
// as separators (documents written on other systems use "\"; on Linux this makes
// "\" unusable inside names given here) and may be a "file://" address, whose
// percent-encoding is removed. A host is kept as text only: Linux has no
// network shares behind such names, so a file with a host names nothing local.
// From a URI (or a "file://" text) the host "localhost" names this machine and
// is dropped.
//
// Two joins, both with the path join rule of `cPath` (folder base: appended;
// file base: last part replaced; absolute second path: replaces):
// (base, relative cPath) keeps the base's host; (base, other cUNCPath) takes the
// other path's host when it has one, else the base's.
class cUNCPath
{
public:
    cUNCPath() = default;
    cUNCPath(zopCore::cString const& text) { parse(cPath(text).text()); }
    cUNCPath(char const* text) { parse(text); }
    explicit cUNCPath(std::string const& text) { parse(text); }
    cUNCPath(cPath path) : mPath(std::move(path)) {}
    explicit cUNCPath(cURI const& uri);
    cUNCPath(cUNCPath const& base, cPath const& relative);
    cUNCPath(cUNCPath const& base, cUNCPath const& other);

    cPath getPath() const { return mPath; }
    cPath path() const { return getPath(); }
    std::string const& getHostText() const { return mHost; }
    cUNCPath getParent() const;
    bool isEmpty() const { return mPath.isEmpty(); }
    bool isAbsolute() const { return mPath.isAbsolute(); }
    bool isDirectoryPath() const { return mPath.isDirectory(); }
    bool isDirectory() const { return isDirectoryPath(); }

    // The path, or "//" + host + path when a host is set.
    zopCore::cString toString() const { return zopCore::cString(text()); }
    zopCore::cString toExternalPathString() const { return toString(); }
    std::string text() const;
    // "file://" + host + the percent-encoded path; "file:" + the path when it is
    // relative and has no host.
    cURI toURI() const;

    bool equals(cUNCPath const& other) const { return mHost == other.mHost && mPath == other.mPath; }
    bool operator==(cUNCPath const& other) const { return equals(other); }
    bool operator!=(cUNCPath const& other) const { return !equals(other); }

private:
    void parse(std::string text);

    std::string mHost;
    cPath mPath;
};

} // namespace zopIO
