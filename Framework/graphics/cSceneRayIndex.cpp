/*
 * Answers ray picks on a scene tree from one triangle index instead of a walk through the nodes. A
 * look at the tree collects each mesh with its transforms, hit identity and revisions; the index
 * is built from that list and a cast maps the triangle it finds back to its mesh. Change signals
 * from the root only set a stale flag, and the next pick looks again. When the index cannot
 * answer, pick returns false and the caller has to walk the tree.
 */
#include "graphics/cSceneRayIndex.h"

#include "graphics/HitRecords.h"
#include "graphics/NodeTransforms.h"
#include "graphics/NodeType.h"
#include "graphics/TransformNodes.h"
#include "graphics/cNode.h"
#include "graphics/cSeparator.h"
#include "graphics/cStateInvariantMeshCollection.h"
#include "graphics/cTriangleMeshNode.h"

#include <algorithm>
#include <atomic>
#include <optional>

namespace zopGraphics
{

using Vec3 = zopMath::Vector3<float>;
using Transform = zopMath::TransformT<float>;

namespace
{

// The frame the walk carries down: the accumulated transform and the inverse
// matrices of the transforms met on the way.
struct sFrame
{
    Transform mTransform;
    // Outermost first, the order in which cast applies them to a ray.
    std::vector<zopMath::Matrix4<float>> mToFrame;
};

} // namespace

// Walks the tree as the ray hit test does, with its frames, identities and
// group scoping, noting every mesh node's place. Nodes the walk skips (off,
// not hit-tested, not selected by their switch) are walked too, in a frame of
// their own, and their meshes noted as not live.
class cSceneRayIndex::cCollector
{
public:
    explicit cCollector(sCollected& collected) : mCollected(collected) {}

    void visitNode(std::shared_ptr<cNode> const& node, sFrame& frame, sHitIdentity const& identity, bool live)
    {
        if (!node->isEnabled() || !node->isHitTestingEnabled())
        {
            // The copy keeps transforms inside a skipped node from reaching its later siblings.
            sFrame own = frame;
            visitSubtree(node, own, identity, false);
            return;
        }
        // A node's own hit tester may find things the triangle index knows nothing of, so one live
        // tester sends picks to the walk.
        if (live && node->getHitTester())
            mCollected.mNeedsWalk = true;
        visitSubtree(node, frame, identity, live);
    }

private:
    void visitSubtree(std::shared_ptr<cNode> const& node, sFrame& frame, sHitIdentity const& identity,
                      bool live)
    {
        bool const isSwitch = node->getType() == kSwitchNode;
        std::optional<sFrame> saved;
        // A group with children gives its frame back at the end. A leaf does not, so a transform
        // node without children goes on to affect the siblings after it, and neither does a
        // switch, so the transforms of its selected child carry on too.
        if (!isSwitch && !node->getNodes().isEmpty())
            saved = frame;
        enter(*node, frame);
        noteGeometry(node, frame, identity, live);
        if (node->getType() == kStateInvariantMeshCollectionNode)
        {
            auto const& meshes = static_cast<cStateInvariantMeshCollection const&>(*node).getMeshes();
            for (uint64_t i = 0; i < meshes.count(); ++i)
                if (std::shared_ptr<cNode> const mesh = meshes[i])
                    visitChild(mesh, frame, identity, live);
        }
        auto const& children = node->getNodes();
        int const which = isSwitch ? static_cast<cSwitch const&>(*node).getWhichChild() : cSwitch::kSelectAll;
        for (uint64_t i = 0; i < children.count(); ++i)
        {
            cNode::NodePtr const child = children[i];
            if (!child)
                continue;
            if (which == cSwitch::kSelectAll)
                visitChild(child, frame, identity, live);
            else if (which >= 0 && static_cast<uint64_t>(which) == i)
                visitChild(child, frame, identity, live);
            else
            {
                // Children the switch does not select are still collected, but with a frame of
                // their own and as not live, so switching to them later needs no new index.
                sFrame own = frame;
                visitChild(child, own, identity, false);
            }
        }
        if (saved)
            frame = std::move(*saved);
    }

    void visitChild(std::shared_ptr<cNode> const& child, sFrame& frame, sHitIdentity const& identity,
                    bool live)
    {
        visitNode(child, frame, inheritHitIdentity(identity, *child), live);
    }

    static void enter(cNode const& node, sFrame& frame)
    {
        std::optional<zopMath::Matrix4<float>> const toNode = parentToNodeFrame(node);
        if (!toNode)
            return;
        applyNodeTransform(node, frame.mTransform);
        frame.mToFrame.push_back(*toNode);
    }

    void noteGeometry(std::shared_ptr<cNode> const& node, sFrame const& frame, sHitIdentity const& identity,
                      bool live)
    {
        switch (node->getType())
        {
        case kTriangleMeshNode:
            noteMesh(std::static_pointer_cast<cTriangleMeshNode>(node), frame, identity, live);
            break;
        case kCircleNode:
        case kRectangleNode:
            // Circles and rectangles matter only to picks that ask for shapes, so they are noted
            // apart from spheres and texts, which rule out the index for any flags.
            mCollected.mHasShapes = mCollected.mHasShapes || live;
            break;
        case kSphereNode:
        case kTextNode:
            mCollected.mNeedsWalk = mCollected.mNeedsWalk || live;
            break;
        default:
            break;
        }
    }

    void noteMesh(std::shared_ptr<cTriangleMeshNode> node, sFrame const& frame, sHitIdentity const& identity,
                  bool live)
    {
        cTriangleMeshNode::MeshPtr const& mesh = node->getTriangleMesh();
        if (!mesh)
            return;
        sInstance& instance = mCollected.mInstances.emplace_back();
        instance.mMesh = mesh;
        // Revisions and counts are a snapshot, compared later to tell whether the mesh was edited
        // after this look.
        instance.mVertexRevision = mesh->getVertexRevision();
        instance.mTopologyRevision = mesh->getTopologyRevision();
        instance.mVertexCount = mesh->getVertexCount();
        instance.mTriangleCount = mesh->getTriangleCount();
        instance.mIdentity = identity;
        instance.mToFrame = frame.mToFrame;
        // The frame transform leaves out the mesh node's own transform and serves the ray record;
        // the mesh transform, completed below, includes it and places the triangles.
        instance.mFrameTransform = frame.mTransform;
        instance.mMeshTransform = frame.mTransform;
        cTransform const& own = node->getTransform();
        instance.mHasOwnTransform = own.isEnabled();
        if (instance.mHasOwnTransform)
        {
            // The optional is read without a test, which relies on the transform being enabled.
            instance.mToMesh = *parentToNodeFrame(own);
            applyNodeTransform(own, instance.mMeshTransform);
        }
        instance.mLive = live;
        // Moved last, because the mesh and the transform above are reached through this pointer.
        instance.mNode = std::move(node);
    }

    sCollected& mCollected;
};

bool cSceneRayIndex::sInstance::isMoved() const
{
    // Any transform on the way counts, even one that happens to be the identity.
    return !mToFrame.empty() || mHasOwnTransform;
}

bool cSceneRayIndex::sInstance::sameGeometry(sInstance const& other) const
{
    // Liveness and identity are left out on purpose of the comparison: hiding or showing a mesh
    // keeps the index valid, since cast reads liveness from the newest list. The own matrix is
    // compared only where there is one.
    return mMesh == other.mMesh && mVertexRevision == other.mVertexRevision &&
           mTopologyRevision == other.mTopologyRevision && mVertexCount == other.mVertexCount &&
           mTriangleCount == other.mTriangleCount && mToFrame == other.mToFrame &&
           mHasOwnTransform == other.mHasOwnTransform && (!mHasOwnTransform || mToMesh == other.mToMesh);
}

cSceneRayIndex::cSceneRayIndex() = default;

cSceneRayIndex::~cSceneRayIndex()
{
    // The connected handler holds a plain pointer to this object, so it must be removed while the
    // root still lives; a root already gone needs nothing.
    if (std::shared_ptr<cNode> const root = mRoot.lock())
        root->subtreeChanged.disconnect(this);
}

void cSceneRayIndex::watch(std::shared_ptr<cNode> const& root)
{
    if (std::shared_ptr<cNode> const previous = mRoot.lock())
        previous->subtreeChanged.disconnect(this);
    root->subtreeChanged.connect(this, [this](cNode&) { mStale = true; });
    mRoot = root;
    // A plain address for a quick comparison. prepare also tests the weak pointer, as a new node
    // may get the address of a deleted one.
    mWatched = root.get();
    mStale = true;
    mIndexMatches = false;
    mCollected = {};
    mAllLive = false;
    mHasLooked = false;
}

bool cSceneRayIndex::meshUnchanged(sInstance const& instance)
{
    kwrGeometry::cTriangleMesh const& mesh = *instance.mMesh;
    // Also notices a node that was given another mesh, and edits that did not reach the stale
    // flag.
    return instance.mNode->getTriangleMesh() == instance.mMesh &&
           mesh.getVertexRevision() == instance.mVertexRevision &&
           mesh.getTopologyRevision() == instance.mTopologyRevision &&
           mesh.getVertexCount() == instance.mVertexCount &&
           mesh.getTriangleCount() == instance.mTriangleCount;
}

bool cSceneRayIndex::sameGeometry(std::vector<sInstance> const& instances) const
{
    if (instances.size() != mCollected.mInstances.size())
        return false;
    // Compares place by place, so the same meshes in another order count as different. The stored
    // ranks depend on that order.
    for (size_t k = 0; k < instances.size(); ++k)
        if (!instances[k].sameGeometry(mCollected.mInstances[k]))
            return false;
    return true;
}

bool cSceneRayIndex::prepare(std::shared_ptr<cNode> const& root, int32_t flags)
{
    // The root must not be null, as watch connects to it.
    if (root.get() != mWatched || mRoot.expired())
        watch(root);
    // A plain load first: the exchange is a locked instruction on every pick.
    if (mStale.load(std::memory_order_acquire) && mStale.exchange(false))
    {
        sCollected fresh;
        sFrame frame;
        cCollector(fresh).visitNode(root, frame, inheritHitIdentity(sHitIdentity{flags, -1, 0, 0}, *root),
                                    true);
        // The same geometry as at the last look: the tree held still since.
        bool const held = mHasLooked && sameGeometry(fresh.mInstances);
        if (!held)
            mIndexMatches = false;
        // With unchanged geometry the old index goes on serving the new list, as instances and
        // ranks still line up.
        mCollected = std::move(fresh);
        mAllLive = std::all_of(mCollected.mInstances.begin(), mCollected.mInstances.end(),
                               [](sInstance const& instance) { return instance.mLive; });
        mHasLooked = true;
        // After the first build, a pick that finds changed geometry leaves the answer to the walk.
        // The index is rebuilt once a later pick finds the tree at rest, so a mesh moving before
        // every pick does not cost a build each time.
        if (!mIndexMatches && mBuildCount > 0 && !held)
            return false;
    }
    // Tested before building, so no index is made for a pick it could not answer.
    if (mCollected.mNeedsWalk || (mCollected.mHasShapes && (flags & kHitTestShapes) != 0) ||
        (flags & kHitTestMeshes) == 0)
        return false;
    if (!mIndexMatches)
        build();
    return true;
}

void cSceneRayIndex::build()
{
    std::vector<kwrGeometry::cTriangleRayIndex::sTriangle> triangles;
    std::vector<uint32_t> tags;
    mFirstRanks.clear();
    for (size_t k = 0; k < mCollected.mInstances.size(); ++k)
    {
        // Ranks number the triangles of all meshes in one run. Meshes with 100 and 50 usable
        // triangles give 0 and 100 here, and 150 is added after the loop as the end.
        mFirstRanks.push_back(static_cast<uint32_t>(triangles.size()));
        sInstance const& instance = mCollected.mInstances[k];
        kwrGeometry::cTriangleMesh const& mesh = *instance.mMesh;
        zopCore::cArray<Vec3> const& vertices = mesh.getVertices();
        uint64_t const count = vertices.count();
        // Scene coordinates; untransformed meshes keep their corners bit for bit.
        bool const moved = instance.isMoved();
        zopMath::Matrix4<float> const toScene = instance.mMeshTransform.getMatrix();
        auto const place = [&](Vec3 const& p)
        {
            if (!moved)
                return p;
            zopMath::Vector4<float> const r = toScene * zopMath::Vector4<float>{p.x, p.y, p.z, 1.0f};
            return Vec3{r.x, r.y, r.z};
        };
        zopCore::cArray<kwrGeometry::cTriangleSimplex> const& simplices = mesh.getTriangles();
        for (uint32_t triangle = 0; triangle < mesh.getTriangleCount(); ++triangle)
        {
            kwrGeometry::cTriangleSimplex const& s = simplices[triangle];
            // Triangles that are inactive or refer to a vertex beyond the array are left out.
            // Ranks therefore do not match triangle numbers, and the tag keeps the number within
            // the mesh.
            if (!mesh.isTriangleActive(triangle) || s[0] >= count || s[1] >= count || s[2] >= count)
                continue;
            triangles.push_back({place(vertices[s[0]]), place(vertices[s[1]]), place(vertices[s[2]])});
            tags.push_back(triangle);
        }
    }
    mFirstRanks.push_back(static_cast<uint32_t>(triangles.size()));
    mIndex = kwrGeometry::cTriangleRayIndex(std::move(triangles), tags, kBuildWorkers);
    mIndexMatches = true;
    ++mBuildCount;
}

bool cSceneRayIndex::pick(std::shared_ptr<cNode> const& root, int32_t flags, Vec3 const& origin,
                          Vec3 const& direction, cHitTester::HitPtr& hit)
{
    // A true result with a null hit means that nothing was struck; after false the hit is not to
    // be used.
    if (!prepare(root, flags))
        return false;
    hit = cast(origin, direction);
    if (!mStale)
        return true;
    // The hit mesh changed: the tree is looked at now, the walk answers.
    prepare(root, flags);
    // The second look has already noted the new geometry, so if nothing else changes the next pick
    // can build at once.
    return false;
}

std::shared_ptr<HitTypeInfo> cSceneRayIndex::rayRecord(sInstance& instance, Vec3 const& origin,
                                                       Vec3 const& direction)
{
    std::shared_ptr<HitTypeInfoRay>& record = instance.mRayRecord;
    // A count of 1 means only the instance holds the record, so it can be refilled without an
    // allocation. While an earlier hit still holds it, a new one is made, or that hit's ray would
    // change. The frame transform needs no update, as each look at the tree creates new instances.
    if (record && record.use_count() == 1)
    {
        // The last hit that held it is gone, on whichever thread it ended.
        std::atomic_thread_fence(std::memory_order_acquire);
        record->setRay(origin, direction);
    }
    else
        record = std::make_shared<HitTypeInfoRay>(instance.mFrameTransform, origin, direction);
    return record;
}

uint32_t cSceneRayIndex::instanceOf(uint32_t rank) const
{
    // The last instance whose first rank is not beyond the rank.
    auto const next = std::upper_bound(mFirstRanks.begin(), mFirstRanks.end(), rank);
    // With first ranks 0, 100, 150, rank 120 gives instance 1. A mesh without usable triangles
    // shares its first rank with the next one and is passed over, because the last match wins.
    return static_cast<uint32_t>(next - mFirstRanks.begin() - 1);
}

cHitTester::HitPtr cSceneRayIndex::cast(Vec3 const& origin, Vec3 const& direction)
{
    float t = 0;
    kwrGeometry::cTriangleRayIndex::sTriangle corners;
    uint32_t triangle = 0;
    int64_t const rank = mIndex.cast(
        origin, direction, t,
        [this](uint32_t hitRank, float hit)
        { return hit > 0.0f && (mAllLive || mCollected.mInstances[instanceOf(hitRank)].mLive); },
        &corners, &triangle);
    if (rank < 0)
        return nullptr;
    sInstance& instance = mCollected.mInstances[instanceOf(static_cast<uint32_t>(rank))];
    if (!meshUnchanged(instance))
    {
        // The stored triangle no longer describes the mesh, so no hit is made from it; the flag
        // tells pick to look again.
        mStale = true;
        return nullptr;
    }
    // The ray in the node's frame, as the walk maps it, for the hit's ray record.
    Vec3 frameOrigin = origin;
    Vec3 frameDirection = direction;
    for (zopMath::Matrix4<float> const& toFrame : instance.mToFrame)
    {
        frameOrigin = mapPoint(toFrame, frameOrigin);
        frameDirection = mapVector(toFrame, frameDirection);
    }
    // The node's own pointer, without the lock shared_from_this would take.
    auto hit =
        std::make_unique<MeshHit>(instance.mNode, origin + direction * t, Vec3{}, t * direction.length());
    // The normal from the corners in the mesh's frame: for a mesh in place the
    // index's own, kept for when the normal is asked for.
    if (instance.isMoved())
    {
        // The index holds scene coordinates for a moved mesh, so its corners are replaced by the
        // mesh's own before the transform is applied to the normal.
        instance.mMesh->getTriangleVertices(triangle, corners.a, corners.b, corners.c);
        hit->setNormal(MeshHit::faceNormal(instance.mMeshTransform, corners.a, corners.b, corners.c));
    }
    else
        hit->deferNormal(corners.a, corners.b, corners.c);
    hit->setTriangleIndex(static_cast<int>(triangle));
    hit->setHitTypeInfo(rayRecord(instance, frameOrigin, frameDirection));
    return finishHit(instance.mIdentity, std::move(hit));
}

} // namespace zopGraphics
