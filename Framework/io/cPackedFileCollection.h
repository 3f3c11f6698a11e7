#pragma once

#include "core/cString.h"
#include "io/cArchiveStream.h"

#include <memory>
#include <string>
#include <vector>

namespace zopIO
{

// The packed-file container "ZOP_PackedFile": named files stored one after the
// other behind an index. Layout: docs/formats/packed-file.md. Every index field
// is checked against the stream before anything is read.
class cPackedFileCollection
{
public:
    // Reads the index; throws zopCore::cExceptionBase for a stream that is no
    // packed file or whose index is damaged.
    explicit cPackedFileCollection(std::shared_ptr<cInputStream> stream);

    // The entries' names in index order.
    std::vector<zopCore::cString> getNames() const;

    // The stream of the entry with exactly that name; none when absent.
    std::unique_ptr<cInputStream> openEntry(zopCore::cString const& name);

private:
    struct sEntry
    {
        std::string mName;
        int64_t mOffset;
        int64_t mSize;
    };

    void readIndex();

    std::shared_ptr<cArchiveStream> mArchive;
    std::vector<sEntry> mEntries;
};

} // namespace zopIO
