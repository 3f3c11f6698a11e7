/*
 * Splits a file name at its last dot on each request, keeping only the whole name: "a.tar.gz"
 * gives "a.tar" and "gz".
 */
#include "io/cFilename.h"

namespace zopIO
{

cFilename::cFilename(zopCore::cString const& name) : mName(name.toStdString()) {}

zopCore::cString cFilename::getBaseName() const
{
    auto dot = mName.rfind('.');
    return zopCore::cString(dot == std::string::npos ? mName : mName.substr(0, dot));
}

zopCore::cString cFilename::getExtension() const
{
    auto dot = mName.rfind('.');
    return zopCore::cString(dot == std::string::npos ? std::string() : mName.substr(dot + 1));
}

zopCore::cString cFilename::toString() const
{
    auto extension = getExtension();
    // A name ending in a dot also has an empty extension, so "a." comes back as "a".
    if (extension.isEmpty())
        return getBaseName();
    return getBaseName() + "." + extension;
}

} // namespace zopIO
