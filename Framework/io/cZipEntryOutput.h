#pragma once

#include "core/cString.h"
#include "io/cInputStream.h"

#include <memory>
#include <optional>
#include <vector>

namespace zopIO
{

// A source of one entry for cZipWriter: its name inside the archive, whether
// its bytes are binary (else text) and the bytes themselves.
class cZipEntryOutput
{
public:
    virtual ~cZipEntryOutput() = default;

    zopCore::cString const& getName() const { return mName; }
    bool isBinary() const { return mBinary; }

    // The entry's bytes; nothing when the source yields no entry.
    virtual std::optional<std::vector<unsigned char>> loadData() const = 0;
    // The entry's bytes as a stream from the first byte on; null when the
    // source yields no entry. This default holds the bytes of loadData() in memory; sources
    // override it to stream.
    virtual std::shared_ptr<cInputStream> openData() const;

protected:
    cZipEntryOutput(zopCore::cString name, bool binary) : mName(std::move(name)), mBinary(binary) {}

private:
    zopCore::cString mName;
    bool mBinary;
};

} // namespace zopIO
