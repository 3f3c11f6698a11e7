/*
 * Encodes voxel volumes into several file formats. Label and colour volumes are cut into cubic
 * bricks, x fastest, then y, then z; each brick becomes a palette plus packed indices, and the
 * bricks are joined behind a header from volumeHeader. Colour volumes take two steps:
 * packColourVolume reduces and packs the bricks, then colourVolumeFile adds the header and an
 * optional brick index. The grey-value writers store 16-bit samples without bricks, and nrrdFile
 * gzips them. Volumes and bricks alike are stored as flat arrays with x fastest.
 */
#include "tools/phantom/formats/VolumeFile.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include <zlib.h>

#include "tools/phantom/core/Output.h"

namespace phantom
{

namespace
{

// Edge of colour bricks. Label bricks take their edge from the header instead.
constexpr int kEdge = 8;
constexpr int kBrickVoxels = kEdge * kEdge * kEdge;

// Rounds up so that a partly filled brick at the far side is counted: 20 voxels with edge 8 give
// 27 / 8 = 3 bricks.
std::array<uint32_t, 3> brickCounts(std::array<uint32_t, 3> size, uint32_t edge)
{
    return {(size[0] + edge - 1) / edge, (size[1] + edge - 1) / edge, (size[2] + edge - 1) / edge};
}

template <class T>
std::vector<T> brickVoxels(std::vector<T> const& voxels, std::array<uint32_t, 3> size, uint32_t edge,
                           uint32_t bx, uint32_t by, uint32_t bz, T empty)
{
    // Starts filled with `empty`, so the part of a border brick beyond the volume keeps that value
    // and every brick has full size.
    std::vector<T> out(size_t(edge) * edge * edge, empty);
    for (uint32_t z = 0; z < edge; ++z)
        for (uint32_t y = 0; y < edge; ++y)
            for (uint32_t x = 0; x < edge; ++x)
            {
                uint32_t i = bx * edge + x, j = by * edge + y, k = bz * edge + z;
                if (i < size[0] && j < size[1] && k < size[2])
                    out[(size_t(z) * edge + y) * edge + x] = voxels[(size_t(k) * size[1] + j) * size[0] + i];
            }
    return out;
}

// Swaps the four bytes when asked: 8 becomes 0x08000000.
void putWord(cBytes& out, uint32_t v, bool reversed)
{
    if (reversed)
        v = (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
    out.u32(v);
}

// Squared distance orders colours just as the real distance does, without a root. Its maximum, 3 *
// 255 * 255 = 195075, is below the 1 << 30 that reduceBrick starts from.
int distance2(sRGB a, sRGB b)
{
    int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

// Median cut of the colours (with their counts) into at most `slots` boxes; each box gives the
// mean of its colours.
std::vector<sRGB> medianCut(std::vector<std::pair<sRGB, int>> colours, size_t slots)
{
    // The input must not be empty, because an empty box would leave count at 0 in the division
    // that forms the mean.
    std::vector<std::vector<std::pair<sRGB, int>>> boxes{colours};
    while (boxes.size() < slots)
    {
        // An index past the end means that no box has been picked yet.
        size_t pick = boxes.size();
        int widest = 0, axis = 0;
        for (size_t b = 0; b < boxes.size(); ++b)
        {
            if (boxes[b].size() < 2)
                continue;
            for (int a = 0; a < 3; ++a)
            {
                int lo = 255, hi = 0;
                for (auto const& [c, n] : boxes[b])
                {
                    int v = a == 0 ? c.r : a == 1 ? c.g : c.b;
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
                // The strict comparison lets the first box and the lowest axis win a tie, which
                // keeps the result reproducible.
                if (hi - lo > widest)
                {
                    widest = hi - lo;
                    pick = b;
                    axis = a;
                }
            }
        }
        // No box has two differing colours left, so fewer boxes than slots are returned.
        if (pick == boxes.size())
            break;
        auto& box = boxes[pick];
        // Stable, so colours equal on this axis keep their earlier order and the split does not
        // depend on the library's sort.
        std::stable_sort(box.begin(), box.end(),
                         [axis](auto const& p, auto const& q)
                         {
                             int a = axis == 0 ? p.first.r : axis == 1 ? p.first.g : p.first.b;
                             int b = axis == 0 ? q.first.r : axis == 1 ? q.first.g : q.first.b;
                             return a < b;
                         });
        // Splits by number of colours, not by voxel count: of 5 colours, 2 stay and 3 move. The
        // push_back comes last because it may reallocate boxes and invalidate the reference `box`.
        std::vector<std::pair<sRGB, int>> upper(box.begin() + long(box.size() / 2), box.end());
        box.resize(box.size() / 2);
        boxes.push_back(std::move(upper));
    }
    std::vector<sRGB> result;
    for (auto const& box : boxes)
    {
        long sum[3] = {0, 0, 0}, count = 0;
        for (auto const& [c, n] : box)
        {
            sum[0] += long(c.r) * n;
            sum[1] += long(c.g) * n;
            sum[2] += long(c.b) * n;
            count += n;
        }
        // Adding half the count rounds to nearest: a sum of 7 over 2 voxels gives (7 + 1) / 2 = 4.
        sRGB mean{(unsigned char)((sum[0] + count / 2) / count),
                  (unsigned char)((sum[1] + count / 2) / count),
                  (unsigned char)((sum[2] + count / 2) / count)};
        // Black is reserved for voxels that are exactly black. Dark colours can average to it:
        // (1,0,0), (0,1,0) and (0,0,1), one voxel each, give (1 + 1) / 3 = 0 per channel. Left
        // black, the entry would be barred to the very voxels it stands for.
        if (mean == sRGB{0, 0, 0})
            mean = {1, 1, 1};
        result.push_back(mean);
    }
    return result;
}

// Reduces one brick to at most 64 colours; returns the palette in order of first appearance and
// one index per voxel.
void reduceBrick(std::vector<sRGB> const& voxels, std::vector<sRGB>& palette, std::vector<uint8_t>& indices)
{
    std::vector<std::pair<sRGB, int>> unique; // in first appearance
    std::map<uint32_t, size_t> position;
    for (auto const& c : voxels)
    {
        uint32_t key = (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
        // emplace leaves an existing entry alone, so `it` leads to the colour's slot in unique
        // whether it is new or repeated.
        auto [it, fresh] = position.emplace(key, unique.size());
        if (fresh)
            unique.push_back({c, 0});
        ++unique[it->second].second;
    }
    std::vector<sRGB> candidates;
    // With at most 64 colours nothing is lost: each voxel finds its own colour at distance 0.
    if (unique.size() <= 64)
    {
        for (auto const& u : unique)
            candidates.push_back(u.first);
    }
    else
    {
        bool black = false;
        std::vector<std::pair<sRGB, int>> frequent, rest;
        std::vector<std::pair<sRGB, int>> byCount(unique);
        // Most frequent first; the stable sort keeps first appearance as the tie-break.
        std::stable_sort(byCount.begin(), byCount.end(),
                         [](auto const& a, auto const& b) { return a.second > b.second; });
        for (auto const& u : byCount)
        {
            // Black is set aside, and up to 32 colours covering at least 8 voxels each keep their
            // exact value. The others share the remaining slots through medianCut.
            if (u.first == sRGB{0, 0, 0})
                black = true;
            else if (u.second >= 8 && frequent.size() < 32)
                frequent.push_back(u);
            else
                rest.push_back(u);
        }
        if (black)
            candidates.push_back({0, 0, 0});
        for (auto const& f : frequent)
            candidates.push_back(f.first);
        // Black and the frequent colours take at most 33 slots, so at least 31 are left. As there
        // are more than 64 colours here, rest holds at least 32 and cannot be empty.
        auto cut = medianCut(rest, 64 - candidates.size());
        candidates.insert(candidates.end(), cut.begin(), cut.end());
    }
    // Map each voxel to its nearest candidate (black only for black), then order the palette by
    // first use.
    std::vector<int> remap(candidates.size(), -1);
    palette.clear();
    indices.assign(voxels.size(), 0);
    for (size_t v = 0; v < voxels.size(); ++v)
    {
        sRGB c = voxels[v];
        size_t best = 0;
        int bestDistance = 1 << 30;
        bool isBlack = c == sRGB{0, 0, 0};
        for (size_t k = 0; k < candidates.size(); ++k)
        {
            bool candidateBlack = candidates[k] == sRGB{0, 0, 0};
            if (candidateBlack != isBlack)
                continue;
            int d = distance2(c, candidates[k]);
            // On equal distance the earlier candidate stays.
            if (d < bestDistance)
            {
                bestDistance = d;
                best = k;
            }
        }
        // A candidate gets its palette slot when a voxel first picks it, so unpicked candidates
        // are not stored. If the first voxel picks candidate 5, that colour becomes palette entry
        // 0.
        if (remap[best] < 0)
        {
            remap[best] = int(palette.size());
            palette.push_back(candidates[best]);
        }
        indices[v] = uint8_t(remap[best]);
    }
}

} // namespace

// Packs a brick into 16-bit words: a header, the palette in order of first appearance, then the
// indices. A brick with a single label is just two words, 0 and the label.
std::vector<uint16_t> packLabelBrick(std::vector<uint16_t> const& voxels)
{
    std::vector<uint16_t> palette;
    std::vector<uint16_t> index(voxels.size());
    for (size_t v = 0; v < voxels.size(); ++v)
    {
        auto found = std::find(palette.begin(), palette.end(), voxels[v]);
        // For a new label, `found` is the end of the palette, which is the position the label is
        // about to take. The index must be read before push_back, which can invalidate the
        // iterator.
        index[v] = uint16_t(found - palette.begin());
        if (found == palette.end())
            palette.push_back(voxels[v]);
    }
    size_t n = palette.size();
    std::vector<uint16_t> out{0};
    out.insert(out.end(), palette.begin(), palette.end());
    if (n <= 1)
        return out;
    // The widths all divide 16, so no index crosses a word boundary; 3 labels take 2 bits.
    unsigned bits = n == 2 ? 1 : n <= 4 ? 2 : n <= 16 ? 4 : n <= 256 ? 8 : 16;
    // The top four bits hold the width less one and the low twelve the palette size less one: 3
    // labels give 0x1002. The palette must not exceed 4096 labels, or its size would run into the
    // width bits.
    out[0] = uint16_t((bits - 1) << 12 | (n - 1));
    size_t perWord = 16 / bits;
    // 512 voxels at 2 bits fill 64 words. The division drops a remainder, so the voxel count must
    // be a multiple of the indices per word.
    size_t words = voxels.size() * bits / 16;
    for (size_t w = 0; w < words; ++w)
    {
        uint32_t word = 0;
        // The first voxel ends up in the highest bits: 2-bit indices 1, 0, 0, 0, 0, 0, 0, 0 give
        // 0x4000.
        for (size_t k = 0; k < perWord; ++k)
            word = (word << bits) | index[w * perWord + k];
        out.push_back(uint16_t(word));
    }
    return out;
}

std::string packColourBrick(std::vector<sRGB> const& palette, std::vector<uint8_t> const& indices)
{
    if (palette.empty() || palette.size() > 64)
        throw std::invalid_argument("a colour brick holds 1 to 64 colours");
    cBytes out;
    // Stored less one, so 64 colours are written as 63.
    out.u8(unsigned(palette.size() - 1));
    for (auto const& c : palette)
    {
        out.u8(c.r);
        out.u8(c.g);
        out.u8(c.b);
    }
    // A single colour needs no indices, so such a brick is 4 bytes long.
    if (palette.size() == 1)
        return out.data();
    // 512 indices of 6 bits fill 384 bytes. The extra byte keeps the two-byte write of the last
    // voxel inside the string, and it is part of the packed brick.
    std::string index(size_t(kBrickVoxels / 4 * 3 + 1), '\0');
    for (size_t v = 0; v < indices.size(); ++v)
    {
        size_t bit = v * 6;
        unsigned value = indices[v] & 0x3F;
        // Six bits starting at `bit`, most significant first, possibly across two bytes.
        unsigned shifted = value << (10 - bit % 8);
        // Voxel 1 starts at bit 6, so its shift is 4: index 63 becomes 0x3F0, putting 0x03 in the
        // first byte and 0xF0 in the next. OR keeps the bits of neighbouring voxels and relies on
        // the zeroed start.
        index[bit / 8] = char(uint8_t(index[bit / 8]) | (shifted >> 8));
        index[bit / 8 + 1] = char(uint8_t(index[bit / 8 + 1]) | (shifted & 0xFF));
    }
    return out.data() + index;
}

std::string volumeHeader(std::string const& type, sVolumeHeader const& h)
{
    cBytes out;
    out.text(type + "\n");
    // The high bit marks words that are not reversed: version 3 gives 0x83, or 0x03 when
    // byteReversed is set.
    out.u8(unsigned(h.version) | (h.byteReversed ? 0 : 0x80));
    putWord(out, h.edge, h.byteReversed);
    for (auto v : h.size)
        putWord(out, v, h.byteReversed);
    for (auto v : h.offset)
        putWord(out, v, h.byteReversed);
    for (auto v : h.voxelSize)
    {
        uint32_t bits;
        // Copies the float's bit pattern into an integer so that putWord can swap its bytes like
        // any other word.
        std::memcpy(&bits, &v, 4);
        putWord(out, bits, h.byteReversed);
    }
    if (h.version == 2)
        return out.data();
    // Default axes; the origin is the translation of the default orientation, (0, Ey, Ez).
    float axes[9] = {1, 0, 0, 0, -1, 0, 0, 0, -1};
    for (float a : axes)
        out.f32(a);
    out.f32(0);
    // The y and z axes point backwards, so the origin moves by the full extent: 100 voxels of 0.5
    // give 50.
    out.f32(float(h.size[1] * h.voxelSize[1]));
    out.f32(float(h.size[2] * h.voxelSize[2]));
    out.u8(h.brickIndex ? 1 : 0);
    // Cutting at 1023 leaves at least one zero byte after the text in its 1024-byte field.
    std::string text = h.text.substr(0, 1023);
    out.text(text);
    out.zeros(1024 - text.size());
    // Brings the part after the voxel sizes to 36 + 12 + 1 + 1024 + 975 = 2048 bytes.
    out.zeros(975);
    return out.data();
}

// Packs the bricks before writing anything, because the table of label bounds stands ahead of them
// in the file and is gathered from their palettes.
std::string labelVolumeFile(sVolumeHeader const& h, std::vector<uint16_t> const& labels,
                            std::vector<sValueBound>* boundsOut)
{
    auto counts = brickCounts(h.size, h.edge);
    std::vector<std::vector<uint16_t>> bricks;
    std::vector<sValueBound> bounds;
    std::map<uint16_t, size_t> boundIndex;
    for (uint32_t bz = 0; bz < counts[2]; ++bz)
        for (uint32_t by = 0; by < counts[1]; ++by)
            for (uint32_t bx = 0; bx < counts[0]; ++bx)
            {
                auto packed = packLabelBrick(brickVoxels<uint16_t>(labels, h.size, h.edge, bx, by, bz, 0));
                // The palette size is read back from the packed header, whose low twelve bits hold
                // it less one; the labels then sit in words 1 to n.
                size_t n = (packed[0] & 0x0FFF) + 1;
                std::array<uint32_t, 3> lo{bx * h.edge + h.offset[0], by * h.edge + h.offset[1],
                                           bz * h.edge + h.offset[2]};
                // Bounds are inclusive and cover whole bricks, even beyond the volume: brick 1
                // with edge 8 and offset 0 spans 8 to 15. Label 0 also picks up the bounds of
                // border bricks that were padded with it.
                std::array<uint32_t, 3> hi{lo[0] + h.edge - 1, lo[1] + h.edge - 1, lo[2] + h.edge - 1};
                for (size_t p = 1; p <= n; ++p)
                {
                    uint16_t value = packed[p];
                    // boundIndex finds a label's entry while bounds keeps the order of first
                    // appearance, which is the order written.
                    auto [it, fresh] = boundIndex.emplace(value, bounds.size());
                    if (fresh)
                        bounds.push_back({value, lo, hi});
                    else
                        for (int a = 0; a < 3; ++a)
                        {
                            bounds[it->second].min[size_t(a)] =
                                std::min(bounds[it->second].min[size_t(a)], lo[size_t(a)]);
                            bounds[it->second].max[size_t(a)] =
                                std::max(bounds[it->second].max[size_t(a)], hi[size_t(a)]);
                        }
                }
                bricks.push_back(std::move(packed));
            }
    cBytes out;
    out.text(volumeHeader("VariableBitBrickVolume", h));
    if (h.version >= 3)
    {
        out.u16(unsigned(bounds.size()));
        for (auto const& b : bounds)
        {
            out.u16(b.label);
            for (auto v : b.min)
                out.u32(v);
            for (auto v : b.max)
                out.u32(v);
        }
    }
    // Bricks differ in length and follow each other without an index, so a reader must derive each
    // length from the brick's first word.
    for (auto const& brick : bricks)
        for (auto word : brick)
            out.u16(h.byteReversed ? unsigned((word >> 8) | ((word & 0xFF) << 8)) : word);
    // Handed out for every version, including those whose file has no bounds table.
    if (boundsOut)
        *boundsOut = bounds;
    return out.data();
}

// Returns the packed bricks together with `decoded`, the volume as it looks after colour
// reduction, so a caller can tell what a reader should get back.
sColourBricks packColourVolume(std::array<uint32_t, 3> size, std::vector<sRGB> const& voxels)
{
    auto counts = brickCounts(size, kEdge);
    sColourBricks result;
    result.decoded.assign(voxels.size(), {});
    for (uint32_t bz = 0; bz < counts[2]; ++bz)
        for (uint32_t by = 0; by < counts[1]; ++by)
            for (uint32_t bx = 0; bx < counts[0]; ++bx)
            {
                // Padding is black, so a border brick may carry black in its palette even if none
                // of its real voxels is black.
                auto brick = brickVoxels<sRGB>(voxels, size, kEdge, bx, by, bz, {0, 0, 0});
                std::vector<sRGB> palette;
                std::vector<uint8_t> indices;
                reduceBrick(brick, palette, indices);
                result.bricks.push_back(packColourBrick(palette, indices));
                for (int z = 0; z < kEdge; ++z)
                    for (int y = 0; y < kEdge; ++y)
                        for (int x = 0; x < kEdge; ++x)
                        {
                            uint32_t i = bx * kEdge + uint32_t(x), j = by * kEdge + uint32_t(y),
                                     k = bz * kEdge + uint32_t(z);
                            // Padding voxels have no place in the volume and are left out of
                            // `decoded`.
                            if (i < size[0] && j < size[1] && k < size[2])
                                result.decoded[(size_t(k) * size[1] + j) * size[0] + i] =
                                    palette[indices[size_t((z * kEdge + y) * kEdge + x)]];
                        }
            }
    return result;
}

std::string colourVolumeFile(sVolumeHeader const& h, sColourBricks const& bricks)
{
    auto counts = brickCounts(h.size, h.edge);
    cBytes out;
    out.text(volumeHeader("Color6BitBrickVolume", h));
    if (h.version >= 4 && h.brickIndex)
    {
        size_t perSlab = size_t(counts[0]) * counts[1];
        uint64_t slabStart = 0;
        std::vector<uint32_t> ends;
        for (uint32_t z = 0; z < counts[2]; ++z)
        {
            // Slab starts are 64-bit offsets from the first brick, and all of them precede the
            // 32-bit ends, which restart in each slab. Two slabs with brick sizes 4, 392 and 4, 4
            // give starts 0, 396 and ends 4, 396, 4, 8.
            out.u64(slabStart);
            uint32_t within = 0;
            for (size_t b = 0; b < perSlab; ++b)
            {
                within += uint32_t(bricks.bricks[z * perSlab + b].size());
                ends.push_back(within);
            }
            slabStart += within;
        }
        for (auto e : ends)
            out.u32(e);
    }
    for (auto const& b : bricks.bricks)
        out.text(b);
    return out.data();
}

std::string uncompressedVolumeFile(sVolumeHeader const& h, std::vector<int16_t> const& voxels)
{
    cBytes out;
    out.text(volumeHeader("UncompressedVolume", h));
    out.u32(1);
    // The cast keeps the two's complement bits: -1000 is stored as 0xFC18.
    for (auto v : voxels)
        out.u16(uint16_t(v));
    return out.data();
}

std::string rawVolumeFile(std::array<uint16_t, 3> size, std::array<float, 3> voxelSize,
                          std::vector<int16_t> const& voxels)
{
    cBytes out;
    out.u16(1); // marker
    out.u8(2);  // signed 16-bit voxels
    for (auto v : size)
        out.u16(v);
    out.zeros(6); // offset
    // Pads from the 15 bytes written so far to offset 128, so fields added above shorten the
    // padding and do not move what follows.
    out.zeros(128 - out.size());
    out.u8(0); // little-endian
    for (auto v : voxelSize)
        out.f32(v);
    for (auto v : size)
        out.u16(v);
    // Fills up to byte 255; the 0xFF then completes a 256-byte header, after which the voxels
    // begin.
    out.zeros(255 - out.size());
    out.u8(0xFF);
    for (auto v : voxels)
        out.u16(uint16_t(v));
    return out.data();
}

std::string nrrdFile(std::array<uint32_t, 3> size, std::array<float, 3> voxelSize,
                     std::vector<int16_t> const& voxels)
{
    std::string header = "NRRD0004\n# generated phantom grey values\ntype: short\ndimension: 3\nspace: "
                         "left-posterior-superior\n";
    header += "sizes: " + std::to_string(size[0]) + " " + std::to_string(size[1]) + " " +
              std::to_string(size[2]) + "\n";
    header += "space directions: (" + floatText(voxelSize[0]) + ",0,0) (0," + floatText(voxelSize[1]) +
              ",0) (0,0," + floatText(voxelSize[2]) + ")\n";
    // The empty line at the end separates the text header from the compressed samples.
    header += "kinds: domain domain domain\nendian: little\nencoding: gzip\nspace origin: (0,0,0)\n\n";
    cBytes samples;
    for (auto v : voxels)
        samples.u16(uint16_t(v));
    z_stream stream{};
    // Window bits of 31 are 15 plus 16, which makes zlib write a gzip wrapper, as the "encoding:
    // gzip" field requires.
    if (deflateInit2(&stream, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // Sized for the worst case so that one deflate call with Z_FINISH can complete the stream.
    std::string packed(deflateBound(&stream, uLong(samples.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(samples.data().data());
    stream.avail_in = uInt(samples.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = uInt(packed.size());
    int status = deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    // Runs before the status check so that the stream's memory is released on the failure path
    // too.
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        throw std::runtime_error("deflate failed");
    // A fixed modification time keeps the file the same from run to run.
    std::fill(packed.begin() + 4, packed.begin() + 8, '\0');
    return header + packed;
}

} // namespace phantom
