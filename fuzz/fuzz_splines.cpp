// Spline-group documents over the shipped structures; with the first byte odd,
// the rest is "SplinedStructure" text instead.

#include "geometry/tubes/SplinedStructureFile.h"
#include "spline/cSplineGroup.h"

#include "FuzzInput.h"
#include "FuzzMorphidex.h"
#include "core/cExceptionBase.h"

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, std::size_t size)
{
    if (size == 0)
        return 0;
    try
    {
        if (data[0] & 1)
            kwrGeometry::readSplinedStructure(fuzzStream(data + 1, size - 1));
        else
            zopSpline::splineGroupFromJSON(fuzzJson(data + 1, size - 1), shippedMorphidex(),
                                           zopIO::cUNCPath(zopIO::cPath("/fuzz/splines/")));
    }
    catch (zopCore::cExceptionBase const&)
    {
    }
    return 0;
}
