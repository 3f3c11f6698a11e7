// A colour table document.

#include "morphidex/cColorTable.h"

#include "FuzzJson.h"
#include "core/cExceptionBase.h"

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, std::size_t size)
{
    // Text that does not parse gives a null document rather than an exception, so the constructor
    // meets null too.
    json11::Json const document = fuzzJson(data, size);
    try
    {
        zopMorphidex::cColorTable table(document);
    }
    catch (zopCore::cExceptionBase const&)
    {
    }
    return 0;
}
