#pragma once

#include "graphics/HitRecords.h"
#include "math/TransformT.h"
#include "math/Vector3.h"

#include <cstdint>
#include <memory>

namespace zopGraphics
{

class cNode;
class cRenderer;

// A ray in scene coordinates, as the renderer's hit test carries it.
struct sRay
{
    zopMath::Vector3<float> origin;
    zopMath::Vector3<float> direction;
};

// The renderer's sphere query.
struct sSphereQuery
{
    zopMath::Vector3<float> center;
    float radius = 0;
    float radiusSquared = 0;
    zopMath::Vector3<float> referencePoint;
    zopMath::Vector3<float> direction;
    float parameter = -1;
};

// Custom hit testing for a node's subtree: a tester may take over the
// renderer's geometric test, post-process its result, or veto a hit. Hits are
// passed by ownership; a tester may return none.
class cHitTester
{
public:
    using HitPtr = std::unique_ptr<GeometryHit>;

    virtual ~cHitTester() = default;

    // True: the tester takes over the hit test of its node.
    virtual bool handlesHitTest() const { return false; }
    // True (with handlesHitTest): the node and its children are still tested and
    // the result handed to testRay / testSphere.
    virtual bool testsChildren() const { return false; }
    virtual HitPtr ownRayTest(std::shared_ptr<cNode> const& node, zopMath::TransformT<float> const& transform,
                              zopMath::Vector3<float> const& localOrigin,
                              zopMath::Vector3<float> const& localDirection, sRay const& sceneRay);
    virtual HitPtr testRay(std::shared_ptr<cNode> const& node, zopMath::TransformT<float> const& transform,
                           zopMath::Vector3<float> const& localOrigin,
                           zopMath::Vector3<float> const& localDirection, sRay const& sceneRay, HitPtr hit);
    virtual HitPtr ownSphereTest(std::shared_ptr<cNode> const& node, sSphereQuery const& query, uint8_t flag);
    virtual HitPtr testSphere(std::shared_ptr<cNode> const& node, sSphereQuery const& query, uint8_t flag,
                              HitPtr hit);
    virtual HitPtr validateHit(HitPtr hit, cRenderer& renderer, std::shared_ptr<cNode> const& hitTestRoot);
};

} // namespace zopGraphics
