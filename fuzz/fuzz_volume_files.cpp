// The volume-file reader: every version of mask, colour and uncompressed
// volumes and the legacy raw form, read whole from memory; with the first byte
// odd, the rest is opened as a streamed colour volume instead, and with its
// second bit set, read as a dataset reads its CT (voxels read when first asked).

#include "imaging/cStreamedColorVolume.h"
#include "imaging/cVolumeDataIO.h"

#include "FuzzInput.h"
#include "FuzzVolume.h"
#include "core/cExceptionBase.h"

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, std::size_t size)
{
    if (size == 0)
        return 0;
    try
    {
        if (data[0] & 1)
        {
            auto stream = std::make_unique<zopIO::cBufferInputStream>(
                std::make_shared<zopIO::ByteBuffer const>(data + 1, static_cast<int>(size - 1)));
            zopImaging::cStreamedColorVolume volume(std::move(stream));
            probeVolume(volume);
        }
        else if (data[0] & 2)
            probeVolume(*zopImaging::cVolumeDataIO::readVolumeLater(
                std::make_unique<zopIO::cBufferInputStream>(
                    std::make_shared<zopIO::ByteBuffer const>(data + 1, static_cast<int>(size - 1))),
                nullptr));
        else
            probeVolume(*zopImaging::cVolumeDataIO::readVolume(*fuzzStream(data + 1, size - 1), nullptr));
    }
    catch (zopCore::cExceptionBase const&)
    {
    }
    return 0;
}
