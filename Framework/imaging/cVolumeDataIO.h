#pragma once

#include "imaging/c3DImage.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zopCore
{
class cProgress;
}
namespace zopIO
{
class cInputStream;
class cOutputStream;
} // namespace zopIO

namespace zopImaging
{

class cColor6BitBrickVolume;
class cUncompressedVolume;
class cVariableBitBrickVolume;

// Reads and writes volume files: a type line ("VariableBitBrickVolume",
// "Color6BitBrickVolume" or "UncompressedVolume" and a line feed), a header
// block of versions 2 to 4 and a body of packed bricks or plain voxels; also
// legacy raw volumes behind a 256-byte header and NRRD files.
//
// Every read is checked: a file that ends early fails with "End of file
// reached prematurely.", sizes from the header are checked against the bytes
// left before anything is allocated, and every packed brick must be well
// formed ("Malformed brick.").
class cVolumeDataIO
{
public:
    using Progress = std::shared_ptr<zopCore::cProgress>;

    static constexpr size_t kHeaderSize = 2089;

    // The header block as version 4 stores it.
    struct sHeader
    {
        uint8_t mVersion = 0;
        uint32_t mBrickEdge = 0;
        uint32_t mSize[3] = {};
        uint32_t mOffset[3] = {};
        float mVoxelSize[3] = {};
        float mXAxis[3] = {1, 0, 0};
        float mYAxis[3] = {0, -1, 0};
        float mZAxis[3] = {0, 0, -1};
        float mOrigin[3] = {};
        uint8_t mBrickIndexFlag = 0;
        char mText[1024] = {};
    };

    // The legacy raw header, decoded.
    struct sRawHeader
    {
        uint16_t mMarker = 0;
        uint8_t mBigEndian = 0;
        uint8_t mDataKind = 0;
        int32_t mFormatCode = 0;
        uint32_t mSize[3] = {};
        uint32_t mSecondSize[3] = {};
        int32_t mOffset[3] = {};
        float mVoxelSize[3] = {};
    };

    // Reads a volume from the start of the stream. Where min equals max on an
    // axis the whole axis is read; otherwise only the bricks of [min, max].
    static std::unique_ptr<c3DImage> readVolume(zopIO::cInputStream& stream, Progress const& progress,
                                                Vector3u const& requestedMin = {},
                                                Vector3u const& requestedMax = {});
    // The whole volume as readVolume reads it, except that an uncompressed
    // volume on a stream that can be positioned keeps the stream and reads its
    // voxels when they are first asked for; its header, size and empty value
    // are checked now, so it fails here as a whole read would.
    static std::unique_ptr<c3DImage> readVolumeLater(std::unique_ptr<zopIO::cInputStream> stream,
                                                     Progress const& progress);
    static void initHeader(sHeader& header) { header = sHeader(); }
    // Reads the type line and header block; false when the stream does not
    // start with a volume-file type line. A line beginning with "NRRD" is taken
    // without a header block.
    static bool readHeader(zopIO::cInputStream& stream, std::string& typeName, sHeader& header,
                           bool& reversed);
    // Refuses a header that would read wrongly: a version other than 1 to 4,
    // a voxel size or axis that is zero or not finite.
    static void checkHeader(sHeader const& header);
    static bool readRawHeader(zopIO::cInputStream& stream, sRawHeader& header);
    // Brick range of a request; shrinks the header's size and offset to it.
    static void selectBricks(Vector3u const& requestedMin, Vector3u const& requestedMax, sHeader& header,
                             Vector3u& brickCounts, Vector3u& firstBrick, Vector3u& lastBrick);
    static void applyHeader(c3DImage& volume, sHeader const& header);
    // The brick count of the header's grid, computed in 64 bits; refuses
    // ("Malformed volume file.") a grid of more than 2^32 - 1 bricks or one
    // whose bricks, bytesPerBrick each at least, the stream's remaining bytes
    // cannot hold.
    static uint64_t checkBrickGrid(zopIO::cInputStream& stream, sHeader const& header,
                                   uint64_t bytesPerBrick);

    // Version 0: the volume's own format version. Closes the stream.
    static void exportVariableBitBrickVolume(cVariableBitBrickVolume& volume, zopIO::cOutputStream& stream,
                                             Progress const& progress, uint8_t version);
    static void exportUncompressedVolume(cUncompressedVolume const& volume, zopIO::cOutputStream& stream,
                                         uint8_t version);
    // Writes a version-4 colour file with its slab and brick-end tables.
    static void exportColor6BitBrickVolume(cColor6BitBrickVolume const& volume, zopIO::cOutputStream& stream,
                                           Progress const& progress);
    static uint8_t writeHeader(zopIO::cOutputStream& stream, std::string const& typeName,
                               c3DImage const& volume, uint8_t version, std::string const& text,
                               uint8_t brickIndexFlag = 0);

    static std::unique_ptr<c3DImage> importNRRDVolume(zopIO::cInputStream& stream, Progress const& progress);

    // Exact reads: anything short fails with "End of file reached prematurely.".
    static void readExact(zopIO::cInputStream& stream, void* buffer, uint64_t size);
    static void skipExact(zopIO::cInputStream& stream, uint64_t size);
    // Bytes left in the stream, or -1 when unknown.
    static int64_t bytesLeft(zopIO::cInputStream& stream);
};

} // namespace zopImaging
