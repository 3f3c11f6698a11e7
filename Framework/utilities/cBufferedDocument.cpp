#include "utilities/cBufferedDocument.h"

#include "io/StreamUtilities.h"
#include "utilities/TextDecoding.h"

namespace zopUtilities
{

cBufferedDocument::cBufferedDocument(zopIO::cFile const& file, int)
{
    zopIO::ByteBuffer bytes = zopIO::readFile(file);
    if (bytes.getSize() > 0)
        mBytes.assign(reinterpret_cast<char const*>(bytes.getData()), static_cast<size_t>(bytes.getSize()));
}

zopCore::cString cBufferedDocument::getText() const
{
    return decodeText(mBytes);
}

} // namespace zopUtilities
