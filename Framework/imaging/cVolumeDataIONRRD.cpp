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
        float const length = header.mDirections[a].length();
        voxelSize[a] = length;
        if (length != 0)
            header.mDirections[a] = header.mDirections[a] / length;
    }
    uint64_t const size = cUncompressedVolume::dataSizeOf(uint32_t(header.mFormat), header.mSize);
    int64_t const left = bytesLeft(stream);
    // Deflate expands at most about 1032 times; larger sizes cannot be in the stream.
    if ((size == 0 && header.mSize.x && header.mSize.y && header.mSize.z) ||
        (left >= 0 && size / 1032 > uint64_t(left)) || (left < 0 && size > (uint64_t(1) << 34)))
        fail("End of file reached prematurely.");
    auto volume =
        std::make_unique<cUncompressedVolume>(uint32_t(header.mFormat), header.mSize, Vector3i{}, voxelSize);
    volume->setOrientation(header.mDirections[0], header.mDirections[1], header.mDirections[2]);

    // zlib's gzip wrapper parses the member header, its optional fields
    // included, and checks the trailer when the member is complete.
    uint8_t magic[2];
    uint8_t const first = uint8_t(reader.next());
    magic[0] = first;
    readExact(stream, magic + 1, 1);
    if (magic[0] != 0x1F || magic[1] != 0x8B)
        fail("Data is not gzip compressed.");
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        fail("Could not start decompression.");
    std::vector<uint8_t> input(65536);
    std::copy(magic, magic + 2, input.begin());
    z.next_in = input.data();
    z.avail_in = 2;
    uint8_t* out = volume->getData();
    uint64_t produced = 0;
    int status = Z_OK;
    while (produced < size && status != Z_STREAM_END)
    {
        if (z.avail_in == 0)
        {
            int const got = stream.read(input.data(), int(input.size()));
            if (got <= 0)
                break;
            z.next_in = input.data();
            z.avail_in = uInt(got);
        }
        z.next_out = out + produced;
        z.avail_out = uInt(std::min<uint64_t>(size - produced, 1u << 30));
        status = inflate(&z, Z_NO_FLUSH);
        produced = uint64_t(z.next_out - out);
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
        {
            inflateEnd(&z);
            fail("Corrupt compressed volume data.");
        }
        if (progress && size)
            progress->setProgress(float(double(produced) / double(size)));
    }
    inflateEnd(&z);
    if (produced < size)
        fail("End of file reached prematurely.");
    if (progress)
        progress->setProgress(1);
    return volume;
}

} // namespace zopImaging
