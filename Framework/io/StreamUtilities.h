#pragma once

#include "io/cBufferInputStream.h"
#include "io/cFile.h"
#include "io/cInputStream.h"
#include "io/cOutputStream.h"

namespace zopIO
{

// Every byte left in the stream. Throws when they do not fit a buffer (2 GiB).
ByteBuffer readAll(cInputStream& stream);
// The whole file; the file stream's exceptions when it cannot be read.
ByteBuffer readFile(cFile const& file);
// Copies every byte left in the input into the output; false when the output
// took fewer bytes than it was given.
bool copyStream(cInputStream& input, cOutputStream& output);

} // namespace zopIO
