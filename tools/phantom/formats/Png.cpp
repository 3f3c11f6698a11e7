/*
 * Builds a PNG in memory: the pixels become filtered rows, zlib packs them, and chunk frames the
 * header, the data and the end mark in that order.
 */
#include "tools/phantom/formats/Png.h"

#include <stdexcept>

#include <zlib.h>

namespace phantom
{

namespace
{

void bigEndian(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((v >> shift) & 0xFF);
}

// The length counts the data alone, while the CRC covers the four type characters as well.
void chunk(std::string& out, char const* type, std::string const& data)
{
    bigEndian(out, uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    bigEndian(out, uint32_t(crc32(0, reinterpret_cast<Bytef const*>(body.data()), uInt(body.size()))));
}

} // namespace

std::string pngFile(int width, int height, std::vector<sRGB> const& pixels)
{
    std::string raw;
    raw.reserve(size_t(height) * (size_t(width) * 3 + 1));
    for (int y = 0; y < height; ++y)
    {
        // Each row starts with its filter type; 0 means the bytes are stored unfiltered.
        raw += '\0';
        for (int x = 0; x < width; ++x)
        {
            sRGB c = pixels[size_t(y) * size_t(width) + size_t(x)];
            raw += char(c.r);
            raw += char(c.g);
            raw += char(c.b);
        }
    }
    // Worst-case size, so compress2 has room; it then overwrites packedSize with the real length
    // used to trim the buffer.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<Bytef const*>(raw.data()), uLong(raw.size()), 9) != Z_OK)
        throw std::runtime_error("PNG compression failed");
    packed.resize(packedSize);

    std::string header;
    bigEndian(header, uint32_t(width));
    bigEndian(header, uint32_t(height));
    // The explicit length keeps the zero bytes, which would otherwise end the string.
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter, no interlace
    std::string out("\x89PNG\r\n\x1a\n", 8);
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", "");
    return out;
}

} // namespace phantom
