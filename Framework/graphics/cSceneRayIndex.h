#pragma once

#include "geometry/cTriangleMesh.h"
#include "geometry/cTriangleRayIndex.h"
#include "graphics/HitRecords.h"
#include "graphics/HitTesting.h"
#include "math/Matrix4.h"
#include "math/TransformT.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace zopGraphics
{

class cNode;
class cTriangleMeshNode;

// One ray index over every triangle mesh a ray hit test's walk reaches below a
// root, the triangles in scene coordinates, so that a ray is cast once and a hit
// in one mesh bounds the search in all others. It gives the walk's answers: the
// same hit, distance and object; of equally near hits the mesh first in node
// order (the walk's pre-order) wins, then the lower triangle index.
//
// The index is kept in step with the tree: a change below the root (the root's
// subtreeChanged) makes the next pick look at the tree again. Nodes that are
// only switched off or on (enabled flags, hit testing, a switch's selection)
// keep the index, their meshes simply skipped; a changed transform, mesh or
// structure builds it anew once the tree holds still for a second pick. A mesh
// edited in place reports it as the tree's contract asks (notifyChanged); the
// index checks the revisions of the mesh it hits only. A tree with what only
// the walk can answer (a live hit tester, spheres, texts, or shapes when they
// are asked for) is left to the walk. Main thread only.
class cSceneRayIndex
{
public:
    cSceneRayIndex();
    ~cSceneRayIndex();
    cSceneRayIndex(cSceneRayIndex const&) = delete;
    cSceneRayIndex& operator=(cSceneRayIndex const&) = delete;

    // The nearest mesh hit along origin + t direction (t > 0) below root, as
    // the walk makes it, or none; false when the walk must answer this pick.
    bool pick(std::shared_ptr<cNode> const& root, int32_t flags, zopMath::Vector3<float> const& origin,
              zopMath::Vector3<float> const& direction, cHitTester::HitPtr& hit);

    // How many times the index was built.
    uint32_t getBuildCount() const { return mBuildCount; }

private:
    using Matrix = zopMath::Matrix4<float>;

    static constexpr uint32_t kBuildWorkers = 4;

    // One place of a mesh node in the walk: what its hit reports and how the
    // scene ray maps into the node's frame (the inverse matrices of the
    // transforms on the path, in walk order) and into the mesh's frame.
    // What every hit reads comes first, in as few cache lines as it takes.
    struct sInstance
    {
        std::shared_ptr<cTriangleMeshNode> mNode;
        std::shared_ptr<kwrGeometry::cTriangleMesh const> mMesh;
        uint32_t mVertexRevision = 0;
        uint32_t mTopologyRevision = 0;
        uint32_t mVertexCount = 0;
        uint32_t mTriangleCount = 0;
        sHitIdentity mIdentity;
        std::vector<Matrix> mToFrame;
        bool mHasOwnTransform = false;
        bool mLive = false;
        // The ray record of this mesh's last hit, filled anew for the next hit
        // once no hit holds it any more.
        std::shared_ptr<HitTypeInfoRay> mRayRecord;
        Matrix mToMesh;
        zopMath::TransformT<float> mFrameTransform;
        zopMath::TransformT<float> mMeshTransform;

        // Whether a transform places the mesh in the scene.
        bool isMoved() const;
        // The same mesh in the same place: an index built for one serves the other.
        bool sameGeometry(sInstance const& other) const;
    };

    // What the walk would meet below the root.
    struct sCollected
    {
        std::vector<sInstance> mInstances;
        // A live tester, sphere or text: only the walk answers.
        bool mNeedsWalk = false;
        // A live circle or rectangle: only the walk answers when shapes are asked for.
        bool mHasShapes = false;
    };

    class cCollector;

    void watch(std::shared_ptr<cNode> const& root);
    // Brings the index in step with the tree; false when the walk must answer.
    bool prepare(std::shared_ptr<cNode> const& root, int32_t flags);
    cHitTester::HitPtr cast(zopMath::Vector3<float> const& origin, zopMath::Vector3<float> const& direction);
    static bool meshUnchanged(sInstance const& instance);
    // The ray record for a hit of the instance, the ray in the node's frame.
    static std::shared_ptr<HitTypeInfo> rayRecord(sInstance& instance, zopMath::Vector3<float> const& origin,
                                                  zopMath::Vector3<float> const& direction);
    bool sameGeometry(std::vector<sInstance> const& instances) const;
    void build();

    std::weak_ptr<cNode> mRoot;
    cNode const* mWatched = nullptr;
    std::atomic<bool> mStale = true;
    sCollected mCollected;
    // Whether the tree was looked at, and whether the index holds the geometry
    // the last look found.
    bool mHasLooked = false;
    bool mIndexMatches = false;
    // Whether every collected mesh is live: a cast then takes each candidate
    // ahead of the origin without looking up its mesh.
    bool mAllLive = false;
    uint32_t mBuildCount = 0;
    kwrGeometry::cTriangleRayIndex mIndex;
    // The first rank of each instance's triangles, which follow one another in
    // the order of the instances, and the count of ranks after the last; a
    // hit's triangle in its mesh is the index's tag, read with the hit.
    std::vector<uint32_t> mFirstRanks;
    // The instance whose triangles hold the rank.
    uint32_t instanceOf(uint32_t rank) const;
};

} // namespace zopGraphics
