// The dataset configuration document; with the first byte odd, the rest is a
// models index instead.

#include "dataset/DatasetConfiguration.h"

#include "FuzzJson.h"
#include "core/cExceptionBase.h"

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, std::size_t size)
{
    if (size == 0)
        return 0;
    json11::Json const document = fuzzJson(data + 1, size - 1);
    try
    {
        if (data[0] & 1)
            zopImaging::readModelsIndex(document, zopIO::cPath("models/models.json"));
        else
            zopImaging::readDatasetConfiguration(document);
    }
    catch (zopCore::cExceptionBase const&)
    {
    }
    return 0;
}
