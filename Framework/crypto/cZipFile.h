#pragma once

#include "crypto/cZipEntryCollection.h"
#include "io/cFile.h"

#include <memory>

namespace zopIO
{

// A ZIP archive opened on a file. A file that cannot be read as an archive
// gives an empty entry list. (Namespace zopIO; it lives in the zopCrypto
// library with cZipEntryCollection.)
class cZipFile
{
public:
    explicit cZipFile(cFile file);

    cFile const& getFile() const { return mFile; }
    // The archive, or none when the file could not be read as one.
    std::shared_ptr<cZipEntryCollection> const& getCollection() const { return mCollection; }

    std::vector<cZipEntry> const& getEntries() const;
    // The entry with that file name in that folder ("" = top level), both ignoring case.
    cZipEntry const* findEntry(zopCore::cString const& fileName, zopCore::cString const& folder) const;
    bool canOpen(cURI const& uri) { return mCollection && mCollection->canOpen(uri); }
    // The stream of the entry the URI names; none when there is no such entry.
    std::unique_ptr<cInputStream> open(cURI const& uri);

private:
    cFile mFile;
    std::shared_ptr<cZipEntryCollection> mCollection;
};

} // namespace zopIO
