/*
 * Supplies the neutral defaults of a hit tester, so that a subclass overrides just the steps it
 * needs. testRay and testSphere choose between the hit handed in and the tester's own test, which
 * finds nothing here, and validateHit accepts whatever it receives.
 */
#include "graphics/cHitTester.h"

namespace zopGraphics
{

cHitTester::HitPtr cHitTester::ownRayTest(std::shared_ptr<cNode> const&, zopMath::TransformT<float> const&,
                                          zopMath::Vector3<float> const&, zopMath::Vector3<float> const&,
                                          sRay const&)
{
    return nullptr;
}

cHitTester::HitPtr cHitTester::testRay(std::shared_ptr<cNode> const& node,
                                       zopMath::TransformT<float> const& transform,
                                       zopMath::Vector3<float> const& localOrigin,
                                       zopMath::Vector3<float> const& localDirection, sRay const& sceneRay,
                                       HitPtr hit)
{
    // When children are not tested, the hit passed in is dropped and destroyed on return, and the
    // answer comes from ownRayTest alone.
    if (testsChildren())
        return hit;
    return ownRayTest(node, transform, localOrigin, localDirection, sceneRay);
}

cHitTester::HitPtr cHitTester::ownSphereTest(std::shared_ptr<cNode> const&, sSphereQuery const&, uint8_t)
{
    return nullptr;
}

cHitTester::HitPtr cHitTester::testSphere(std::shared_ptr<cNode> const& node, sSphereQuery const& query,
                                          uint8_t flag, HitPtr hit)
{
    if (testsChildren())
        return hit;
    return ownSphereTest(node, query, flag);
}

cHitTester::HitPtr cHitTester::validateHit(HitPtr hit, cRenderer&, std::shared_ptr<cNode> const&)
{
    return hit;
}

} // namespace zopGraphics
