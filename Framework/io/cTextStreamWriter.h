#pragma once

#include "io/cOutputStream.h"

#include <memory>

namespace zopIO
{

// Writes printf-formatted text to a byte stream. The format is checked by the
// compiler against its values; text from outside the program is written
// through "%s", never used as the format.
class cTextStreamWriter
{
public:
    // Throws "Stream must not be null." for a null stream.
    explicit cTextStreamWriter(std::shared_ptr<cOutputStream> stream);

    // Writes the formatted characters alone (no terminating NUL), whatever their
    // length; returns the bytes the stream took.
    int printf(char const* format, ...) __attribute__((format(printf, 2, 3)));

private:
    std::shared_ptr<cOutputStream> mStream;
};

} // namespace zopIO
