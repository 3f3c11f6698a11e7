#include "io/cZipWriter.h"

#include "core/SystemReason.h"
#include "core/cExceptionBase.h"
#include "io/ZipFormat.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zopIO
{

namespace
{

constexpr uint16_t kVersionNeeded = 20;
// Made by Unix (3), format version 2.0: the external attributes hold the mode.
constexpr uint16_t kVersionMadeBy = 3 << 8 | 20;
constexpr uint32_t kRegularFileMode = 0100644;
constexpr uint64_t kLimit32 = 0xffffffff;

[[noreturn]] void tooLarge()
{
    throw zopCore::cExceptionBase("ZIP archive too large: ZIP64 archives are not supported");
}

struct sWrittenEntry
{
    std::string mName;
    bool mBinary = true;
    uint32_t mCRC32 = 0;
    uint64_t mCompressedSize = 0;
    uint64_t mSize = 0;
    uint64_t mOffset = 0;
};

// What a pass of deflate over an entry's bytes found.
struct sDeflated
{
    uint32_t mCRC32 = 0;
    uint64_t mSize = 0;
    uint64_t mCompressedSize = 0;
};

// Runs the stream through raw deflate in pieces, handing each piece of output
// to `sink`.
template <typename Sink>
sDeflated deflateStream(cInputStream& input, Sink sink)
{
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw zopCore::cExceptionBase("Cannot start deflating a ZIP entry");
    std::unique_ptr<z_stream, int (*)(z_stream*)> const end(&z, deflateEnd);
    std::vector<unsigned char> in(64 * 1024);
    std::vector<unsigned char> out(64 * 1024);
    sDeflated result;
    uLong crc = crc32(0, nullptr, 0);
    for (int status = Z_OK; status != Z_STREAM_END;)
    {
        int got = input.read(in.data(), static_cast<int>(in.size()));
        int flush = got > 0 ? Z_NO_FLUSH : Z_FINISH;
        got = std::max(got, 0);
        crc = crc32(crc, in.data(), static_cast<uInt>(got));
        result.mSize += static_cast<uint64_t>(got);
        z.next_in = in.data();
        z.avail_in = static_cast<uInt>(got);
        do
        {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            status = deflate(&z, flush);
            if (status == Z_STREAM_ERROR)
                throw zopCore::cExceptionBase("Cannot deflate a ZIP entry");
            std::size_t produced = out.size() - z.avail_out;
            result.mCompressedSize += produced;
            sink(out.data(), produced);
        } while (z.avail_out == 0);
    }
    result.mCRC32 = static_cast<uint32_t>(crc);
    return result;
}

// The DOS time and date words of the current local time.
std::pair<uint16_t, uint16_t> dosNow()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    int year = std::max(local.tm_year + 1900, 1980);
    auto time = static_cast<uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
    auto date = static_cast<uint16_t>((year - 1980) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
    return {time, date};
}

// The fields local and central headers share, from "version needed" to the extra length.
void putCommonFields(std::vector<unsigned char>& out, sWrittenEntry const& entry,
                     std::pair<uint16_t, uint16_t> when)
{
    zip::put16(out, kVersionNeeded);
    zip::put16(out, zip::kFlagUTF8Names);
    zip::put16(out, zip::kMethodDeflated);
    zip::put16(out, when.first);
    zip::put16(out, when.second);
    zip::put32(out, entry.mCRC32);
    zip::put32(out, static_cast<uint32_t>(entry.mCompressedSize));
    zip::put32(out, static_cast<uint32_t>(entry.mSize));
    zip::put16(out, static_cast<uint32_t>(entry.mName.size()));
    zip::put16(out, 0);
}

// The entry's record; refuses what would need ZIP64.
sWrittenEntry describe(cZipEntryOutput const& source, sDeflated const& deflated, uint64_t offset)
{
    sWrittenEntry entry{source.getName().toStdString(), source.isBinary()};
    entry.mCRC32 = deflated.mCRC32;
    entry.mSize = deflated.mSize;
    entry.mCompressedSize = deflated.mCompressedSize;
    entry.mOffset = offset;
    if (entry.mName.size() > 0xffff || entry.mOffset > kLimit32 || entry.mSize > kLimit32 ||
        entry.mCompressedSize > kLimit32)
        tooLarge();
    return entry;
}

std::vector<unsigned char> localHeader(sWrittenEntry const& entry, std::pair<uint16_t, uint16_t> when)
{
    std::vector<unsigned char> out;
    zip::put32(out, zip::kLocalHeaderSignature);
    putCommonFields(out, entry, when);
    out.insert(out.end(), entry.mName.begin(), entry.mName.end());
    return out;
}

void putCentralHeader(std::vector<unsigned char>& out, sWrittenEntry const& entry,
                      std::pair<uint16_t, uint16_t> when)
{
    zip::put32(out, zip::kCentralHeaderSignature);
    zip::put16(out, kVersionMadeBy);
    putCommonFields(out, entry, when);
    zip::put16(out, 0); // comment length
    zip::put16(out, 0); // disk
    zip::put16(out, entry.mBinary ? 0 : 1);
    zip::put32(out, kRegularFileMode << 16);
    zip::put32(out, static_cast<uint32_t>(entry.mOffset));
    out.insert(out.end(), entry.mName.begin(), entry.mName.end());
}

std::vector<unsigned char> endRecord(std::size_t count, uint64_t directoryOffset, uint64_t directorySize)
{
    std::vector<unsigned char> out;
    zip::put32(out, zip::kEndOfDirectorySignature);
    zip::put16(out, 0);
    zip::put16(out, 0);
    zip::put16(out, static_cast<uint32_t>(count));
    zip::put16(out, static_cast<uint32_t>(count));
    zip::put32(out, static_cast<uint32_t>(directorySize));
    zip::put32(out, static_cast<uint32_t>(directoryOffset));
    zip::put16(out, 0);
    return out;
}

// "WHAT: REASON." for the temporary file of an entry too large to hold.
zopCore::cExceptionBase spillFailure(char const* what, int errorNumber)
{
    std::string text = what;
    text += ": ";
    text += zopCore::systemReason(errorNumber).toStdString();
    text += '.';
    return zopCore::cExceptionBase(text);
}

// The deflated bytes of one entry until its header is written: in memory up to
// cZipWriter::kHeldLimit, past that in an anonymous temporary file (gone when
// closed, also after a crash).
class cDeflatedBytes
{
public:
    cDeflatedBytes() = default;
    cDeflatedBytes(cDeflatedBytes const&) = delete;
    cDeflatedBytes& operator=(cDeflatedBytes const&) = delete;
    ~cDeflatedBytes()
    {
        if (mSpill)
            std::fclose(mSpill);
    }

    void add(unsigned char const* bytes, std::size_t size)
    {
        if (!mSpill && mHeld.size() + size > cZipWriter::kHeldLimit)
        {
            mSpill = std::tmpfile();
            if (!mSpill)
                throw spillFailure("Cannot create a temporary file for the archive", errno);
            putToSpill(mHeld.data(), mHeld.size());
            mHeld = {};
        }
        if (mSpill)
            putToSpill(bytes, size);
        else
            mHeld.insert(mHeld.end(), bytes, bytes + size);
    }

    template <typename Emit>
    void emitAll(Emit& emit)
    {
        if (!mSpill)
        {
            emit(mHeld.data(), mHeld.size());
            return;
        }
        std::rewind(mSpill);
        std::vector<unsigned char> piece(64 * 1024);
        for (std::size_t got; (got = std::fread(piece.data(), 1, piece.size(), mSpill)) > 0;)
            emit(piece.data(), got);
        if (std::ferror(mSpill))
            throw spillFailure("Cannot read back the archive's temporary file", errno);
    }

private:
    void putToSpill(unsigned char const* bytes, std::size_t size)
    {
        if (std::fwrite(bytes, 1, size, mSpill) != size)
            throw spillFailure("Cannot write the archive's temporary file", errno);
    }

    std::vector<unsigned char> mHeld;
    std::FILE* mSpill = nullptr;
};

// Writes one entry through `emit` (bytes, size) from `offset` on. The local
// header needs the CRC and sizes before the data and the output cannot seek
// back, so the deflated bytes wait in a cDeflatedBytes.
template <typename Emit>
sWrittenEntry writeEntry(cZipEntryOutput const& source, cInputStream& data, uint64_t offset,
                         std::pair<uint16_t, uint16_t> when, Emit emit)
{
    cDeflatedBytes deflatedBytes;
    sDeflated const deflated = deflateStream(data, [&](unsigned char const* bytes, std::size_t size)
                                             { deflatedBytes.add(bytes, size); });
    sWrittenEntry entry = describe(source, deflated, offset);
    std::vector<unsigned char> const header = localHeader(entry, when);
    emit(header.data(), header.size());
    deflatedBytes.emitAll(emit);
    return entry;
}

} // namespace

void cZipWriter::emit(unsigned char const* bytes, std::size_t size)
{
    std::size_t done = 0;
    while (done < size)
    {
        int piece = static_cast<int>(std::min<std::size_t>(size - done, 1 << 20));
        if (mOutput->write(bytes + done, piece) != piece)
        {
            // A file stream that missed bytes fails its flush with the file and
            // the system's reason.
            mOutput->flush();
            throw zopCore::cExceptionBase("Cannot write the ZIP archive");
        }
        done += static_cast<std::size_t>(piece);
    }
    mWritten += size;
}

void cZipWriter::write(std::vector<std::shared_ptr<cZipEntryOutput>> const& entries,
                       zopCore::cProgress* progress)
{
    auto when = dosNow();
    mWritten = 0;
    std::vector<sWrittenEntry> written;
    auto const emitBytes = [this](unsigned char const* bytes, std::size_t size) { emit(bytes, size); };
    for (auto const& source : entries)
    {
        if (std::shared_ptr<cInputStream> data = source ? source->openData() : nullptr)
            written.push_back(writeEntry(*source, *data, mWritten, when, emitBytes));
        if (progress)
            progress->addProgress(1.0f / static_cast<float>(entries.size()));
    }
    if (written.size() > 0xffff)
        tooLarge();
    uint64_t directoryOffset = mWritten;
    std::vector<unsigned char> directory;
    for (sWrittenEntry const& entry : written)
        putCentralHeader(directory, entry, when);
    if (directoryOffset > kLimit32 || directory.size() > kLimit32)
        tooLarge();
    emit(directory);
    emit(endRecord(written.size(), directoryOffset, directory.size()));
    mOutput->flush();
}

} // namespace zopIO
