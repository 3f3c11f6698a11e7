#pragma once

#include "core/cString.h"
#include "io/cFile.h"

#include <string>

namespace zopUtilities
{

// The whole content of a file, read at construction, and its decoded text.
// Throws zopCore::cExceptionBase when the file cannot be read.
class cBufferedDocument
{
public:
    explicit cBufferedDocument(zopIO::cFile const& file, int flags = 0);

    std::string const& getBytes() const { return mBytes; }
    // The text decoded by byte-order mark, XML declaration, else as UTF-8.
    zopCore::cString getText() const;

private:
    std::string mBytes;
};

} // namespace zopUtilities
