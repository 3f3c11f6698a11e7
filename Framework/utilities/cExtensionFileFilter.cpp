/*
 * Splits a comma-separated list into trimmed extensions once, when it is set, so that accept only
 * has to compare a file's extension with them.
 */
#include "utilities/cExtensionFileFilter.h"

namespace zopUtilities
{

cExtensionFileFilter::cExtensionFileFilter(zopCore::cString const& extensions,
                                           zopCore::cString const& description)
    : mDescription(description)
{
    setExtensions(extensions);
}

void cExtensionFileFilter::setExtensions(zopCore::cString const& extensions)
{
    mExtensions.clear();
    int start = 0;
    // For "jpg,png" start goes 0, 4, 8, and 8 is past the length of 7, so the loop ends; the last
    // piece has no comma and runs to the length.
    while (start <= extensions.length())
    {
        int comma = extensions.indexOf(u',', start);
        int end = comma < 0 ? extensions.length() : comma;
        zopCore::cString extension = extensions.substring(start, end - 1).trim();
        if (!extension.isEmpty())
            mExtensions.push_back(extension);
        start = end + 1;
    }
}

bool cExtensionFileFilter::accept(zopIO::cFile const& file) const
{
    if (file.isDirectory())
        return true;
    zopCore::cString extension = file.getPath().getPath().getFilename().getExtension();
    for (auto const& accepted : mExtensions)
        if (extension.equalsIgnoreCase(accepted))
            return true;
    return false;
}

} // namespace zopUtilities
