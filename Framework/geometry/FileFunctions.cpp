/*
 * Opens file streams from path strings and reads a file whole into a string, with readFileToString
 * built on openInputFile.
 */
#include "geometry/FileFunctions.h"

#include "io/cFile.h"
#include "io/cUNCPath.h"

#include <vector>

namespace kwrUtilities
{

std::unique_ptr<zopIO::cFileInputStream> openInputFile(zopCore::cString const& path)
{
    return std::make_unique<zopIO::cFileInputStream>(zopIO::cFile(zopIO::cUNCPath(path)), 0);
}

std::unique_ptr<zopIO::cFileOutputStream> openOutputFile(zopCore::cString const& path, bool append)
{
    // Appending selects mode 0, truncating mode 1.
    return openOutputFileWithMode(path, append ? 0 : 1);
}

std::unique_ptr<zopIO::cFileOutputStream> openOutputFileWithMode(zopCore::cString const& path, int32_t mode)
{
    return std::make_unique<zopIO::cFileOutputStream>(zopIO::cFile(zopIO::cUNCPath(path)), mode, 0);
}

zopCore::cString readFileToString(zopCore::cString const& path)
{
    std::unique_ptr<zopIO::cFileInputStream> stream = openInputFile(path);
    int64_t size = stream->available();
    std::vector<char> bytes(static_cast<size_t>(size > 0 ? size : 0), 0);
    int read = 0;
    // One read may deliver less than asked for, so the loop continues until the size is reached or
    // a read brings nothing. The string takes the count actually read, so a shortfall leaves no
    // trailing zeros.
    while (read < static_cast<int>(bytes.size()))
    {
        int n = stream->read(bytes.data() + read, static_cast<int>(bytes.size()) - read);
        if (n <= 0)
            break;
        read += n;
    }
    return zopCore::cString(bytes.data(), read);
}

} // namespace kwrUtilities
