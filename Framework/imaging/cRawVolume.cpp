/*
 * Builds a volume from a raw header and the voxel bytes that follow in the stream. The size is
 * checked against the stream while the base class arguments are evaluated, then the base allocates
 * and the constructor body fills the data.
 */
#include "imaging/cRawVolume.h"

#include "core/cExceptionBase.h"
#include "io/cInputStream.h"

namespace zopImaging
{

namespace
{

uint32_t typeOf(cVolumeDataIO::sRawHeader const& header)
{
    return header.mDataKind == 2 ? cUncompressedVolume::kSigned16 : cUncompressedVolume::kRGB;
}

// The voxel bytes must be in the stream before the volume is allocated.
cVolumeDataIO::sRawHeader const& checked(zopIO::cInputStream& stream, cVolumeDataIO::sRawHeader const& header)
{
    uint64_t const size =
        cUncompressedVolume::dataSizeOf(typeOf(header), {header.mSize[0], header.mSize[1], header.mSize[2]});
    int64_t const left = cVolumeDataIO::bytesLeft(stream);
    // A negative count skips this check; a short stream then shows up in the read instead.
    if (left >= 0 && size > uint64_t(left))
        throw zopCore::cExceptionBase("RawVolume: Could not read all data");
    return header;
}

} // namespace

cRawVolume::cRawVolume(zopIO::cInputStream& stream, cVolumeDataIO::sRawHeader const& header)
    : cUncompressedVolume(typeOf(checked(stream, header)),
                          {header.mSize[0], header.mSize[1], header.mSize[2]},
                          {header.mOffset[0], header.mOffset[1], header.mOffset[2]},
                          {header.mVoxelSize[0], header.mVoxelSize[1], header.mVoxelSize[2]}),
      mHeader(header)
{
    try
    {
        cVolumeDataIO::readExact(stream, getData(), getDataSize());
    }
    catch (zopCore::cExceptionBase const&)
    {
        // Replaces the reader's own message, so both ways of running short report the same text.
        throw zopCore::cExceptionBase("RawVolume: Could not read all data");
    }
}

} // namespace zopImaging
