#pragma once

#include "core/cString.h"
#include "io/cArchiveStream.h"
#include "io/cInputStreamProducer.h"

#include <memory>
#include <string>
#include <vector>

namespace zopIO
{

// The packed-file container "ZOP_PackedFile": named files stored one after the
// other behind an index. Layout: docs/formats/packed-file.md. Every index field
// is checked against the stream before anything is read. As a stream producer it
// opens the entry whose name is a URI's percent-decoded path (a leading "/"
// dropped).
class cPackedFileCollection : public cInputStreamProducer
{
public:
    // Reads the index; throws zopCore::cExceptionBase for a stream that is no
    // packed file or whose index is damaged.
    explicit cPackedFileCollection(std::shared_ptr<cInputStream> stream);

    // The entries' names in index order.
    std::vector<zopCore::cString> getNames() const;

    // The stream of the entry with exactly that name; none when absent.
    std::unique_ptr<cInputStream> openEntry(zopCore::cString const& name);

    bool canOpen(cURI const& uri) override;
    std::unique_ptr<cInputStream> open(cURI const& uri) override;
    // Packed files have no folders to root a producer at: always none.
    std::shared_ptr<cInputStreamProducer> makeProducer(cURI const& root) override { return nullptr; }

private:
    struct sEntry
    {
        std::string mName;
        int64_t mOffset;
        int64_t mSize;
    };

    void readIndex();
    sEntry const* find(std::string const& name) const;
    static std::string nameOf(cURI const& uri);

    std::shared_ptr<cArchiveStream> mArchive;
    std::vector<sEntry> mEntries;
};

} // namespace zopIO
