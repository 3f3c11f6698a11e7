// A dataset pins document read into a pin set of its own.

#include "volumeapp/DatasetPinsFile.h"
#include "volumeapp/cMorphidexPinSet.h"

#include "FuzzJson.h"
#include "core/cExceptionBase.h"

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, std::size_t size)
{
    json11::Json const document = fuzzJson(data, size);
    try
    {
        zopVolumeApp::cMorphidexPinSet pins("fuzz", zopVolumeApp::kPinSetTypeDataset, nullptr, nullptr);
        zopVolumeApp::readDatasetPinsDocument(pins, document, "pins.json");
    }
    catch (zopCore::cExceptionBase const&)
    {
    }
    return 0;
}
