#include "graphics/HitTesting.h"
#include "graphics/NodeTransforms.h"
#include "graphics/NodeType.h"
#include "graphics/TransformNodes.h"
#include "graphics/cMeshRayCaster.h"
#include "graphics/cNode.h"
#include "graphics/cRenderer.h"
#include "graphics/cSeparator.h"
#include "graphics/cTriangleMeshNode.h"
#include "math/Matrix4.h"
#include "math/Vector4.h"

#include <optional>

namespace zopGraphics
{

using Vec3 = zopMath::Vector3<float>;
using Transform = zopMath::TransformT<float>;
using Matrix = zopMath::Matrix4<float>;
using HitPtr = cHitTester::HitPtr;

sHitIdentity inheritHitIdentity(sHitIdentity const& parent, cNode const& node)
{
    sHitIdentity identity = parent;
    if (node.getHitObject() != -1)
        identity.object = node.getHitObject();
    if (node.getHitType() != -1)
        identity.type = node.getHitType();
    if (node.getHitIndex() != -1)
        identity.index = node.getHitIndex();
    return identity;
}

HitPtr finishHit(sHitIdentity const& identity, HitPtr hit)
{
    if (hit && hit->getObject() == -1)
        hit->setObject(identity.object, identity.type, identity.index);
    return hit;
}

namespace
{

// The matrix that takes the parent's frame into the frame below a rotation,
// translation, scale or transform node; none for other nodes. A transform that
// cannot be inverted gives the zero matrix: everything below collapses to a
// point and nothing there is hit.
std::optional<Matrix> parentToNodeFrame(cNode const& node)
{
    Matrix matrix;
    switch (node.getType())
    {
    case kRotationNode:
    case kTranslationNode:
    case kScaleNode:
    {
        Transform local;
        applyNodeTransform(node, local);
        matrix = local.getMatrix();
        break;
    }
    case kTransformNode:
        matrix = static_cast<cTransform const&>(node).getMatrix();
        break;
    default:
        return std::nullopt;
    }
    matrix.invert();
    return matrix;
}

Vec3 mapPoint(Matrix const& m, Vec3 const& p)
{
    zopMath::Vector4<float> const r = m * zopMath::Vector4<float>{p.x, p.y, p.z, 1.0f};
    return {r.x, r.y, r.z};
}

Vec3 mapVector(Matrix const& m, Vec3 const& v)
{
    zopMath::Vector4<float> const r = m * zopMath::Vector4<float>{v.x, v.y, v.z, 0.0f};
    return {r.x, r.y, r.z};
}

// Keeps the candidate when it is strictly nearer than the best so far.
void keepNearer(HitPtr& best, HitPtr candidate)
{
    if (candidate && (!best || candidate->getDistance() < best->getDistance()))
        best = std::move(candidate);
}

// The walk both hit tests share: enabled and hit-testing nodes only, custom
// testers that take over or validate, switches by their selection, groups
// restoring what their children changed, the nearest hit winning (a later one
// only when strictly nearer). The query supplies the frame carried down the
// walk, how a node changes it, the node's own geometry test and the tester's
// call.
template <typename Query>
class cHitWalk
{
public:
    using Frame = typename Query::Frame;

    cHitWalk(Query& query, cRenderer& renderer, std::shared_ptr<cNode> const& root)
        : mQuery(query), mRenderer(renderer), mRoot(root)
    {
    }

    HitPtr testNode(std::shared_ptr<cNode> const& node, Frame& frame, sHitIdentity const& identity)
    {
        if (!node->isEnabled() || !node->isHitTestingEnabled())
            return nullptr;
        // Held here: a tester may take itself off its node while it runs.
        std::shared_ptr<cHitTester> const tester = node->getHitTester();
        bool const takesOver = tester && tester->handlesHitTest();
        HitPtr hit;
        if (!takesOver || tester->testsChildren())
        {
            hit = testSubtree(node, frame, identity);
            if (hit && tester)
                hit = tester->validateHit(std::move(hit), mRenderer, mRoot);
        }
        if (takesOver && ((identity.flags & kHitTestOwnTesters) != 0 || tester->testsChildren()))
            hit = finishHit(identity, mQuery.takeOver(*tester, node, frame, std::move(hit)));
        return hit;
    }

private:
    HitPtr testSubtree(std::shared_ptr<cNode> const& node, Frame& frame, sHitIdentity const& identity)
    {
        bool const isSwitch = node->getType() == kSwitchNode;
        // A group scopes what its children change; a leaf (and a switch) leaves
        // its change to the siblings that follow it.
        std::optional<Frame> saved;
        if (!isSwitch && !node->getNodes().isEmpty())
            saved = frame;
        mQuery.enter(*node, frame);
        HitPtr hit = finishHit(identity, mQuery.testGeometry(node, frame, identity));

        HitPtr nearest;
        auto const& children = node->getNodes();
        if (isSwitch && static_cast<cSwitch const&>(*node).getWhichChild() != cSwitch::kSelectAll)
        {
            if (cNode::NodePtr const selected = static_cast<cSwitch const&>(*node).getSelectedNode())
                nearest = testChild(selected, frame, identity);
        }
        else
        {
            // By index: a tester may change the tree while it validates.
            for (uint64_t i = 0; i < children.count(); ++i)
                if (cNode::NodePtr const child = children[i])
                    keepNearer(nearest, testChild(child, frame, identity));
        }
        keepNearer(hit, std::move(nearest));
        if (saved)
            frame = *saved;
        return hit;
    }

    HitPtr testChild(std::shared_ptr<cNode> const& child, Frame& frame, sHitIdentity const& identity)
    {
        return testNode(child, frame, inheritHitIdentity(identity, *child));
    }

    Query& mQuery;
    cRenderer& mRenderer;
    std::shared_ptr<cNode> mRoot;
};

// A ray in scene coordinates; the frame holds the accumulated transform and the
// ray in the current node's frame.
class cRayQuery
{
public:
    struct Frame
    {
        Transform transform;
        Vec3 origin;
        Vec3 direction;
    };

    cRayQuery(sRay const& ray, cMeshRayCaster& caster) : mRay(ray), mCaster(caster) {}

    void enter(cNode const& node, Frame& frame) const
    {
        std::optional<Matrix> const toNode = parentToNodeFrame(node);
        if (!toNode)
            return;
        applyNodeTransform(node, frame.transform);
        frame.origin = mapPoint(*toNode, frame.origin);
        frame.direction = mapVector(*toNode, frame.direction);
    }

    HitPtr testGeometry(std::shared_ptr<cNode> const& node, Frame const& frame, sHitIdentity const& identity)
    {
        if (node->getType() == kTriangleMeshNode && (identity.flags & kHitTestMeshes) != 0)
            return testTriangleMesh(static_cast<cTriangleMeshNode&>(*node), frame);
        return nullptr;
    }

    HitPtr takeOver(cHitTester& tester, std::shared_ptr<cNode> const& node, Frame const& frame, HitPtr hit)
    {
        return tester.testRay(node, frame.transform, frame.origin, frame.direction, mRay, std::move(hit));
    }

private:
    // The nearest triangle along the ray in the mesh's own frame (its transform
    // applies while enabled, as in drawing). The distance is the scene distance,
    // t times the length of the scene ray's direction, as for every other hit.
    HitPtr testTriangleMesh(cTriangleMeshNode& node, Frame const& frame)
    {
        cTriangleMeshNode::MeshPtr const& mesh = node.getTriangleMesh();
        if (!mesh)
            return nullptr;
        Transform transform = frame.transform;
        Vec3 origin = frame.origin;
        Vec3 direction = frame.direction;
        cTransform const& own = node.getTransform();
        if (own.isEnabled())
        {
            Matrix const toMesh = *parentToNodeFrame(own);
            origin = mapPoint(toMesh, origin);
            direction = mapVector(toMesh, direction);
            applyNodeTransform(own, transform);
        }
        float t = 0;
        int32_t const triangle = mCaster.castRay(mesh, origin, direction, t);
        if (triangle < 0)
            return nullptr;
        Vec3 normal;
        mesh->computeTriangleNormal(static_cast<uint32_t>(triangle), normal, true);
        normal = transform.transformVector(normal);
        normal.normalize();
        return node.makeMeshHit(
            mRay.origin + mRay.direction * t, normal, -1, triangle, t * mRay.direction.length(),
            std::make_shared<HitTypeInfoRay>(frame.transform, frame.origin, frame.direction));
    }

    sRay mRay;
    cMeshRayCaster& mCaster;
};

// A sphere query; the frame holds the accumulated transform and the query's
// centre, reference point and direction in the current node's frame.
class cSphereQuery
{
public:
    struct Frame
    {
        Transform transform;
        sSphereQuery query;
    };

    explicit cSphereQuery(uint8_t testerFlag) : mTesterFlag(testerFlag) {}

    void enter(cNode const& node, Frame& frame) const
    {
        std::optional<Matrix> const toNode = parentToNodeFrame(node);
        if (!toNode)
            return;
        applyNodeTransform(node, frame.transform);
        frame.query.center = mapPoint(*toNode, frame.query.center);
        frame.query.referencePoint = mapPoint(*toNode, frame.query.referencePoint);
        frame.query.direction = mapVector(*toNode, frame.query.direction);
    }

    // The node classes a sphere query tests by their geometry (rectangles and
    // mesh collections) are not part of the scene graph yet: only custom testers
    // answer it.
    HitPtr testGeometry(std::shared_ptr<cNode> const&, Frame const&, sHitIdentity const&) { return nullptr; }

    HitPtr takeOver(cHitTester& tester, std::shared_ptr<cNode> const& node, Frame const& frame, HitPtr hit)
    {
        return tester.testSphere(node, frame.query, mTesterFlag, std::move(hit));
    }

private:
    uint8_t mTesterFlag;
};

sHitIdentity rootIdentity(int32_t flags, cNode const& root)
{
    return inheritHitIdentity(sHitIdentity{flags, -1, 0, 0}, root);
}

} // namespace

std::unique_ptr<GeometryHit> cRenderer::hitTest(std::shared_ptr<cNode> const& root, Vec3 const& origin,
                                                Vec3 const& direction, int32_t flags)
{
    mHitTestRoot = root;
    if (!root)
        return nullptr;
    if (!mMeshRayCaster)
        mMeshRayCaster = std::make_shared<cMeshRayCaster>();
    cRayQuery query({origin, direction}, *mMeshRayCaster);
    cRayQuery::Frame frame{Transform(), origin, direction};
    return cHitWalk<cRayQuery>(query, *this, mHitTestRoot).testNode(root, frame, rootIdentity(flags, *root));
}

std::unique_ptr<GeometryHit> cRenderer::hitTestPixel(std::shared_ptr<cNode> const& root,
                                                     cCamera const& camera, int x, int y, Vec3& origin,
                                                     Vec3& direction, int32_t flags)
{
    direction = getPickRay(camera, x, y, origin);
    return hitTest(root, origin, direction, flags);
}

std::unique_ptr<GeometryHit> cRenderer::hitTestSphere(std::shared_ptr<cNode> const& root, Vec3 const& center,
                                                      Vec3 const& referencePoint, Vec3 const& direction,
                                                      float radius, float parameter, uint8_t testerFlag,
                                                      int32_t flags)
{
    mHitTestRoot = root;
    if (!root)
        return nullptr;
    cSphereQuery query(testerFlag);
    cSphereQuery::Frame frame{
        Transform(), sSphereQuery{center, radius, radius * radius, referencePoint, direction, parameter}};
    return cHitWalk<cSphereQuery>(query, *this, mHitTestRoot)
        .testNode(root, frame, rootIdentity(flags, *root));
}

} // namespace zopGraphics
