// A state snapshot (saved state, bookmark or shared state).

#include "morphidex/cMorphidexStateModelState.h"

#include "FuzzJson.h"
#include "core/cExceptionBase.h"

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, std::size_t size)
{
    // The whole input is the document here; no leading byte selects a variant.
    json11::Json const document = fuzzJson(data, size);
    try
    {
        zopMorphidex::cMorphidexStateModelState state;
        state.fromJSON(document);
        // Serialising again runs the writer over whatever the reader accepted; the text itself is
        // dropped.
        state.toJSON();
    }
    catch (zopCore::cExceptionBase const&)
    {
    }
    return 0;
}
