// A prosection document, its paths confined to a folder that does not exist;
// with the first byte odd, the rest is a prosection series document instead.

#include "volumeapp/cProsection.h"
#include "volumeapp/cProsectionSeries.h"

#include "FuzzJson.h"
#include "core/cExceptionBase.h"

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, std::size_t size)
{
    if (size == 0)
        return 0;
    json11::Json const document = fuzzJson(data + 1, size - 1);
    zopIO::cPath const folder("/fuzz/prosection/");
    try
    {
        if (data[0] & 1)
            zopVolumeApp::cProsectionSeries(zopIO::cUNCPath(folder)).from_json(document);
        else
            zopVolumeApp::cProsection prosection(document, zopIO::cUNCPath(folder), folder);
    }
    catch (zopCore::cExceptionBase const&)
    {
    }
    return 0;
}
