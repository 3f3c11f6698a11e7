/*
 * Opens a file as a ZIP archive and forwards lookups to the collection made from it. If the
 * archive cannot be read, the constructor swallows the exception and the collection stays null,
 * which is why the methods test it before use.
 */
#include "crypto/cZipFile.h"

#include "core/cExceptionBase.h"
#include "io/cFileInputStream.h"

namespace zopIO
{

cZipFile::cZipFile(cFile file) : mFile(std::move(file))
{
    try
    {
        mCollection = std::make_shared<cZipEntryCollection>(std::make_shared<cFileInputStream>(mFile));
    }
    catch (zopCore::cExceptionBase const&)
    {
        // Not readable as an archive: the file has no entries.
    }
}

std::vector<cZipEntry> const& cZipFile::getEntries() const
{
    // The list is returned by reference, so the empty one has to outlive the call.
    static std::vector<cZipEntry> const kNone;
    return mCollection ? mCollection->getEntries() : kNone;
}

cZipEntry const* cZipFile::findEntry(zopCore::cString const& fileName, zopCore::cString const& folder) const
{
    return mCollection ? mCollection->findEntry(fileName, folder) : nullptr;
}

std::unique_ptr<cInputStream> cZipFile::open(cURI const& uri)
{
    return mCollection ? mCollection->open(uri) : nullptr;
}

std::shared_ptr<cInputStreamProducer> cZipFile::makeProducer(cURI const& root)
{
    return mCollection ? mCollection->makeProducer(root) : nullptr;
}

} // namespace zopIO
