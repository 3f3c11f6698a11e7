// An application state document (saved state, bookmark, shared state, a
// dataset's default state): read by its format version, written back in the
// current format and read again.

#include "app/state/StateTypes.h"
#include "app/state/cState.h"

#include "FuzzJson.h"
#include "core/cExceptionBase.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, std::size_t size)
{
    json11::Json const document = fuzzJson(data, size);
    try
    {
        auto const state = std::make_shared<Quoravex::cState>(document);
        Quoravex::cState copied;
        copied.copy(*state);
        Quoravex::cState const written(copied.outputJSON(Quoravex::OutputAll));
        written.outputJSON(Quoravex::OutputAll);
    }
    catch (zopCore::cExceptionBase const&)
    {
    }
    return 0;
}
