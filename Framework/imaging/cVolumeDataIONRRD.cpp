// NRRD import: three-dimensional volumes of 16-bit little-endian samples in
// one gzip member, read into an uncompressed volume.
#include "imaging/cVolumeDataIO.h"

#include "core/cExceptionBase.h"
#include "core/cProgress.h"
#include "imaging/cUncompressedVolume.h"
#include "io/cInputStream.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace zopImaging
{

namespace
{

[[noreturn]] void fail(char const* message)
{
    throw zopCore::cExceptionBase(message);
}

bool equalsIgnoringCase(std::string const& a, char const* b)
{
    return a.size() == std::strlen(b) &&
           std::equal(a.begin(), a.end(), b,
                      [](char x, char y) { return std::tolower(uint8_t(x)) == std::tolower(uint8_t(y)); });
}

// Reads the header byte by byte so that the stream stays at the first unread
// byte. The input ending inside the header is an error.
class cHeaderReader
{
public:
    explicit cHeaderReader(zopIO::cInputStream& stream) : mStream(stream) {}

    int next()
    {
        if (mPending >= 0)
        {
            int const c = mPending;
            mPending = -1;
            return c;
        }
        uint8_t c;
        if (mStream.read(&c, 1) != 1)
            fail("End of file reached prematurely.");
        return c;
    }
    // The next non-blank byte, kept unread.
    int peekNonBlank()
    {
        int c = next();
        while (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            c = next();
        mPending = c;
        return c;
    }
    std::string line()
    {
        std::string text;
        for (int c = next(); c != '\n'; c = next())
            text.push_back(char(c));
        return text;
    }

private:
    zopIO::cInputStream& mStream;
    int mPending = -1;
};

Vector3f parseVector(char const*& cursor)
{
    Vector3f v;
    int used = 0;
    if (std::sscanf(cursor, " ( %f , %f , %f )%n", &v.x, &v.y, &v.z, &used) != 3 || used == 0)
        fail("Malformed NRRD header.");
    cursor += used;
    return v;
}

// The most a plausible volume expands from its compressed bytes. Deflate can
// reach about 1032 times, but only for data with next to no content; a member
// claiming more is refused before its storage is allocated.
constexpr uint64_t kPlausibleExpansion = 256;
// Output is inflated in chunks of this size at most.
constexpr uint64_t kInflateChunk = uint64_t(1) << 24;

struct sNrrdHeader
{
    int mFormat = -1;
    Vector3u mSize;
    Vector3f mDirections[3];
};

void handleKey(std::string const& key, std::string const& value, sNrrdHeader& h)
{
    if (equalsIgnoringCase(key, "type"))
    {
        if (equalsIgnoringCase(value, "short"))
            h.mFormat = cUncompressedVolume::kSigned16;
        else if (equalsIgnoringCase(value, "unsigned short"))
            h.mFormat = cUncompressedVolume::kUnsigned16;
        else
            fail("Unsupported data type.");
    }
    else if (equalsIgnoringCase(key, "dimension"))
    {
        if (value != "3")
            fail("Only 3-dimension volume files supported.");
    }
    else if (equalsIgnoringCase(key, "sizes"))
    {
        unsigned long long s[3];
        if (std::sscanf(value.c_str(), "%llu %llu %llu", &s[0], &s[1], &s[2]) != 3 || s[0] > UINT32_MAX ||
            s[1] > UINT32_MAX || s[2] > UINT32_MAX)
            fail("Malformed NRRD header.");
        h.mSize = {uint32_t(s[0]), uint32_t(s[1]), uint32_t(s[2])};
    }
    else if (equalsIgnoringCase(key, "space directions"))
    {
        char const* cursor = value.c_str();
        for (Vector3f& d : h.mDirections)
            d = parseVector(cursor);
    }
    else if (equalsIgnoringCase(key, "endian"))
    {
        if (!equalsIgnoringCase(value, "little"))
            fail("Data expected in little endian.");
    }
    else if (equalsIgnoringCase(key, "encoding"))
    {
        if (!equalsIgnoringCase(value, "gzip") && !equalsIgnoringCase(value, "gz"))
            fail("Only gzip-encoded NRRD data is supported.");
    }
}

// Inflates one gzip member into out (size bytes), chunk by chunk; the member
// must end, its CRC and length checked by zlib, exactly where the data does.
void inflateMember(zopIO::cInputStream& stream, uint8_t const (&magic)[2], uint8_t* out, uint64_t size,
                   cVolumeDataIO::Progress const& progress)
{
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        fail("Could not start decompression.");
    std::vector<uint8_t> input(65536);
    std::copy(magic, magic + 2, input.begin());
    z.next_in = input.data();
    z.avail_in = 2;
    uint8_t spare = 0;
    uint64_t produced = 0;
    int status = Z_OK;
    char const* error = nullptr;
    while (status != Z_STREAM_END && !error)
    {
        if (z.avail_in == 0)
        {
            int const got = stream.read(input.data(), int(input.size()));
            if (got <= 0)
            {
                error = "End of file reached prematurely.";
                break;
            }
            z.next_in = input.data();
            z.avail_in = uInt(got);
        }
        // Once the voxels are complete, one spare byte catches data beyond them
        // while the rest of the member (its trailer) is read.
        bool const full = produced == size;
        z.next_out = full ? &spare : out + produced;
        z.avail_out = full ? 1 : uInt(std::min(size - produced, kInflateChunk));
        status = inflate(&z, Z_NO_FLUSH);
        if (full && z.avail_out == 0)
            error = "Compressed volume data is longer than the header's sizes.";
        else if (!full)
            produced = uint64_t(z.next_out - out);
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
            error = "Corrupt compressed volume data.";
        if (progress && size)
            progress->setProgress(float(double(produced) / double(size)));
    }
    inflateEnd(&z);
    if (error)
        fail(error);
    if (produced < size)
        fail("Compressed volume data is shorter than the header's sizes.");
}

} // namespace

std::unique_ptr<c3DImage> cVolumeDataIO::importNRRDVolume(zopIO::cInputStream& stream,
                                                          Progress const& progress)
{
    if (progress)
        progress->setProgress(0);
    cHeaderReader reader(stream);
    sNrrdHeader header;
    while (reader.peekNonBlank() != 0x1F)
    {
        std::string const text = reader.line();
        if (text.empty() || text[0] == '#')
            continue;
        size_t const colon = text.find(':');
        if (colon == std::string::npos)
            continue;
        size_t start = colon + 1;
        while (start < text.size() && (text[start] == ' ' || text[start] == '\t'))
            ++start;
        handleKey(text.substr(0, colon), text.substr(start), header);
    }
    if (header.mFormat < 0)
        fail("Unsupported data type.");

    Vector3f voxelSize;
    for (int a = 0; a < 3; ++a)
    {
        Vector3f const& d = header.mDirections[a];
        float const length = d.length();
        if (!std::isfinite(d.x) || !std::isfinite(d.y) || !std::isfinite(d.z) || !std::isfinite(length) ||
            length == 0)
            fail("NRRD space directions must be finite and not zero.");
        voxelSize[a] = length;
        header.mDirections[a] = d / length;
    }
    uint64_t const size = cUncompressedVolume::dataSizeOf(uint32_t(header.mFormat), header.mSize);
    int64_t const left = bytesLeft(stream);
    if (size == 0 && header.mSize.x && header.mSize.y && header.mSize.z)
        fail("End of file reached prematurely.");
    // Storage is sized from the header only when the compressed bytes can
    // plausibly hold that much; a stream of unknown length is bounded at 16 GiB.
    if ((left >= 0 && size / kPlausibleExpansion > uint64_t(left)) ||
        (left < 0 && size > (uint64_t(1) << 34)))
        fail("NRRD sizes are implausibly large for the compressed data.");

    uint8_t magic[2];
    magic[0] = uint8_t(reader.next());
    readExact(stream, magic + 1, 1);
    if (magic[0] != 0x1F || magic[1] != 0x8B)
        fail("Data is not gzip compressed.");
    auto volume =
        std::make_unique<cUncompressedVolume>(uint32_t(header.mFormat), header.mSize, Vector3i{}, voxelSize);
    volume->setOrientation(header.mDirections[0], header.mDirections[1], header.mDirections[2]);
    // zlib's gzip wrapper parses the member header, its optional fields
    // included, and checks the trailer.
    inflateMember(stream, magic, volume->getData(), size, progress);
    if (progress)
        progress->setProgress(1);
    return volume;
}

} // namespace zopImaging
