#include "utilities/cBufferedDocument.h"

#include "io/cFileInputStream.h"
#include "utilities/TextDecoding.h"

namespace zopUtilities
{

cBufferedDocument::cBufferedDocument(zopIO::cFile const& file, int flags)
{
    zopIO::cFileInputStream in(file);
    char buffer[65536];
    int n;
    while ((n = in.read(buffer, sizeof(buffer))) > 0)
        mBytes.append(buffer, static_cast<size_t>(n));
}

zopCore::cString cBufferedDocument::getText() const
{
    return decodeText(mBytes);
}

} // namespace zopUtilities
