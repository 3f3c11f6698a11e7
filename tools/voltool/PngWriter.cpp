/*
 * Builds the complete PNG in memory and opens the output only at the end, so a compression failure
 * leaves any existing file untouched. Pixel rows are gathered and deflated with zlib, then wrapped
 * in chunks that are appended to the signature in the order written to disk.
 */
#include "PngWriter.h"

#include <zlib.h>

#include <cstdio>

namespace
{

void putBigEndian(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

// One chunk: length, type, data, CRC over type and data.
void appendChunk(std::vector<uint8_t>& out, char const* type, std::vector<uint8_t> const& data)
{
    // The length covers the data alone: for the 13-byte header it is 00 00 00 0D.
    putBigEndian(out, uint32_t(data.size()));
    // Kept as an offset, not a pointer, because the inserts below may reallocate the vector.
    size_t const typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong const crc = crc32(0, out.data() + typeAt, uInt(out.size() - typeAt));
    putBigEndian(out, uint32_t(crc));
}

} // namespace

bool writeRgbaPng(std::string const& path, uint32_t width, uint32_t height, std::vector<uint8_t> const& rgba)
{
    std::vector<uint8_t> raw;
    raw.reserve(size_t(height) * (size_t(width) * 4 + 1));
    for (uint32_t y = 0; y < height; ++y)
    {
        raw.push_back(0); // no filter
        raw.insert(raw.end(), rgba.begin() + std::ptrdiff_t(size_t(y) * width * 4),
                   rgba.begin() + std::ptrdiff_t(size_t(y + 1) * width * 4));
    }
    // Starts as the worst-case size; compress2 replaces it with the real one, to which the buffer
    // is then cut.
    uLongf compressedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> compressed(compressedSize);
    if (compress2(compressed.data(), &compressedSize, raw.data(), uLong(raw.size()), 6) != Z_OK)
        return false;
    compressed.resize(compressedSize);

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    putBigEndian(header, width);
    putBigEndian(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, no interlace
    appendChunk(file, "IHDR", header);
    appendChunk(file, "IDAT", compressed);
    appendChunk(file, "IEND", {});

    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    bool const written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // Closing comes first so that it happens even after a short write, and it can itself fail
    // while flushing.
    return std::fclose(out) == 0 && written;
}
