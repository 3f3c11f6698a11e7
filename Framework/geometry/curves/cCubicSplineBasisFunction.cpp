/*
 * Evaluates the Catmull-Rom weight polynomials and their first two derivatives at a local
 * parameter, holding no state.
 */
#include "geometry/curves/cCubicSplineBasisFunction.h"

namespace zopMath
{

cCatmullRomBasisFunction const* cCatmullRomBasisFunction::instance()
{
    static cCatmullRomBasisFunction const shared;
    return &shared;
}

void cCatmullRomBasisFunction::getValues(float u, float weights[4]) const
{
    float const u2 = u * u;
    float const u3 = u2 * u;
    // The weights sum to 1 for any u; u = 0 gives 0, 1, 0, 0 and u = 1 gives 0, 0, 1, 0.
    weights[0] = 0.5f * (-u3 + 2 * u2 - u);
    weights[1] = 0.5f * (3 * u3 - 5 * u2 + 2);
    weights[2] = 0.5f * (-3 * u3 + 4 * u2 + u);
    weights[3] = 0.5f * (u3 - u2);
}

void cCatmullRomBasisFunction::getFirstDerivatives(float u, float weights[4]) const
{
    float const u2 = u * u;
    weights[0] = 0.5f * (-3 * u2 + 4 * u - 1);
    weights[1] = 0.5f * (9 * u2 - 10 * u);
    weights[2] = 0.5f * (-9 * u2 + 8 * u + 1);
    weights[3] = 0.5f * (3 * u2 - 2 * u);
}

void cCatmullRomBasisFunction::getSecondDerivatives(float u, float weights[4]) const
{
    // The factor 0.5 is multiplied out here: 0.5 * (-6u + 4) is -3u + 2.
    weights[0] = -3 * u + 2;
    weights[1] = 9 * u - 5;
    weights[2] = -9 * u + 4;
    weights[3] = 3 * u - 1;
}

} // namespace zopMath
