#pragma once

#include "imaging/cUncompressedVolume.h"
#include "imaging/cVolumeDataIO.h"

namespace zopIO
{
class cInputStream;
}

namespace zopImaging
{

// An uncompressed volume read straight from a legacy raw file behind its
// 256-byte header: signed 16-bit voxels for data kind 2, RGB otherwise.
class cRawVolume : public cUncompressedVolume
{
public:
    // Throws "RawVolume: Could not read all data" when the stream ends early.
    cRawVolume(zopIO::cInputStream& stream, cVolumeDataIO::sRawHeader const& header);

    cVolumeDataIO::sRawHeader const& getRawHeader() const { return mHeader; }

private:
    cVolumeDataIO::sRawHeader mHeader;
};

} // namespace zopImaging
