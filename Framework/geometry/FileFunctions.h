#pragma once

#include "core/cString.h"
#include "io/cFileInputStream.h"
#include "io/cFileOutputStream.h"

#include <cstdint>
#include <memory>

namespace kwrUtilities
{

// Opens a file stream by path; failures of the path, file and stream classes
// pass through.
std::unique_ptr<zopIO::cFileInputStream> openInputFile(zopCore::cString const& path);
// Appends to an existing file when append is set, else truncates it.
std::unique_ptr<zopIO::cFileOutputStream> openOutputFile(zopCore::cString const& path, bool append);
std::unique_ptr<zopIO::cFileOutputStream> openOutputFileWithMode(zopCore::cString const& path, int32_t mode);
// The whole file as UTF-8 text.
zopCore::cString readFileToString(zopCore::cString const& path);

} // namespace kwrUtilities
