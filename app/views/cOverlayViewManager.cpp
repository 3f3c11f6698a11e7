/*
 * Ignores its arguments and gives each query a fixed answer. The ray queries leave distance as the
 * caller passed it, so a pick keeps the hit it already found.
 */
#include "app/views/cOverlayViewManager.h"

namespace Quoravex
{

bool cOverlayViewManager::rayHitTest(zopMath::Vector3<float> const&, zopMath::Vector3<float> const&,
                                     float&) const
{
    return false;
}

bool cOverlayViewManager::getRayDistance(zopMath::Vector3<float> const&, zopMath::Vector3<float> const&,
                                         float&) const
{
    return false;
}

bool cOverlayViewManager::dispatchPointer(zopMath::Vector2<float> const&) const
{
    return false;
}

int cOverlayViewManager::typeKey(zopUI::KeyType) const
{
    return kKeyNotConsumed;
}

} // namespace Quoravex
