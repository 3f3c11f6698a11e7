#pragma once

#include "crypto/cEncryptable.h"
#include "crypto/cNEEncryptionKey.h"
#include "io/ZipDirectory.h"
#include "io/cInputStreamProducer.h"
#include "io/cZipInputStream.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zopIO
{

// A ZIP archive read over a stream that can be positioned. Entries are stored
// (method 0) or deflated (method 8); ZIP64, multi-part and traditionally
// encrypted archives are refused. Entries flagged as enciphered hold a "ZEF"
// container of their stored data, read with the content key (cEncryptable);
// see docs/formats/zip-enciphered-entries.md. Names are UTF-8; lookups fold
// ASCII letter case. As a stream producer it opens the entry a URI names;
// relative URIs are taken from the producer's root folder (the archive's root
// unless made by makeProducer), absolute ones from the archive's root. (Namespace
// zopIO; it lives in the zopCrypto library because enciphered entries need it.)
class cZipEntryCollection : public cInputStreamProducer, public cEncryptable
{
public:
    // Reads the central directory; throws zopCore::cExceptionBase when the
    // stream holds no readable archive.
    explicit cZipEntryCollection(std::shared_ptr<cInputStream> stream);

    // The entries of the whole archive, in archive order.
    std::vector<cZipEntry> const& getEntries() const { return mDirectory->mEntries; }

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

    // The entry a URI names by its percent-decoded path, ignoring case. Paths
    // that climb out with ".." name nothing.
    cZipEntry const* findEntry(cURI const& uri) const;
    bool canOpen(cURI const& uri) override { return findEntry(uri) != nullptr; }
    // The stream of the entry the URI names; none when there is no such entry.
    std::unique_ptr<cInputStream> open(cURI const& uri) override;
    // A producer over the same archive whose root is the folder the URI names
    // (from this producer's root); it starts with this collection's content key.
    std::shared_ptr<cInputStreamProducer> makeProducer(cURI const& root) override;

    // Installs the cipher key of a container kind, derived beforehand from the
    // current content key, so that a program opening many archives with one
    // content key runs the slow derivation once. Dropped when the content key
    // changes; a key derived from another content key fails to decipher.
    void setDerivedKey(int kind, std::shared_ptr<zopCrypto::cNEEncryptionKey> key);

private:
    cZipEntryCollection(std::shared_ptr<cArchiveStream> archive,
                        std::shared_ptr<zip::sDirectory const> directory, std::string root);

    // The archive path of a URI's path; none when it leaves the archive.
    std::optional<std::string> archivePathOf(cURI const& uri) const;
    std::unique_ptr<cZipInputStream> openEnciphered(cZipEntry const& entry, zip::sDataRegion const& region);
    // The cipher key for a container kind: PBKDF2 over the content key's bytes.
    std::shared_ptr<zopCrypto::cNEEncryptionKey> derivedKeyFor(int kind);

    std::shared_ptr<cArchiveStream> mArchive;
    std::shared_ptr<zip::sDirectory const> mDirectory;
    // The folder relative URIs start from: empty, or a path ending in "/".
    std::string mRoot;

    std::mutex mDerivedMutex;
    zopCrypto::Bytes mDerivedFrom;
    std::map<int, std::shared_ptr<zopCrypto::cNEEncryptionKey>> mDerivedKeys;
};

} // namespace zopIO
