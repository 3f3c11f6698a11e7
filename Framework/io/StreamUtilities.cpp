#include "io/StreamUtilities.h"

#include "io/cBufferOutputStream.h"
#include "io/cFileInputStream.h"

namespace zopIO
{

ByteBuffer readAll(cInputStream& stream)
{
    cBufferOutputStream collected;
    if (!copyStream(stream, collected))
        throw zopCore::cExceptionBase("The stream is too large for a buffer.");
    return std::move(*collected.getBuffer());
}

ByteBuffer readFile(cFile const& file)
{
    cFileInputStream stream(file, 0);
    return readAll(stream);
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
