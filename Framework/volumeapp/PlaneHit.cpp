/*
 * Resets the geometry hit first, then the mask label it adds.
 */
#include "volumeapp/PlaneHit.h"

namespace zopVolumeApp
{

void PlaneHit::reset()
{
    GeometryHit::reset();
    mStructureId = 0;
}

} // namespace zopVolumeApp
