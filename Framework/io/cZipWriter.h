#pragma once

#include "core/cProgress.h"
#include "io/cOutputStream.h"
#include "io/cZipEntryOutput.h"

#include <memory>
#include <vector>

namespace zopIO
{

// Writes ZIP archives: for each entry source a local header and its deflated
// bytes (method 8), then the central directory. Entries are streamed through
// deflate, so memory stays bounded whatever their size: the deflated bytes of an
// entry wait for its header in memory up to kHeldLimit, past that in an
// anonymous temporary file. Names are stored as UTF-8 and entries are stamped
// with the current local date and time. The internal file attributes word is 0
// for binary sources and 1 (text) for the others. Archives that would need ZIP64
// (more than 65,535 entries, sizes or offsets beyond 4 GiB) are refused.
class cZipWriter
{
public:
    static constexpr std::size_t kHeldLimit = 1 << 20;

    explicit cZipWriter(std::shared_ptr<cOutputStream> output) : mOutput(std::move(output)) {}

    // Writes the whole archive, advancing the progress (when given) by an equal
    // step per source; throws zopCore::cExceptionBase when the output does not
    // take every byte or the archive would need ZIP64.
    void write(std::vector<std::shared_ptr<cZipEntryOutput>> const& entries,
               zopCore::cProgress* progress = nullptr);

private:
    void emit(std::vector<unsigned char> const& bytes) { emit(bytes.data(), bytes.size()); }
    void emit(unsigned char const* bytes, std::size_t size);

    std::shared_ptr<cOutputStream> mOutput;
    uint64_t mWritten = 0;
};

} // namespace zopIO
