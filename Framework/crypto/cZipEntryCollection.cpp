/*
 * Finds and opens entries of a ZIP archive by path, by name and folder, or by URI. Every way of
 * opening ends in openEntryStream for an entry, which refuses unsupported ones, locates the data
 * and then hands out a region of the archive stream or, for enciphered entries, deciphers the
 * whole container in memory. Producers made from a collection share its archive stream and
 * directory but have their own root and their own cache of derived keys. That cache belongs to the
 * bytes of one content key and is guarded by a mutex.
 */
#include "crypto/cZipEntryCollection.h"

#include "core/cExceptionBase.h"
#include "crypto/ZefHeader.h"
#include "crypto/cNEEncryptedFile.h"
#include "crypto/cNEEncryptionKey.h"
#include "io/ZipFormat.h"
#include "io/cBufferInputStream.h"

#include <algorithm>

namespace zopIO
{

namespace
{

bool equalsIgnoringASCIICase(std::string const& a, std::string const& b)
{
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // Bytes outside A to Z are compared as they are.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y)
                      {
                          auto lower = [](char c)
                          { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
                          return lower(x) == lower(y);
                      });
}

// Strips every slash at the end: "a/b//" gives "a/b", and "/" gives the empty text that stands for
// the top level.
std::string withoutTrailingSlash(std::string text)
{
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    return text;
}

void checkReadable(cZipEntry const& entry)
{
    bool encrypted = (entry.getFlags() & (zip::kFlagEncrypted | zip::kFlagStrongEncryption)) != 0;
    // An entry with an encryption flag passes only if it also counts as enciphered, because
    // openEnciphered can then read it.
    if (encrypted && !entry.isEnciphered())
        throw zopCore::cExceptionBase("Encrypted ZIP entries are not supported");
    uint16_t method = entry.getData().mMethod;
    if (method != zip::kMethodStored && method != zip::kMethodDeflated)
        throw zopCore::cExceptionBase("Unsupported ZIP compression method");
}

} // namespace

// The directory is read through mArchive, so mArchive has to stay declared before mDirectory in
// the class; members are initialised in that order.
cZipEntryCollection::cZipEntryCollection(std::shared_ptr<cInputStream> stream)
    : mArchive(cArchiveStream::create(std::move(stream))),
      mDirectory(std::make_shared<zip::sDirectory const>(zip::readDirectory(*mArchive)))
{
}

cZipEntryCollection::cZipEntryCollection(std::shared_ptr<cArchiveStream> archive,
                                         std::shared_ptr<zip::sDirectory const> directory, std::string root)
    : mArchive(std::move(archive)), mDirectory(std::move(directory)), mRoot(std::move(root))
{
}

cZipEntry const* cZipEntryCollection::findEntry(zopCore::cString const& path) const
{
    return mDirectory->find(path.toStdString());
}

cZipEntry const* cZipEntryCollection::findEntry(zopCore::cString const& fileName,
                                                zopCore::cString const& folder) const
{
    std::string name = fileName.toStdString(), wantedFolder = withoutTrailingSlash(folder.toStdString());
    std::string path = wantedFolder.empty() ? name : wantedFolder + "/" + name;
    // A folder entry's path ends with "/".
    cZipEntry const* entry = mDirectory->find(path);
    if (entry == nullptr)
        entry = mDirectory->find(path + "/");
    // The parts are compared once more because different pairs build the same path: name "b/c" in
    // folder "a" gives "a/b/c", just as name "c" in folder "a/b" does.
    if (entry == nullptr || !equalsIgnoringASCIICase(entry->getFileName().toStdString(), name) ||
        !equalsIgnoringASCIICase(entry->getFolder().toStdString(), wantedFolder))
        return nullptr;
    return entry;
}

// The pointers refer into the shared directory and are valid only while a collection or producer
// still holds it.
std::vector<cZipEntry const*> cZipEntryCollection::getEntriesInFolder(zopCore::cString const& folder) const
{
    std::string wanted = withoutTrailingSlash(folder.toStdString());
    std::vector<cZipEntry const*> found;
    for (cZipEntry const& entry : getEntries())
    {
        bool ownEntry = entry.isDirectory() && withoutTrailingSlash(entry.getPathUTF8()) == wanted;
        if (ownEntry || entry.getFolder().toStdString() == wanted)
            found.push_back(&entry);
    }
    return found;
}

std::optional<std::string> cZipEntryCollection::archivePathOf(cURI const& uri) const
{
    std::string path = uri.getDecodedPath().text();
    // With the root "a/", the relative path "b.txt" becomes "a/b.txt", while "/b.txt" skips the
    // root and ends up as "b.txt".
    if (path.empty() || path.front() != '/')
        path = mRoot + path;
    // For a path of slashes only, find_first_not_of gives npos and the erase empties the text,
    // which then means the archive's root.
    path.erase(0, path.find_first_not_of('/'));
    // Checked after the root is joined on, so that the path is judged as a whole. The empty path
    // needs no check.
    if (!path.empty() && !zip::isConfinedName(path))
        return std::nullopt;
    return path;
}

cZipEntry const* cZipEntryCollection::findEntry(cURI const& uri) const
{
    std::optional<std::string> path = archivePathOf(uri);
    return path ? findEntry(zopCore::cString(*path)) : nullptr;
}

std::shared_ptr<cInputStreamProducer> cZipEntryCollection::makeProducer(cURI const& root)
{
    std::optional<std::string> folder = archivePathOf(root);
    if (!folder)
        return nullptr;
    // archivePathOf joins root and relative path without a separator, so the root "vol" and
    // "a.txt" would otherwise give "vola.txt". An empty root stays empty.
    if (!folder->empty() && folder->back() != '/')
        *folder += '/';
    std::shared_ptr<cZipEntryCollection> producer(new cZipEntryCollection(mArchive, mDirectory, *folder));
    // Only the content key is handed on; the producer derives its cipher keys itself when it first
    // needs them.
    producer->setEncryptionKey(getEncryptionKey());
    return producer;
}

std::unique_ptr<cInputStream> cZipEntryCollection::open(cURI const& uri)
{
    cZipEntry const* entry = findEntry(uri);
    return entry ? openEntryStream(*entry) : nullptr;
}

std::unique_ptr<cZipInputStream> cZipEntryCollection::openEntryStream(zopCore::cString const& path)
{
    cZipEntry const* entry = findEntry(path);
    return entry ? openEntryStream(*entry) : nullptr;
}

std::unique_ptr<cZipInputStream> cZipEntryCollection::openEntryStream(cZipEntry const& entry)
{
    checkReadable(entry);
    zip::sDataRegion region = zip::locateData(*mArchive, *mDirectory, entry);
    if (entry.isEnciphered())
        return openEnciphered(entry, region);
    return std::make_unique<cZipInputStream>(mArchive->openRegion(region.mOffset, region.mLength),
                                             entry.getData());
}

std::unique_ptr<cZipInputStream> cZipEntryCollection::openEnciphered(cZipEntry const& entry,
                                                                     zip::sDataRegion const& region)
{
    zopCrypto::Bytes container = mArchive->readAt(region.mOffset, static_cast<std::size_t>(region.mLength));
    // The container states its own kind, and the kind decides the length of the key to derive.
    auto key = derivedKeyFor(zopCrypto::sZefHeader::parse(container).mKind);
    zopCrypto::Bytes plain = zopCrypto::cNEEncryptedFile::decrypt(key.get(), container);
    // The deciphered bytes are the entry's data as stored, still deflated if the method says so.
    // The entry data is therefore copied for the zip stream with only the compressed size changed.
    sZipEntryData data = entry.getData();
    data.mCompressedSize = static_cast<int64_t>(plain.size());
    // The cipher takes at most INT_MAX bytes, so the plain bytes fit a buffer.
    auto buffer = std::make_shared<ByteBuffer const>(plain.data(), static_cast<int>(plain.size()));
    return std::make_unique<cZipInputStream>(std::make_shared<cBufferInputStream>(std::move(buffer)), data);
}

void cZipEntryCollection::setDerivedKey(int kind, std::shared_ptr<zopCrypto::cNEEncryptionKey> key)
{
    std::shared_ptr<zopCrypto::cEncryptionKey> content = getEncryptionKey();
    zopCrypto::Bytes phrase = content ? content->getKeyBytes() : zopCrypto::Bytes();
    std::lock_guard lock(mDerivedMutex);
    // Keys derived from another content key are dropped. Comparing the bytes rather than the
    // pointers also notices a key object whose contents have changed. A key installed before the
    // content key is set is filed under an empty phrase and dropped at the first use.
    if (phrase != mDerivedFrom)
    {
        mDerivedKeys.clear();
        mDerivedFrom = phrase;
    }
    mDerivedKeys[kind] = std::move(key);
}

std::shared_ptr<zopCrypto::cNEEncryptionKey> cZipEntryCollection::derivedKeyFor(int kind)
{
    std::shared_ptr<zopCrypto::cEncryptionKey> content = getEncryptionKey();
    zopCrypto::Bytes phrase = content ? content->getKeyBytes() : zopCrypto::Bytes();
    if (phrase.empty())
        throw zopCore::cExceptionBase("Can't decrypt without an encryption key");
    // The lock is held during the slow derivation, so that of two threads needing the same kind
    // one derives the key and the other waits for it.
    std::lock_guard lock(mDerivedMutex);
    if (phrase != mDerivedFrom)
    {
        mDerivedKeys.clear();
        mDerivedFrom = phrase;
    }
    std::shared_ptr<zopCrypto::cNEEncryptionKey>& key = mDerivedKeys[kind];
    if (!key)
    {
        key = std::make_shared<zopCrypto::cNEEncryptionKey>(phrase);
        // Container kinds 1 to 3 correspond to strengths 0 to 2: kind 3 becomes strength 2, a key
        // of 32 bytes.
        key->deriveKey(kind - 1);
    }
    return key;
}

} // namespace zopIO
