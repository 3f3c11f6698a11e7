#pragma once

#include "crypto/cZipEntryCollection.h"
#include "io/cFile.h"

#include <memory>

namespace zopIO
{

// A ZIP archive opened on a file. A file that cannot be read as an archive
// gives an empty entry list and opens nothing. As a stream producer it opens the
// entry a URI names, as cZipEntryCollection does. (Namespace zopIO; it lives in
// the zopCrypto library with cZipEntryCollection.)
class cZipFile : public cInputStreamProducer
{
public:
    explicit cZipFile(cFile file);

    cFile const& getFile() const { return mFile; }
    // The archive, or none when the file could not be read as one.
    std::shared_ptr<cZipEntryCollection> const& getCollection() const { return mCollection; }

    std::vector<cZipEntry> const& getEntries() const;
    // The entry with that file name in that folder ("" = top level), both ignoring case.
    cZipEntry const* findEntry(zopCore::cString const& fileName, zopCore::cString const& folder) const;
    bool canOpen(cURI const& uri) override { return mCollection && mCollection->canOpen(uri); }
    std::unique_ptr<cInputStream> open(cURI const& uri) override;
    std::shared_ptr<cInputStreamProducer> makeProducer(cURI const& root) override;

private:
    cFile mFile;
    std::shared_ptr<cZipEntryCollection> mCollection;
};

} // namespace zopIO
