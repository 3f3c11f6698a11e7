// The NRRD reader: a header and one gzip member, read from memory.

#include "imaging/cVolumeDataIO.h"

#include "FuzzInput.h"
#include "FuzzVolume.h"
#include "core/cExceptionBase.h"

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, std::size_t size)
{
    try
    {
        probeVolume(*zopImaging::cVolumeDataIO::readVolume(*fuzzStream(data, size), nullptr));
    }
    catch (zopCore::cExceptionBase const&)
    {
    }
    return 0;
}
