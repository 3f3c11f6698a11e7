#pragma once

#include "core/cExceptionBase.h"
#include "io/cOutputStream.h"

#include <string>

namespace zopIO
{

// Why a file could not be used: its path and the system's reason. Carried by
// the exceptions of the file streams, so that a caller can tell a file the
// system refused from one whose content is wrong, and word its own message
// around the reason. Catch it as `cFileError const&`.
class cFileError
{
public:
    // The reason is the system's words for the error number.
    cFileError(std::string path, int errorNumber);
    // A reason that is no error number of the system (errorNumber() is 0).
    cFileError(std::string path, zopCore::cString reason);

    std::string const& path() const { return mPath; }
    int errorNumber() const { return mErrorNumber; }
    // "Permission denied", "No space left on device", "Not a regular file".
    zopCore::cString const& reason() const { return mReason; }

private:
    std::string mPath;
    int mErrorNumber = 0;
    zopCore::cString mReason;
};

// A file that could not be opened or read: "Cannot open the file "PATH" for
// reading: REASON." or "Cannot read the file "PATH": REASON."
class cFileReadException : public zopCore::cExceptionBase, public cFileError
{
public:
    static cFileReadException opening(cFileError error);
    static cFileReadException reading(cFileError error);

private:
    cFileReadException(zopCore::cString message, cFileError error);
};

// A file that could not be opened, written or saved: "Cannot open the file
// "PATH" for writing: REASON." or "Cannot write the file "PATH": REASON."
class cFileWriteException : public cOutputStreamException, public cFileError
{
public:
    static cFileWriteException opening(cFileError error);
    static cFileWriteException writing(cFileError error);

private:
    cFileWriteException(zopCore::cString message, cFileError error);
};

} // namespace zopIO
