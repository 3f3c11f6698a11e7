#pragma once

#include "crypto/cNEEncryptedFile.h"
#include "crypto/cNEEncryptionKey.h"
#include "io/cFileInputStreamProducer.h"
#include "io/cInputStreamProducer.h"
#include "io/cPath.h"

#include <atomic>
#include <memory>
#include <string>

// A one-triangle OBJ mesh whose first vertex sits at x = offset.
inline std::string triangleObj(float offset = 0.0f)
{
    return "v " + std::to_string(offset) + " 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
}

// An OBJ text whose face names a vertex that is not there.
inline std::string brokenObj()
{
    return "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n";
}

// An Inventor-style text scene of a unit square: four vertices, two triangles.
inline std::string squareIv()
{
    return "#Inventor V3.0 ascii\r\nSeparator {\r\n"
           "Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0 ] }\r\n"
           "IndexedTriangleSet { coordIndex [ 0, 1, 2, 0, 2, 3 ] }\r\n}\r\n";
}

// The text in an enciphered container under the key that a model loader derives
// from the pass phrase and the salt.
inline std::string enciphered(std::string const& text, std::string const& passPhrase, std::string const& salt)
{
    zopCrypto::cNEEncryptionKey key(zopCrypto::Bytes(passPhrase.begin(), passPhrase.end()));
    key.setSalt(zopCrypto::Bytes(salt.begin(), salt.end()));
    key.deriveKey(2);
    zopCrypto::Bytes const container = zopCrypto::cNEEncryptedFile::encrypt(
        &key, zopCrypto::ByteView(reinterpret_cast<unsigned char const*>(text.data()), text.size()),
        zopCrypto::cNEEncryptedFile::kAES256);
    return std::string(container.begin(), container.end());
}

// A folder producer that counts the streams it opens.
class cCountingProducer : public zopIO::cInputStreamProducer
{
public:
    explicit cCountingProducer(std::string const& folder)
        : mInner(zopIO::cFileInputStreamProducer::create(zopIO::cPath(folder)))
    {
    }

    bool canOpen(zopIO::cURI const& uri) override { return mInner->canOpen(uri); }
    std::unique_ptr<zopIO::cInputStream> open(zopIO::cURI const& uri) override
    {
        ++mOpens;
        return mInner->open(uri);
    }
    std::shared_ptr<zopIO::cInputStreamProducer> makeProducer(zopIO::cURI const& root) override
    {
        return mInner->makeProducer(root);
    }

    int opens() const { return mOpens; }

private:
    std::shared_ptr<zopIO::cFileInputStreamProducer> mInner;
    std::atomic<int> mOpens{0};
};
