/*
 * Opens the input as a packed file and reads each listed entry to its end.
 */
#include "io/cPackedFileCollection.h"

#include "FuzzInput.h"
#include "core/cExceptionBase.h"

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, std::size_t size)
{
    try
    {
        zopIO::cPackedFileCollection packed(fuzzStream(data, size));
        for (zopCore::cString const& name : packed.getNames())
        {
            // Every listed name opens its entry.
            auto stream = packed.openEntry(name);
            // A trap is not an exception, so the catch below cannot swallow it.
            if (!stream)
                __builtin_trap();
            drain(*stream);
        }
    }
    catch (zopCore::cExceptionBase const&)
    {
    }
    return 0;
}
