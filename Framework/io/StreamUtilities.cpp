#include "io/StreamUtilities.h"

#include "io/cBufferOutputStream.h"
#include "io/cFileInputStream.h"

#include <algorithm>
#include <limits>
#include <string>

namespace zopIO
{

ByteBuffer readAll(cInputStream& stream, int64_t limit)
{
    limit = std::min<int64_t>(limit, std::numeric_limits<int>::max());
    cBufferOutputStream collected;
    unsigned char piece[65536];
    int64_t total = 0;
    while (int got = stream.read(piece, sizeof piece))
    {
        total += got;
        if (total > limit || collected.write(piece, got) != got)
            throw zopCore::cExceptionBase("The stream is larger than " + std::to_string(limit) + " bytes.");
    }
    return std::move(*collected.getBuffer());
}

ByteBuffer readFile(cFile const& file, int64_t limit)
{
    cFileInputStream stream(file, 0);
    return readAll(stream, limit);
}

bool copyStream(cInputStream& input, cOutputStream& output)
{
    unsigned char piece[65536];
    while (int got = input.read(piece, sizeof piece))
    {
        if (output.write(piece, got) != got)
            return false;
    }
    return true;
}

} // namespace zopIO
