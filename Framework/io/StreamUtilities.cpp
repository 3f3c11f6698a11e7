#include "io/StreamUtilities.h"

#include "core/cExceptionBase.h"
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
    auto const tooLarge = [limit]
    { return zopCore::cExceptionBase("The stream is larger than " + std::to_string(limit) + " bytes."); };
    // What the stream says remains (a file knows) is read into one buffer of that
    // size: no growing and no copy for the usual case.
    int64_t const expected = stream.available();
    if (expected > limit)
        throw tooLarge();
    ByteBuffer whole(static_cast<int>(std::max<int64_t>(expected, 0)));
    int size = 0;
    while (size < whole.getSize())
    {
        int const got = stream.read(whole.getData() + size, whole.getSize() - size);
        if (got <= 0)
            break;
        size += got;
    }
    unsigned char piece[65536];
    int got = stream.read(piece, sizeof piece);
    if (got <= 0)
    {
        if (size < whole.getSize())
            whole.resize(size);
        return whole;
    }
    // The stream held more than it said: collect the rest behind what was read.
    cBufferOutputStream collected;
    collected.write(whole.getData(), size);
    whole = ByteBuffer();
    int64_t total = size;
    do
    {
        total += got;
        if (total > limit || collected.write(piece, got) != got)
            throw tooLarge();
    } while ((got = stream.read(piece, sizeof piece)) > 0);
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
