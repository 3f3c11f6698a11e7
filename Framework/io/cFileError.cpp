#include "io/cFileError.h"

#include "core/SystemReason.h"

#include <utility>

namespace zopIO
{

namespace
{

zopCore::cString sentence(char const* start, std::string const& path, char const* after,
                          zopCore::cString const& reason)
{
    std::string text = start;
    text += '"';
    text += path;
    text += '"';
    text += after;
    text += ": ";
    zopCore::cString message(text);
    message += reason;
    message += ".";
    return message;
}

} // namespace

cFileError::cFileError(std::string path, int errorNumber)
    : mPath(std::move(path)), mErrorNumber(errorNumber), mReason(zopCore::systemReason(errorNumber))
{
}

cFileError::cFileError(std::string path, zopCore::cString reason)
    : mPath(std::move(path)), mReason(std::move(reason))
{
}

cFileReadException::cFileReadException(zopCore::cString message, cFileError error)
    : cExceptionBase(std::move(message)), cFileError(std::move(error))
{
}

cFileReadException cFileReadException::opening(cFileError error)
{
    zopCore::cString message =
        sentence("Cannot open the file ", error.path(), " for reading", error.reason());
    return {std::move(message), std::move(error)};
}

cFileReadException cFileReadException::reading(cFileError error)
{
    zopCore::cString message = sentence("Cannot read the file ", error.path(), "", error.reason());
    return {std::move(message), std::move(error)};
}

cFileWriteException::cFileWriteException(zopCore::cString message, cFileError error)
    : cOutputStreamException(std::move(message)), cFileError(std::move(error))
{
}

cFileWriteException cFileWriteException::opening(cFileError error)
{
    zopCore::cString message =
        sentence("Cannot open the file ", error.path(), " for writing", error.reason());
    return {std::move(message), std::move(error)};
}

cFileWriteException cFileWriteException::writing(cFileError error)
{
    zopCore::cString message = sentence("Cannot write the file ", error.path(), "", error.reason());
    return {std::move(message), std::move(error)};
}

} // namespace zopIO
