#pragma once

#include "io/cBufferInputStream.h"
#include "io/cFile.h"
#include "io/cInputStream.h"
#include "io/cOutputStream.h"

#include <cstdint>

namespace zopIO
{

// What readAll and readFile take in at most unless told otherwise: enough for any
// document the program reads whole, small enough that a small archive entry or
// a hostile stream cannot expand into gigabytes of memory.
constexpr int64_t kDefaultReadLimit = 256 * 1024 * 1024;

// Every byte left in the stream. Throws zopCore::cExceptionBase "The stream is
// larger than <limit> bytes." past the limit (at most a buffer's 2 GiB).
ByteBuffer readAll(cInputStream& stream, int64_t limit = kDefaultReadLimit);
// The whole file; the file stream's exceptions when it cannot be read, and
// readAll's past the limit.
ByteBuffer readFile(cFile const& file, int64_t limit = kDefaultReadLimit);
// Copies every byte left in the input into the output; false when the output
// took fewer bytes than it was given.
bool copyStream(cInputStream& input, cOutputStream& output);

} // namespace zopIO
