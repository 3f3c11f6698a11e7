#include "geometry/Intersections.h"
#include "graphics/HitTesting.h"
#include "graphics/NodeTransforms.h"
#include "graphics/NodeType.h"
#include "graphics/ShapeNodes.h"
#include "graphics/TransformNodes.h"
#include "graphics/cMeshRayCaster.h"
#include "graphics/cNode.h"
#include "graphics/cRenderer.h"
#include "graphics/cSceneRayIndex.h"
#include "graphics/cSeparator.h"
#include "graphics/cStateInvariantMeshCollection.h"
#include "graphics/cText.h"
#include "graphics/cTriangleMeshNode.h"
#include "math/Matrix4.h"
#include "math/Vector4.h"

#include <cmath>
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
    if (hit && (hit->getObject() == -1 || hit->getType() == -1 || hit->getIndex() == -1))
        hit->setObject(hit->getObject() == -1 ? identity.object : hit->getObject(),
                       hit->getType() == -1 ? identity.type : hit->getType(),
                       hit->getIndex() == -1 ? identity.index : hit->getIndex());
    return hit;
}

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

namespace
{

// A direction of the node's frame in scene coordinates, of unit length.
Vec3 unitNormal(Transform const& transform, Vec3 const& normal)
{
    Vec3 mapped = transform.transformVector(normal);
    mapped.normalize();
    return mapped;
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
        if (node->getType() == kStateInvariantMeshCollectionNode && (identity.flags & kHitTestMeshes) != 0)
            hit = testCollection(static_cast<cStateInvariantMeshCollection const&>(*node), frame, identity);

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

    // Each mesh of the collection as if it were a child; the nearest wins.
    HitPtr testCollection(cStateInvariantMeshCollection const& collection, Frame& frame,
                          sHitIdentity const& identity)
    {
        HitPtr nearest;
        cStateInvariantMeshCollection::Meshes const& meshes = collection.getMeshes();
        for (uint64_t i = 0; i < meshes.count(); ++i)
            if (std::shared_ptr<cNode> const mesh = meshes[i])
                keepNearer(nearest, testChild(mesh, frame, identity));
        return nearest;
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

    // Triangle meshes with flag 1, circles and rectangles with flag 4, spheres
    // and texts always. Cubes, like the other shapes, are drawn but never hit.
    HitPtr testGeometry(std::shared_ptr<cNode> const& node, Frame const& frame, sHitIdentity const& identity)
    {
        bool const shapes = (identity.flags & kHitTestShapes) != 0;
        switch (node->getType())
        {
        case kTriangleMeshNode:
            return (identity.flags & kHitTestMeshes) != 0
                       ? testTriangleMesh(static_cast<cTriangleMeshNode&>(*node), frame)
                       : nullptr;
        case kCircleNode:
        {
            float const radius = static_cast<cCircle const&>(*node).getRadius();
            return shapes ? testPlane(*node, frame, [radius](Vec3 const& p) { return p.length() <= radius; })
                          : nullptr;
        }
        case kRectangleNode:
        {
            zopMath::Vector2<float> const half = static_cast<cRectangle const&>(*node).getHalfExtents();
            return shapes ? testPlane(*node, frame,
                                      [half](Vec3 const& p)
                                      { return std::fabs(p.x) <= half.x && std::fabs(p.y) <= half.y; })
                          : nullptr;
        }
        case kSphereNode:
            return testSphere(*node, static_cast<cSphere const&>(*node).getRadius(), frame);
        case kTextNode:
            return testText(static_cast<cText&>(*node), frame);
        default:
            return nullptr;
        }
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
        kwrGeometry::cTriangleRayIndex::sTriangle corners;
        int32_t const triangle = mCaster.castRay(mesh, origin, direction, t, &corners);
        if (triangle < 0)
            return nullptr;
        return node.makeMeshHit(sceneLocation(t),
                                MeshHit::faceNormal(transform, corners.a, corners.b, corners.c), -1, triangle,
                                sceneDistance(t), rayInfo(frame));
    }

    // The parameter at which the segment from the origin to origin + direction
    // meets the plane z = 0, when it does within the segment.
    static std::optional<float> segmentMeetsPlane(Vec3 const& origin, Vec3 const& direction)
    {
        if (direction.z == 0.0f)
            return std::nullopt;
        float const t = -origin.z / direction.z;
        if (!(t >= 0.0f && t <= 1.0f))
            return std::nullopt;
        return t;
    }

    // A figure in the node's plane z = 0, hit where it covers the local point.
    template <typename Covers>
    HitPtr testPlane(cNode& node, Frame const& frame, Covers covers)
    {
        std::optional<float> const t = segmentMeetsPlane(frame.origin, frame.direction);
        if (!t || !covers(frame.origin + frame.direction * *t))
            return nullptr;
        return node.makeGeometryHit(sceneLocation(*t), unitNormal(frame.transform, {0, 0, 1}), rayInfo(frame),
                                    sceneDistance(*t));
    }

    // The sphere around the local origin, met at its nearer parameter when that
    // lies ahead of the origin, however far beyond the segment's end. The hit
    // carries no normal.
    HitPtr testSphere(cNode& node, float radius, Frame const& frame)
    {
        float t0 = 0, t1 = 0;
        if (!kwrGeometry::intersectLineSphere(frame.origin, frame.origin + frame.direction, {}, radius, t0,
                                              t1) ||
            !(t0 > 0.0f))
            return nullptr;
        return node.makeGeometryHit(sceneLocation(t0), {}, rayInfo(frame), sceneDistance(t0));
    }

    // The text's quad (its texture's pixel size times its size, centred on its
    // placement) strictly inside its edges. Seen from behind, a text that shows
    // a readable copy there reports the mirrored texture coordinate.
    HitPtr testText(cText& text, Frame const& frame)
    {
        cText::Placement const toText = text.getTransform().inverse();
        Vec3 const origin = toText.transformPoint(frame.origin);
        Vec3 const direction = toText.transformVector(frame.direction);
        std::optional<float> const t = segmentMeetsPlane(origin, direction);
        if (!t)
            return nullptr;
        zopMath::Vector2<uint32_t> const pixels = text.getTexturePixelSize();
        float const halfWidth = text.getSize().x * static_cast<float>(pixels.x) * 0.5f;
        float const halfHeight = text.getSize().y * static_cast<float>(pixels.y) * 0.5f;
        Vec3 const p = origin + direction * *t;
        if (!(std::fabs(p.x) < halfWidth && std::fabs(p.y) < halfHeight))
            return nullptr;
        zopMath::Vector2<float> coordinate{p.x / halfWidth * 0.5f + 0.5f, p.y / halfHeight * 0.5f + 0.5f};
        if (text.getBackfaceText() && direction.z > 0.0f)
            coordinate.x = 1.0f - coordinate.x;
        return text.makeTextHit(sceneLocation(*t), coordinate, rayInfo(frame), sceneDistance(*t));
    }

    Vec3 sceneLocation(float t) const { return mRay.origin + mRay.direction * t; }
    float sceneDistance(float t) const { return t * mRay.direction.length(); }
    static std::shared_ptr<HitTypeInfo> rayInfo(Frame const& frame)
    {
        return std::make_shared<HitTypeInfoRay>(frame.transform, frame.origin, frame.direction);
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

    // Rectangles with flag 4 (mesh collections, with flag 1, go through the
    // walk): the centre lies within the radius of the rectangle's plane and over
    // the rectangle. The location is the centre dropped onto the plane.
    HitPtr testGeometry(std::shared_ptr<cNode> const& node, Frame const& frame, sHitIdentity const& identity)
    {
        if (node->getType() != kRectangleNode || (identity.flags & kHitTestShapes) == 0)
            return nullptr;
        Vec3 const& center = frame.query.center;
        zopMath::Vector2<float> const half = static_cast<cRectangle const&>(*node).getHalfExtents();
        if (!(std::fabs(center.z) < frame.query.radius && std::fabs(center.x) <= half.x &&
              std::fabs(center.y) <= half.y))
            return nullptr;
        return node->makeGeometryHit(
            frame.transform.transformPoint({center.x, center.y, 0}), unitNormal(frame.transform, {0, 0, 1}),
            std::make_shared<HitTypeInfoSphere>(frame.transform), std::fabs(center.z));
    }

    HitPtr takeOver(cHitTester& tester, std::shared_ptr<cNode> const& node, Frame const& frame, HitPtr hit)
    {
        return tester.testSphere(node, frame.query, mTesterFlag, std::move(hit));
    }

private:
    uint8_t mTesterFlag;
};

// Keeps root as the hit test's root; the root of the last test again (the
// common case, a pick after a pick) costs no change of its reference count.
void keepRoot(std::shared_ptr<cNode>& kept, std::shared_ptr<cNode> const& root)
{
    if (kept != root || kept.owner_before(root) || root.owner_before(kept))
        kept = root;
}

sHitIdentity rootIdentity(int32_t flags, cNode const& root)
{
    return inheritHitIdentity(sHitIdentity{flags, -1, 0, 0}, root);
}

} // namespace

std::unique_ptr<GeometryHit> cRenderer::hitTest(std::shared_ptr<cNode> const& root, Vec3 const& origin,
                                                Vec3 const& direction, int32_t flags)
{
    keepRoot(mHitTestRoot, root);
    if (!root)
        return nullptr;
    if (!mSceneRayIndex)
        mSceneRayIndex = std::make_shared<cSceneRayIndex>();
    if (HitPtr hit; mSceneRayIndex->pick(root, flags, origin, direction, hit))
        return hit;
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
    keepRoot(mHitTestRoot, root);
    if (!root)
        return nullptr;
    cSphereQuery query(testerFlag);
    cSphereQuery::Frame frame{
        Transform(), sSphereQuery{center, radius, radius * radius, referencePoint, direction, parameter}};
    return cHitWalk<cSphereQuery>(query, *this, mHitTestRoot)
        .testNode(root, frame, rootIdentity(flags, *root));
}

} // namespace zopGraphics
