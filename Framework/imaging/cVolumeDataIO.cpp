/*
 * Turns volume files into c3DImage objects and back. Reading starts with the type line and header
 * block, goes on to header checks and then to a reader for the type of body; a stream with no
 * known type line is rewound and tried as a raw volume. Brick bodies are gathered into one growing
 * buffer, which is then copied into the volume's own storage and indexed brick by brick. The state
 * these functions share is the stream position: they continue where the last one stopped, so the
 * order of calls is the order of the file. The exporters write the same layout through one header
 * writer, and a change to a field on one side needs the same change on the other.
 */
#include "imaging/cVolumeDataIO.h"

#include "core/cExceptionBase.h"
#include "core/cProgress.h"
#include "core/cString.h"
#include "imaging/cColor6BitBrickVolume.h"
#include "imaging/cRawVolume.h"
#include "imaging/cUncompressedVolume.h"
#include "imaging/cVariableBitBrickVolume.h"
#include "io/cInputStream.h"
#include "io/cOutputStream.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace zopImaging
{

namespace
{

char const* const kMaskType = "VariableBitBrickVolume";
char const* const kColourType = "Color6BitBrickVolume";
char const* const kUncompressedType = "UncompressedVolume";

[[noreturn]] void fail(char const* message)
{
    throw zopCore::cExceptionBase(message);
}

// A null progress is allowed and reports nothing, so callers need no test of their own.
void report(cVolumeDataIO::Progress const& progress, float fraction)
{
    if (progress)
        progress->setProgress(fraction);
}

// Fills the value with the bytes as stored, so T must be a plain value type. Nothing is swapped
// here: a caller that reads a reversed file swaps the result itself, as readMask does with a
// brick's head word.
template <typename T>
T readValue(zopIO::cInputStream& stream)
{
    T value;
    cVolumeDataIO::readExact(stream, &value, sizeof value);
    return value;
}

// The stream counts bytes in an int, so large blocks go out in pieces of at most 2^30 bytes: 3 GiB
// takes three writes. A short write is an error and is not retried.
void writeBytes(zopIO::cOutputStream& stream, void const* bytes, uint64_t size)
{
    auto const* cursor = static_cast<char const*>(bytes);
    while (size > 0)
    {
        int const piece = int(std::min<uint64_t>(size, 1u << 30));
        if (stream.write(cursor, piece) != piece)
            fail("Could not write volume data.");
        cursor += piece;
        size -= uint64_t(piece);
    }
}

// The type of the value sets the width of the field in the file, which is why callers cast first,
// as with the 16-bit label count of a mask file.
template <typename T>
void writeValue(zopIO::cOutputStream& stream, T const& value)
{
    writeBytes(stream, &value, sizeof value);
}

uint32_t reverse32(uint32_t v)
{
    return __builtin_bswap32(v);
}

// A power of two from 1 to 32. The brick arithmetic turns the edge into a shift with countr_zero,
// which gives a right result for powers of two alone; an edge of 0 would give a shift of 32.
bool isBrickEdge(uint32_t edge)
{
    return edge >= 1 && edge <= 32 && std::has_single_bit(edge);
}

// The header's sizes as the volume's geometry.
Vector3u sizeOf(cVolumeDataIO::sHeader const& h)
{
    return {h.mSize[0], h.mSize[1], h.mSize[2]};
}
Vector3i offsetOf(cVolumeDataIO::sHeader const& h)
{
    // The header keeps offsets as raw 32-bit words that hold signed values: 0xFFFFFFF8 becomes -8.
    return {int32_t(h.mOffset[0]), int32_t(h.mOffset[1]), int32_t(h.mOffset[2])};
}
Vector3f voxelSizeOf(cVolumeDataIO::sHeader const& h)
{
    return {h.mVoxelSize[0], h.mVoxelSize[1], h.mVoxelSize[2]};
}

// Checks that count items of itemSize bytes can still be in the stream.
void checkRemaining(zopIO::cInputStream& stream, uint64_t count, uint64_t itemSize)
{
    // Dividing the bytes left avoids the overflow that count * itemSize could have. With 100 bytes
    // left and items of 26 bytes, 100 / 26 = 3, so a count of 4 fails. A stream of unknown length
    // passes here, and a shortage then shows up in the read itself.
    int64_t const left = cVolumeDataIO::bytesLeft(stream);
    if (left >= 0 && (itemSize != 0 && count > uint64_t(left) / itemSize))
        fail("End of file reached prematurely.");
}

// True when no value is infinite or NaN and at least one differs from zero. An axis such as (0,
// -1, 0) therefore passes, while (0, 0, 0) does not; for a single value it simply means finite and
// not zero.
bool isFiniteNonZero(float const* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return std::any_of(values, values + count, [](float v) { return v != 0; });
}

} // namespace

void cVolumeDataIO::checkHeader(sHeader const& h)
{
    // readHeader takes the version from the low seven bits of a byte without judging it, so both
    // ends need a test here: a byte of 0x80 decodes to version 0 and 0x85 to version 5.
    if (h.mVersion < 1 || h.mVersion > 4)
        throw zopCore::cExceptionBase(
            zopCore::cString::format("Unsupported volume file version %d.", int(h.mVersion)));
    for (float size : h.mVoxelSize)
        if (!isFiniteNonZero(&size, 1))
            fail("Volume file has a voxel size that is zero or not finite.");
    for (float const* axis : {h.mXAxis, h.mYAxis, h.mZAxis})
        if (!isFiniteNonZero(axis, 3))
            fail("Volume file has an axis that is zero or not finite.");
}

namespace
{

// Both ends of the range belong to it, matching the last brick that selectBricks gives.
bool inside(Vector3u const& b, Vector3u const& first, Vector3u const& last)
{
    for (int a = 0; a < 3; ++a)
        if (b[a] < first[a] || b[a] > last[a])
            return false;
    return true;
}

// Reads the bricks of a body into one storage: Reader reads one brick into a
// vector and answers its unit count; bricks outside [first, last] are skipped.
template <typename Unit, typename Volume, typename ReadBrick>
void readBricks(zopIO::cInputStream& stream, Volume& volume, Vector3u const& counts, Vector3u const& first,
                Vector3u const& last, cVolumeDataIO::Progress const& progress, ReadBrick&& readBrick)
{
    report(progress, 0);
    if (volume.getBrickTotal() == 0)
    {
        volume.allocateBricks(0);
        return;
    }
    // Positions are kept as offsets into the storage, not as pointers, because the vector may move
    // its contents as it grows. They become pointers once the data has reached its final place.
    std::vector<Unit> storage;
    std::vector<uint64_t> starts;
    // The brick total was bounded by the stream's remaining bytes; a stream of
    // unknown length grows the table as bricks arrive.
    if (cVolumeDataIO::bytesLeft(stream) >= 0)
        starts.reserve(volume.getBrickTotal());
    Vector3u const& own = volume.getBrickCounts();
    // Packed bricks differ in length and follow each other without gaps, so the bricks before the
    // range have to be stepped over one by one from the start of the body. Slabs after last.z are
    // left unread, so the stream need not stand at the end of the body afterwards.
    for (uint32_t z = 0; z <= last.z; ++z)
    {
        for (uint32_t y = 0; y < counts.y; ++y)
            for (uint32_t x = 0; x < counts.x; ++x)
            {
                bool const wanted = inside({x, y, z}, first, last);
                uint64_t const start = storage.size();
                // The reader must move the stream on by exactly one brick whether it keeps or
                // skips it, or the next brick would be read from the wrong place.
                readBrick(storage, !wanted);
                if (!wanted)
                {
                    storage.resize(start);
                    continue;
                }
                starts.push_back(start);
            }
        // Progress counts slabs of the range alone: with first.z = 2 and last.z = 5, finishing
        // slab 3 reports 2 / 4 = 0.5.
        if (z >= first.z)
            report(progress, float(z - first.z + 1) / float(last.z - first.z + 1));
    }
    // The volume's grid comes from the reduced header and the starts from the brick range. They
    // must agree, since the loop below takes one start for each brick of the volume's grid.
    if (starts.size() != volume.getBrickTotal())
        fail("Malformed volume file.");
    auto** table = static_cast<Unit**>(volume.allocateBricks(storage.size()));
    if (!table)
        return;
    std::copy(storage.begin(), storage.end(), table[0]);
    // Taken before the loop, because the loop overwrites the table's entries, the first one
    // included, and the start of the storage would be lost.
    Unit* base = table[0];
    // The bricks were read in file order, which is the volume's own brick order
    // (x fastest) restricted to the range.
    uint32_t n = 0;
    for (uint32_t z = 0; z < own.z; ++z)
        for (uint32_t y = 0; y < own.y; ++y)
            for (uint32_t x = 0; x < own.x; ++x, ++n)
                table[volume.getBrickIndex(x, y, z)] = base + starts[n];
}

} // namespace

// A stream may hand over fewer bytes than asked for, so the read repeats until the size is
// reached; a result of zero or less counts as the end of the file. A size of 0 leaves the stream
// untouched.
void cVolumeDataIO::readExact(zopIO::cInputStream& stream, void* buffer, uint64_t size)
{
    auto* cursor = static_cast<char*>(buffer);
    while (size > 0)
    {
        int const got = stream.read(cursor, int(std::min<uint64_t>(size, 1u << 30)));
        if (got <= 0)
            fail("End of file reached prematurely.");
        cursor += got;
        size -= uint64_t(got);
    }
}

void cVolumeDataIO::skipExact(zopIO::cInputStream& stream, uint64_t size)
{
    if (size == 0)
        return;
    // Where the length is known, a skip past the end fails before the stream is moved.
    checkRemaining(stream, size, 1);
    if (uint64_t(stream.skip(int64_t(size))) != size)
        fail("End of file reached prematurely.");
}

int64_t cVolumeDataIO::bytesLeft(zopIO::cInputStream& stream)
{
    int64_t const size = stream.getSize();
    int64_t const position = stream.getPosition();
    if (size < 0 || position < 0)
        return -1;
    // A position past the end counts as nothing left. The result is therefore -1 for unknown or at
    // least 0, and callers test for left >= 0 before they cast it to unsigned.
    return std::max<int64_t>(0, size - position);
}

// Returns false when the type line is not recognised, which lets readVolume try the raw format,
// but throws when a recognised type line is followed by a header that is cut short. Bytes are
// consumed in both cases, so the caller has to rewind before another attempt.
bool cVolumeDataIO::readHeader(zopIO::cInputStream& stream, std::string& typeName, sHeader& header,
                               bool& reversed)
{
    typeName.clear();
    // Stops after 100 characters, so binary data without a line feed is not collected without end.
    // The test on the first character turns most other data away after one byte.
    for (int n = 0; n < 100; ++n)
    {
        char c;
        if (stream.read(&c, 1) != 1)
            return false;
        if (n == 0 && c != 'V' && c != 'C' && c != 'U' && c != 'N')
            return false;
        if (c == '\n')
            break;
        typeName.push_back(c);
    }
    // Returns with header and reversed as the caller set them, so they need to be initialised
    // before the call. The stream now stands after the first line.
    if (typeName.rfind("NRRD", 0) == 0)
        return true;
    auto const equalsIgnoringCase = [&](char const* name)
    {
        return std::equal(typeName.begin(), typeName.end(), name, name + std::strlen(name),
                          [](char a, char b)
                          { return std::tolower(uint8_t(a)) == std::tolower(uint8_t(b)); });
    };
    if (!equalsIgnoringCase(kMaskType) && !equalsIgnoringCase(kColourType) &&
        !equalsIgnoringCase(kUncompressedType))
        return false;

    // One version byte and ten 32-bit words: brick edge, three sizes, three offsets and three
    // voxel sizes, 1 + 40 = 41 bytes.
    uint8_t block[41];
    readExact(stream, block, sizeof block);
    uint8_t const versionByte = block[0];
    // The version byte also carries the byte order. With the high bit set the words are taken as
    // they lie, so 0x84 is version 4 unswapped, while a plain 4 is version 4 with swapped words.
    // The values 255 and 0 both mean version 1, unswapped and swapped in turn.
    reversed = versionByte == 0 || (versionByte != 255 && (versionByte & 0x80) == 0);
    header.mVersion = versionByte == 255 || versionByte == 0 ? 1 : versionByte & 0x7F;
    uint32_t words[10];
    std::memcpy(words, block + 1, sizeof words);
    // The swap works on the integer words, before the last three are copied out as floats, so no
    // float ever holds a half-converted pattern.
    if (reversed)
        for (uint32_t& w : words)
            w = reverse32(w);
    header.mBrickEdge = words[0];
    std::memcpy(header.mSize, words + 1, 12);
    std::memcpy(header.mOffset, words + 4, 12);
    std::memcpy(header.mVoxelSize, words + 7, 12);
    // From version 3 on the header fills kHeaderSize bytes. Version 4 takes 41 + 48 + 1 + 1024 +
    // 975 = 2089 and version 3 takes 41 + 48 + 2000 = 2089. A field added here must come out of
    // the skipped bytes, or the body would start at the wrong place.
    if (header.mVersion >= 3 && versionByte != 255)
    {
        float axes[12];
        readExact(stream, axes, sizeof axes);
        std::memcpy(header.mXAxis, axes, 12);
        std::memcpy(header.mYAxis, axes + 3, 12);
        std::memcpy(header.mZAxis, axes + 6, 12);
        std::memcpy(header.mOrigin, axes + 9, 12);
        if (header.mVersion >= 4)
        {
            readExact(stream, &header.mBrickIndexFlag, 1);
            readExact(stream, header.mText, sizeof header.mText);
            // A text that fills the whole field loses its last byte, so that mText ends with a
            // zero.
            header.mText[sizeof header.mText - 1] = 0;
            skipExact(stream, 975);
        }
        else
            skipExact(stream, 2000);
    }
    return true;
}

// Unlike readHeader, a stream that is too short gives false here and no exception, since this is
// the last format tried and the caller reports the failure.
bool cVolumeDataIO::readRawHeader(zopIO::cInputStream& stream, sRawHeader& header)
{
    header = sRawHeader();
    uint8_t b[256];
    int got = 0;
    while (got < 256)
    {
        int const n = stream.read(b + got, 256 - got);
        if (n <= 0)
            return false;
        got += n;
    }
    // A last byte of 0xFF marks the extended layout, where byte 128 tells the byte order. Without
    // it the fields are taken as big-endian.
    bool const extended = b[255] == 0xFF;
    bool big = extended ? b[128] == 1 : true;
    auto u16 = [&](int at)
    { return big ? uint16_t(b[at] << 8 | b[at + 1]) : uint16_t(b[at + 1] << 8 | b[at]); };
    header.mMarker = u16(0);
    if (header.mMarker == 0)
        return false;
    // A marker that reads as 1 shows that the assumed order was the wrong one. The bytes 00 01
    // read as big-endian give 1, so the later fields are read as little-endian. u16 refers to big
    // itself, so it follows the change.
    if (header.mMarker == 1)
    {
        big = !big;
        header.mMarker = big ? 256 : 1;
    }
    header.mBigEndian = big ? 1 : 0;
    header.mDataKind = b[2];
    header.mFormatCode = b[2] == 5 ? 2 : 0;
    // The sizes lie at bytes 3, 5 and 7 and the offsets at 9, 11 and 13. Both are unsigned 16-bit
    // values, so an offset from this header is not negative.
    for (int a = 0; a < 3; ++a)
    {
        header.mSize[a] = u16(3 + 2 * a);
        header.mOffset[a] = u16(9 + 2 * a);
    }
    if (extended)
    {
        // The voxel sizes are read twice, as they lie and in the header's byte order. If the
        // ordered first value is below 0.01, the plain reading is used for all three axes. On a
        // little-endian host the bytes 00 00 80 3F are 1.0 as they lie but about 4.6e-41 once
        // swapped, so the plain reading wins.
        float stored[3];
        std::memcpy(stored, b + 129, 12);
        float ordered[3];
        for (int a = 0; a < 3; ++a)
        {
            uint32_t bits;
            std::memcpy(&bits, b + 129 + 4 * a, 4);
            if (big)
                bits = reverse32(bits);
            std::memcpy(&ordered[a], &bits, 4);
        }
        float const* chosen = ordered[0] < 0.01f ? stored : ordered;
        std::copy(chosen, chosen + 3, header.mVoxelSize);
        for (int a = 0; a < 3; ++a)
            header.mSecondSize[a] = u16(141 + 2 * a);
    }
    return true;
}

// Needs a power-of-two edge, which checkBrickHeader makes sure of. brickCounts describes the grid
// of the whole file, whereas the header is cut down to the chosen bricks; a caller that still
// needs the file's own size or offset must save it first.
void cVolumeDataIO::selectBricks(Vector3u const& requestedMin, Vector3u const& requestedMax, sHeader& header,
                                 Vector3u& brickCounts, Vector3u& firstBrick, Vector3u& lastBrick)
{
    int const s = std::countr_zero(header.mBrickEdge);
    int64_t const b = int64_t(header.mBrickEdge);
    int64_t low[3], high[3];
    bool ok = true;
    for (int a = 0; a < 3; ++a)
    {
        // Rounds up to whole bricks: size 100 with edge 32 gives (100 + 31) >> 5 = 4. The 64-bit
        // sum cannot wrap for sizes near 2^32.
        brickCounts[a] = uint32_t((uint64_t(header.mSize[a]) + uint64_t(b) - 1) >> s);
        int64_t const offset = int64_t(int32_t(header.mOffset[a]));
        // low is the offset rounded down and high the end rounded up to a multiple of the edge.
        // Integer division rounds towards zero, so negative values need their own branch. With
        // edge 32, offset -5 and size 100, low is -32 and the end of 95 gives a high of 96.
        low[a] = offset >= 0 ? offset / b * b : -((-offset + b - 1) / b * b);
        int64_t const end = offset + int64_t(header.mSize[a]);
        high[a] = end >= 0 ? (end + b - 1) / b * b : -((-end) / b * b);
        // An axis with equal bounds asks for its whole length and is not checked. A failure is
        // noted rather than thrown at once, because the message gives the ranges of the three
        // axes.
        if (requestedMin[a] != requestedMax[a] &&
            !(int64_t(requestedMin[a]) >= low[a] && int64_t(requestedMax[a]) < high[a] &&
              requestedMin[a] <= requestedMax[a]))
            ok = false;
    }
    if (!ok)
        throw zopCore::cExceptionBase(zopCore::cString::format(
            "Requested bounds are outside the bounds of the volume ([%d, %d] x [%d, %d] x [%d, %d]).",
            int(low[0]), int(high[0]), int(low[1]), int(high[1]), int(low[2]), int(high[2])));
    for (int a = 0; a < 3; ++a)
    {
        if (requestedMin[a] == requestedMax[a] || brickCounts[a] == 0)
        {
            // The size and offset of a whole axis stay as they are in the file. An empty axis gets
            // the range 0 to 0, which is not walked, since readBricks returns early for a volume
            // without bricks.
            firstBrick[a] = 0;
            lastBrick[a] = brickCounts[a] == 0 ? 0 : brickCounts[a] - 1;
            continue;
        }
        // Signed arithmetic: a request below an offset that is not a multiple of
        // the edge starts at the first brick rather than underflowing.
        int64_t const offset = int64_t(int32_t(header.mOffset[a]));
        int64_t const first = std::max<int64_t>(0, (int64_t(requestedMin[a]) - offset) >> s);
        int64_t const last =
            std::clamp<int64_t>((int64_t(requestedMax[a]) - offset) >> s, first, int64_t(brickCounts[a]) - 1);
        firstBrick[a] = uint32_t(first);
        lastBrick[a] = uint32_t(last);
        // The new box covers whole bricks, not the exact request. With offset 0, size 100 and edge
        // 32, a request of 40 to 70 takes bricks 1 and 2, so the offset becomes 32 and the size
        // 64.
        header.mOffset[a] = uint32_t(offset + (first << s));
        header.mSize[a] = uint32_t((last - first + 1) << s);
    }
}

uint64_t cVolumeDataIO::checkBrickGrid(zopIO::cInputStream& stream, sHeader const& header,
                                       uint64_t bytesPerBrick)
{
    int const s = std::countr_zero(header.mBrickEdge);
    uint64_t total = 1;
    bool tooMany = false;
    for (uint32_t size : header.mSize)
    {
        uint64_t const count = (uint64_t(size) + header.mBrickEdge - 1) >> s;
        // Tested before the multiplication, so the product stays below 2^32. Counts of 2048, 2048
        // and 1024 make 2^32 bricks: 4194304 is more than UINT32_MAX / 1024 = 4194303, and the
        // grid is refused. Once set, the flag stays set, even if a later axis is empty.
        tooMany |= count != 0 && total > UINT32_MAX / count;
        total *= tooMany ? 1 : count;
    }
    int64_t const left = bytesLeft(stream);
    if (tooMany || (left >= 0 && total > uint64_t(left) / bytesPerBrick))
        fail("Malformed volume file.");
    return total;
}

void cVolumeDataIO::applyHeader(c3DImage& volume, sHeader const& header)
{
    volume.setOrientation({header.mXAxis[0], header.mXAxis[1], header.mXAxis[2]},
                          {header.mYAxis[0], header.mYAxis[1], header.mYAxis[2]},
                          {header.mZAxis[0], header.mZAxis[1], header.mZAxis[2]});
    // This is the version writeHeader asks the volume for when it is called with version 0.
    volume.setFormatVersion(header.mVersion);
}

namespace
{

void checkBrickHeader(zopIO::cInputStream& stream, cVolumeDataIO::sHeader const& header,
                      uint64_t bytesPerBrick)
{
    // Must come before the grid check, which shifts by the edge's bit position.
    if (!isBrickEdge(header.mBrickEdge))
        fail("Malformed volume file.");
    cVolumeDataIO::checkBrickGrid(stream, header, bytesPerBrick);
}

// A label's box, in the voxel coordinates the offset shifts (as unsigned
// values, the way the bounds are built), must be ordered and lie within the
// bricks of the file's whole grid.
void checkLabelBox(cVolumeDataIO::sHeader const& header, zopMath::cBoundingBox<uint32_t> const& box)
{
    for (int a = 0; a < 3; ++a)
    {
        // The unsigned subtraction wraps, which lets one comparison cover both sides. With an
        // offset of -8, a stored bound of 0xFFFFFFFC gives 4, while a bound below the offset
        // becomes a huge number and fails. With size 100 and edge 32 the extent is 128, so 127 is
        // accepted and 128 is not.
        uint32_t const low = box.minimum[a] - header.mOffset[a];
        uint32_t const high = box.maximum[a] - header.mOffset[a];
        uint64_t const extent =
            (uint64_t(header.mSize[a]) + header.mBrickEdge - 1) / header.mBrickEdge * header.mBrickEdge;
        if (low > high || high >= extent)
            fail("Mask volume file has a label bound outside the volume.");
    }
}

std::unique_ptr<c3DImage> readMask(zopIO::cInputStream& stream, cVolumeDataIO::sHeader header, bool reversed,
                                   Vector3u const& requestedMin, Vector3u const& requestedMax,
                                   cVolumeDataIO::Progress const& progress)
{
    if (header.mVersion == 1)
        fail("Legacy mask volume files not supported.");
    // Each packed mask brick takes two words at least.
    checkBrickHeader(stream, header, 4);
    // Kept because selectBricks shrinks header, while the label boxes in the file refer to the
    // whole volume even when part of it is read.
    cVolumeDataIO::sHeader const whole = header;
    Vector3u counts, first, last;
    cVolumeDataIO::selectBricks(requestedMin, requestedMax, header, counts, first, last);
    auto volume = std::make_unique<cVariableBitBrickVolume>(header.mBrickEdge);
    volume->setGeometry(sizeOf(header), offsetOf(header), voxelSizeOf(header), header.mBrickEdge);
    cVolumeDataIO::applyHeader(*volume, header);
    if (header.mVersion >= 3)
    {
        uint16_t const count = readValue<uint16_t>(stream);
        // An entry is a 16-bit label and six 32-bit bounds, 2 + 24 = 26 bytes without padding, so
        // the fields are copied out one at a time.
        checkRemaining(stream, count, 26);
        auto& bounds = volume->getValueBounds();
        bounds = cVariableBitBrickVolume::ValueBounds(std::max<uint32_t>(count, 256));
        for (uint32_t e = 0; e < count; ++e)
        {
            uint8_t entry[26];
            cVolumeDataIO::readExact(stream, entry, sizeof entry);
            uint16_t label;
            zopMath::cBoundingBox<uint32_t> box;
            std::memcpy(&label, entry, 2);
            std::memcpy(&box.minimum.x, entry + 2, 4);
            std::memcpy(&box.minimum.y, entry + 6, 4);
            std::memcpy(&box.minimum.z, entry + 10, 4);
            std::memcpy(&box.maximum.x, entry + 14, 4);
            std::memcpy(&box.maximum.y, entry + 18, 4);
            std::memcpy(&box.maximum.z, entry + 22, 4);
            checkLabelBox(whole, box);
            // If a label occurs twice, its first box is kept.
            if (!bounds.contains(label))
                bounds.insert(label, box);
        }
    }
    cVariableBitBrick const& brick = volume->getWorkingBrick();
    // The largest word count accepted from a brick's head. It limits the resize below, so a
    // damaged head fails here instead of asking for a huge buffer.
    uint32_t const maxWords = 1 + 4096 + brick.getVolume();
    readBricks<uint16_t>(stream, *volume, counts, first, last, progress,
                         [&](std::vector<uint16_t>& storage, bool skip)
                         {
                             // The head word alone tells the length of the packed brick, so it is
                             // read and swapped first. The later sizes use words - 1 because the
                             // head has already been taken from the stream.
                             uint16_t head = readValue<uint16_t>(stream);
                             if (reversed)
                                 head = __builtin_bswap16(head);
                             uint32_t const words = brick.getPackedSizeOf(&head);
                             if (words > maxWords)
                                 fail("Malformed brick.");
                             if (skip)
                             {
                                 cVolumeDataIO::skipExact(stream, 2 * uint64_t(words - 1));
                                 return;
                             }
                             size_t const start = storage.size();
                             storage.resize(start + words);
                             storage[start] = head;
                             cVolumeDataIO::readExact(stream, storage.data() + start + 1,
                                                      2 * uint64_t(words - 1));
                             // Swapping has to be finished before the form is checked. It starts
                             // after the head, which was swapped above; swapping it again would
                             // undo that.
                             if (reversed)
                                 for (size_t w = start + 1; w < storage.size(); ++w)
                                     storage[w] = __builtin_bswap16(storage[w]);
                             if (!brick.isWellFormed(storage.data() + start, words))
                                 fail("Malformed brick.");
                         });
    return volume;
}

std::unique_ptr<c3DImage> readColour(zopIO::cInputStream& stream, cVolumeDataIO::sHeader header,
                                     Vector3u const& requestedMin, Vector3u const& requestedMax,
                                     cVolumeDataIO::Progress const& progress)
{
    if (header.mVersion == 1)
        fail("Legacy color volume files not supported.");
    bool const indexed = header.mVersion >= 4 && header.mBrickIndexFlag;
    // Each packed colour brick takes four bytes at least, and an entry of the
    // brick-end table as well when the file has one.
    checkBrickHeader(stream, header, indexed ? 8 : 4);
    auto const storedCount = [&](int a)
    { return uint32_t((uint64_t(header.mSize[a]) + header.mBrickEdge - 1) / header.mBrickEdge); };
    // Worked out before selectBricks reduces the header, because the tables in the file cover its
    // whole grid.
    Vector3u const storedCounts{storedCount(0), storedCount(1), storedCount(2)};
    Vector3u counts, first, last;
    cVolumeDataIO::selectBricks(requestedMin, requestedMax, header, counts, first, last);
    auto volume = std::make_unique<cColor6BitBrickVolume>(header.mBrickEdge);
    volume->setGeometry(sizeOf(header), offsetOf(header), voxelSizeOf(header), header.mBrickEdge);
    cVolumeDataIO::applyHeader(*volume, header);
    if (indexed)
    {
        // The bricks are read in sequence, so the tables are stepped over: 8 bytes for each slab
        // and 4 for each brick. A grid of 4 x 4 x 2 has 16 + 128 = 144 bytes of them.
        // checkBrickHeader has limited the brick count, so the product cannot overflow.
        uint64_t const total = uint64_t(storedCounts.x) * storedCounts.y * storedCounts.z;
        cVolumeDataIO::skipExact(stream, uint64_t(storedCounts.z) * 8);
        checkRemaining(stream, total, 4);
        cVolumeDataIO::skipExact(stream, total * 4);
    }
    cColor6BitBrick const& brick = volume->getWorkingBrick();
    readBricks<uint8_t>(stream, *volume, counts, first, last, progress,
                        [&](std::vector<uint8_t>& storage, bool skip)
                        {
                            // The first byte is enough to tell the packed size, so a skipped brick
                            // costs one small read and a skip of the rest.
                            uint8_t const head = readValue<uint8_t>(stream);
                            size_t const size = cColor6BitBrick::getPackedSize(&head);
                            if (skip)
                            {
                                cVolumeDataIO::skipExact(stream, size - 1);
                                return;
                            }
                            size_t const start = storage.size();
                            storage.resize(start + size);
                            storage[start] = head;
                            cVolumeDataIO::readExact(stream, storage.data() + start + 1, size - 1);
                            if (!brick.isWellFormed(storage.data() + start, size))
                                fail("Malformed brick.");
                        });
    return volume;
}

// The voxel format of an uncompressed volume, once the stream is known to
// hold its voxels; the stream then stands at them.
uint32_t readUncompressedFormat(zopIO::cInputStream& stream, cVolumeDataIO::sHeader const& header)
{
    uint32_t const format = readValue<uint32_t>(stream);
    // A size of 0 bytes per voxel is the sign of a format that is not known.
    if (cUncompressedVolume::bytesPerVoxelOf(format) == 0)
        fail("Unsupported voxel format.");
    uint64_t const size = cUncompressedVolume::dataSizeOf(format, sizeOf(header));
    int64_t const left = cVolumeDataIO::bytesLeft(stream);
    Vector3u const dims = sizeOf(header);
    // A data size of 0 is right when a dimension is 0. With three dimensions above 0 it is taken
    // as a sign that the size did not fit.
    bool const overflow = size == 0 && dims.x != 0 && dims.y != 0 && dims.z != 0;
    // Where the length is unknown there is nothing to compare with, so a fixed limit of 2^34 bytes
    // (16 GiB) stands in for it before memory is allocated.
    if (overflow || (left >= 0 && size > uint64_t(left)) || (left < 0 && size > (uint64_t(1) << 34)))
        fail("End of file reached prematurely.");
    return format;
}

std::unique_ptr<c3DImage> readUncompressed(zopIO::cInputStream& stream, cVolumeDataIO::sHeader const& header)
{
    uint32_t const format = readUncompressedFormat(stream, header);
    auto volume =
        std::make_unique<cUncompressedVolume>(format, sizeOf(header), offsetOf(header), voxelSizeOf(header));
    cVolumeDataIO::applyHeader(*volume, header);
    cVolumeDataIO::readExact(stream, volume->getData(), volume->getDataSize());
    volume->assignEmptyValue();
    return volume;
}

} // namespace

// The requested bounds reach the mask and colour readers. Uncompressed, raw and NRRD volumes are
// read without regard to them.
std::unique_ptr<c3DImage> cVolumeDataIO::readVolume(zopIO::cInputStream& stream, Progress const& progress,
                                                    Vector3u const& requestedMin,
                                                    Vector3u const& requestedMax)
{
    sHeader header;
    initHeader(header);
    std::string typeName;
    bool reversed = false;
    if (!readHeader(stream, typeName, header, reversed))
    {
        sRawHeader raw;
        // readHeader has already consumed bytes, and the raw header starts at the very first one,
        // so the stream must go back. A stream that cannot do so ends here as an unknown format.
        if (!stream.reset() || !readRawHeader(stream, raw))
            fail("Unrecognized file format.");
        return std::make_unique<cRawVolume>(stream, raw);
    }
    // NRRD files are left out because they have no header block: their header still holds the
    // initial version 0, which checkHeader would refuse.
    if (typeName == kMaskType || typeName == kColourType || typeName == kUncompressedType)
        checkHeader(header);
    if (typeName == kMaskType)
        return readMask(stream, header, reversed, requestedMin, requestedMax, progress);
    if (typeName == kColourType)
        return readColour(stream, header, requestedMin, requestedMax, progress);
    if (typeName == kUncompressedType)
        return readUncompressed(stream, header);
    if (typeName.rfind("NRRD", 0) == 0)
        return importNRRDVolume(stream, progress);
    fail("Unrecognized file format.");
}

std::unique_ptr<c3DImage> cVolumeDataIO::readVolumeLater(std::unique_ptr<zopIO::cInputStream> stream,
                                                         Progress const& progress)
{
    // Looking at the header first needs a way back for the other types. A stream that cannot be
    // positioned goes to readVolume untouched.
    if (stream->canSetPosition())
    {
        sHeader header;
        initHeader(header);
        std::string typeName;
        bool reversed = false;
        if (readHeader(*stream, typeName, header, reversed) && typeName == kUncompressedType)
        {
            checkHeader(header);
            uint32_t const format = readUncompressedFormat(*stream, header);
            // The stream stands at the first voxel when the volume takes it over. It belongs to
            // the volume from here on and must not be used again in this function.
            auto volume = std::make_unique<cUncompressedVolume>(format, sizeOf(header), offsetOf(header),
                                                                voxelSizeOf(header), std::move(stream));
            applyHeader(*volume, header);
            return volume;
        }
        // Back to the type line, since readVolume parses the stream from its start.
        if (!stream->reset())
            fail("Unrecognized file format.");
    }
    return readVolume(*stream, progress);
}

// Returns the version really written, which differs from the argument when that is 0. Callers that
// write parts depending on the version must go by the result.
uint8_t cVolumeDataIO::writeHeader(zopIO::cOutputStream& stream, std::string const& typeName,
                                   c3DImage const& volume, uint8_t version, std::string const& text,
                                   uint8_t brickIndexFlag)
{
    if (version == 0)
        version = volume.getFormatVersion();
    if (version < 2 || version > 4)
        fail("Only file versions 2 - 4 are supported.");
    auto const* bricks = dynamic_cast<cBrickVolume const*>(&volume);
    // A volume that is not made of bricks stores an edge of 0.
    uint32_t words[10] = {bricks ? bricks->getBrickEdge() : 0};
    std::memcpy(words + 1, &volume.getDimensions(), 12);
    std::memcpy(words + 4, &volume.getOffset(), 12);
    std::memcpy(words + 7, &volume.getVoxelSize(), 12);

    // Starts out as zeros, so the fields and reserved bytes that are not set below have a fixed
    // content in the file.
    std::vector<uint8_t> block(kHeaderSize, 0);
    // The high bit tells readHeader that the words are in the order written here and need no swap.
    block[0] = uint8_t(version | 0x80);
    std::memcpy(block.data() + 1, words, sizeof words);
    if (version >= 3)
    {
        auto const orientation = volume.getOrientationTransform();
        auto const& rotation = orientation.getRotation();
        // The axes are the unit vectors turned by the volume's rotation. With the translation they
        // fill bytes 41 to 88, just ahead of the index flag at 89.
        Vector3f const values[4] = {rotation.rotateVector({1, 0, 0}), rotation.rotateVector({0, 1, 0}),
                                    rotation.rotateVector({0, 0, 1}), orientation.getTranslation()};
        for (int v = 0; v < 4; ++v)
            std::memcpy(block.data() + 41 + 12 * v, &values[v], 12);
        block[89] = brickIndexFlag;
        // Copies at most 1023 of the 1024 bytes, so the zero at byte 1113 remains as the end of
        // the text.
        std::memcpy(block.data() + 90, text.data(), std::min<size_t>(text.size(), 1023));
    }
    writeBytes(stream, typeName.data(), typeName.size());
    writeValue(stream, '\n');
    // Version 2 ends after the ten words; readHeader takes nothing more for it, so padding here
    // would be read as the body.
    writeBytes(stream, block.data(), version == 2 ? 41 : kHeaderSize);
    return version;
}

void cVolumeDataIO::exportVariableBitBrickVolume(cVariableBitBrickVolume& volume,
                                                 zopIO::cOutputStream& stream, Progress const& progress,
                                                 uint8_t version)
{
    version = writeHeader(stream, kMaskType, volume, version, {});
    if (version >= 3)
    {
        auto const& bounds = volume.getValueBounds();
        // From version 3 on the label boxes are part of the file, so they must exist and must
        // match the bricks. Bricks with pending changes could make them out of date.
        if (bounds.isEmpty())
            fail("Mask bound set must be constructed before exporting version 3 or above.");
        if (volume.hasModifiedBricks())
            fail("Mask bound set must be updated before exporting version 3 or above.");
        writeValue(stream, uint16_t(bounds.size()));
        bounds.forEach(
            [&](auto const& item)
            {
                writeValue(stream, item.first);
                zopMath::cBoundingBox<uint32_t> const& box = item.second;
                uint32_t const corners[6] = {box.minimum.x, box.minimum.y, box.minimum.z,
                                             box.maximum.x, box.maximum.y, box.maximum.z};
                writeBytes(stream, corners, sizeof corners);
            });
    }
    cVariableBitBrick const& working = volume.getWorkingBrick();
    cVariableBitBrick empty(uint8_t(volume.getBrickEdge()));
    Vector3u const& counts = volume.getBrickCounts();
    for (uint32_t z = 0; z < counts.z; ++z)
    {
        for (uint32_t y = 0; y < counts.y; ++y)
            for (uint32_t x = 0; x < counts.x; ++x)
            {
                uint32_t const index = volume.getBrickIndex(x, y, z);
                // An edited brick in the cache takes precedence over its packed form, which may
                // lack the edits. Without an edit cache the lookup is left out.
                cVariableBitBrick* cached =
                    volume.getEditCache() ? volume.getCachedBrick(index, false) : nullptr;
                if (!cached && volume.getPackedBrick(index))
                {
                    // An unedited brick is copied in its packed form, without unpacking; the size
                    // is in 16-bit words, hence the factor 2.
                    uint16_t const* packed = volume.getPackedBrick(index);
                    writeBytes(stream, packed, 2 * uint64_t(working.getPackedSizeOf(packed)));
                    continue;
                }
                // A place with neither a cached nor a packed brick still gets an empty brick,
                // because the reader expects one for each place in the grid.
                cVariableBitBrick& source = cached ? *cached : empty;
                // Done before the size is asked for, since the palette affects the packed form. It
                // changes the cached brick, which is one reason the volume is not const here.
                if (cached)
                    cached->optimizePalette();
                std::vector<uint16_t> packed(source.getPackedSize().first);
                source.pack(packed.data());
                writeBytes(stream, packed.data(), 2 * packed.size());
            }
        report(progress, float(z + 1) / float(counts.z));
    }
    stream.close();
}

// The voxel format goes between header and voxels, where readUncompressedFormat looks for it. The
// stream is left open for the caller, unlike in the two brick exporters.
void cVolumeDataIO::exportUncompressedVolume(cUncompressedVolume const& volume, zopIO::cOutputStream& stream,
                                             uint8_t version)
{
    writeHeader(stream, kUncompressedType, volume, version, {});
    writeValue(stream, volume.getVoxelType());
    writeBytes(stream, volume.getData(), volume.getDataSize());
}

void cVolumeDataIO::exportColor6BitBrickVolume(cColor6BitBrickVolume const& volume,
                                               zopIO::cOutputStream& stream, Progress const& progress)
{
    // The tables come before the bricks in the file, so a first pass collects the sizes and a
    // second one writes the data. The volume must not change between the two.
    Vector3u const& counts = volume.getBrickCounts();
    std::vector<uint64_t> slabs(counts.z);
    std::vector<uint32_t> ends(volume.getBrickTotal());
    uint64_t slabStart = 0;
    for (uint32_t z = 0; z < counts.z; ++z)
    {
        slabs[z] = slabStart;
        uint64_t inSlab = 0;
        for (uint32_t y = 0; y < counts.y; ++y)
            for (uint32_t x = 0; x < counts.x; ++x)
            {
                size_t const size = volume.getPackedBrickSize(x, y, z);
                // Ends add up within a slab, and slab starts add up over the file. Brick sizes of
                // 10, none and 20 give ends of 10, 14 and 34, and the next slab starts 34 bytes
                // later. A missing brick counts as the 4 bytes written for it below.
                inSlab += size != 0 ? size : 4;
                // Ends are stored in 32 bits, so a single slab is limited to 2^32 - 1 bytes; slab
                // starts have 64 bits and may go beyond that.
                if (inSlab > UINT32_MAX)
                    fail("Colour slab too large for the brick-end table.");
                ends[volume.getBrickIndex(x, y, z)] = uint32_t(inSlab);
            }
        slabStart += inSlab;
    }
    // The last argument sets the index flag, which makes readColour step over the two tables that
    // follow.
    writeHeader(stream, kColourType, volume, 4, {}, 1);
    writeBytes(stream, slabs.data(), slabs.size() * 8);
    writeBytes(stream, ends.data(), ends.size() * 4);
    // Written in place of a missing brick. Its length must stay equal to the 4 counted in the
    // first pass, or the tables would no longer match the data.
    uint8_t const black[4] = {0, 0, 0, 0};
    for (uint32_t z = 0; z < counts.z; ++z)
    {
        for (uint32_t y = 0; y < counts.y; ++y)
            for (uint32_t x = 0; x < counts.x; ++x)
            {
                size_t size = 0;
                uint8_t const* packed = volume.getPackedBrick(x, y, z, &size);
                writeBytes(stream, packed ? packed : black, packed ? size : 4);
            }
        report(progress, float(z + 1) / float(counts.z));
    }
    stream.close();
}

} // namespace zopImaging
