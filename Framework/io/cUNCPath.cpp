#include "io/cUNCPath.h"

#include "core/cExceptionBase.h"

#include <algorithm>

namespace zopIO
{

cUNCPath::cUNCPath(cURI const& uri) : mHost(uri.getHost().toStdString()), mPath(uri.getDecodedPath())
{
    if (mHost.find('\0') != std::string::npos)
        throw zopCore::cExceptionBase("A path may not hold a NUL character");
    if (mHost == "localhost")
        mHost.clear();
}

cUNCPath::cUNCPath(cUNCPath const& base, cPath const& relative)
    : mHost(base.mHost), mPath(base.mPath, relative)
{
}

cUNCPath::cUNCPath(cUNCPath const& base, cUNCPath const& other)
    : mHost(other.mHost.empty() ? base.mHost : other.mHost), mPath(base.mPath, other.mPath)
{
}

void cUNCPath::parse(std::string text)
{
    if (text.starts_with("file://"))
    {
        *this = cUNCPath(cURI(std::string_view(text), true));
        return;
    }
    if (text.find('\0') != std::string::npos)
        throw zopCore::cExceptionBase("A path may not hold a NUL character");
    // Done before the host test, so that "\\srv\a" is recognised as "//srv/a".
    std::replace(text.begin(), text.end(), '\\', '/');
    if (text.starts_with("//"))
    {
        // "//srv/a/b" gives the host "srv" and the path "/a/b"; with no further slash the path is
        // empty.
        auto slash = text.find('/', 2);
        mHost = text.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
        text = slash == std::string::npos ? std::string() : text.substr(slash);
    }
    mPath = cPath(text);
}

cUNCPath cUNCPath::getParent() const
{
    cUNCPath parent(mPath.getParent());
    parent.mHost = mHost;
    return parent;
}

std::string cUNCPath::text() const
{
    return mHost.empty() ? mPath.text() : "//" + mHost + mPath.text();
}

cURI cUNCPath::toURI() const
{
    std::string path = percentEncode(mPath.text(), "!$&'()*+,;=:@/");
    if (!mPath.isAbsolute() && mHost.empty())
        return cURI(std::string_view("file:" + path));
    return cURI(std::string_view("file://" + mHost + path));
}

} // namespace zopIO
