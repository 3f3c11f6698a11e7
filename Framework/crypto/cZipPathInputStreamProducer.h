#pragma once

#include "io/cInputStreamProducer.h"
#include "io/cPath.h"

#include <optional>
#include <string>

namespace zopIO
{

// Opens "file" URIs whose path runs into a ZIP archive, as in
// "/data/masks.zip/volumes/mask.vol": the path is split after its first
// component that ends in ".zip" and names an existing file; the rest names the
// entry (ignoring case, never outside the archive). (Namespace zopIO; it lives
// in the zopCrypto library with cZipEntryCollection.)
class cZipPathInputStreamProducer : public cInputStreamProducer
{
public:
    // Adds the producer to the "file" scheme of cInputStreamProducer::openURI,
    // once per process; the application calls it at start-up.
    static void registerForFileURIs();

    struct sSplit
    {
        cPath mArchive;
        std::string mEntry;
    };
    // The archive and the entry path a file path runs into; none when it runs into no archive.
    static std::optional<sSplit> split(cPath const& path);

    bool canOpen(cURI const& uri) override;
    std::unique_ptr<cInputStream> open(cURI const& uri) override;
    // A producer rooted at a folder inside the archive (or at the archive itself).
    std::shared_ptr<cInputStreamProducer> makeProducer(cURI const& root) override;
};

} // namespace zopIO
