#pragma once

#include "crypto/cEncryptable.h"
#include "crypto/cNEEncryptionKey.h"
#include "io/ZipDirectory.h"
#include "io/cURI.h"
#include "io/cZipInputStream.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace zopIO
{

// A ZIP archive read over a stream that can be positioned. Entries are stored
// (method 0) or deflated (method 8); ZIP64, multi-part and traditionally
// encrypted archives are refused. Entries flagged as enciphered hold a "ZEF"
// container of their stored data, read with the content key (cEncryptable);
// see docs/formats/zip-enciphered-entries.md. Names are UTF-8; lookups fold
// ASCII letter case. (Namespace zopIO; it lives in the zopCrypto library
// because enciphered entries need it.)
class cZipEntryCollection : public cEncryptable
{
public:
    // Reads the central directory; throws zopCore::cExceptionBase when the
    // stream holds no readable archive.
    explicit cZipEntryCollection(std::shared_ptr<cInputStream> stream);

    // The entries in archive order.
    std::vector<cZipEntry> const& getEntries() const { return mDirectory.mEntries; }

    // The entry with that path, ignoring case; none when absent.
    cZipEntry const* findEntry(zopCore::cString const& path) const;
    // The entry with that file name in that folder ("" = top level), both ignoring case.
    cZipEntry const* findEntry(zopCore::cString const& fileName, zopCore::cString const& folder) const;
    // The entries whose folder is the folder, and the folder's own entry.
    std::vector<cZipEntry const*> getEntriesInFolder(zopCore::cString const& folder) const;

    // The stream of an entry of this collection. Enciphered entries need the
    // content key; damaged data throws zopCore::cExceptionBase.
    std::unique_ptr<cZipInputStream> openEntryStream(cZipEntry const& entry);
    // The stream of the entry with that path (ignoring case); none when absent.
    std::unique_ptr<cZipInputStream> openEntryStream(zopCore::cString const& path);

    // The entry a URI names: its percent-decoded path, taken from the archive's
    // root (a leading "/" is dropped), ignoring case. Paths that climb out with
    // ".." name nothing.
    cZipEntry const* findEntry(cURI const& uri) const;
    bool canOpen(cURI const& uri) { return findEntry(uri) != nullptr; }
    // The stream of the entry the URI names; none when there is no such entry.
    std::unique_ptr<cInputStream> open(cURI const& uri);

private:
    std::unique_ptr<cZipInputStream> openEnciphered(cZipEntry const& entry, zip::sDataRegion const& region);
    // The cipher key for a container kind: PBKDF2 over the content key's bytes.
    std::shared_ptr<zopCrypto::cNEEncryptionKey> derivedKeyFor(int kind);

    std::shared_ptr<cArchiveStream> mArchive;
    zip::sDirectory mDirectory;

    std::mutex mDerivedMutex;
    zopCrypto::Bytes mDerivedFrom;
    std::map<int, std::shared_ptr<zopCrypto::cNEEncryptionKey>> mDerivedKeys;
};

} // namespace zopIO
