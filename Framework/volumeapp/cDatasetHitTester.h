#pragma once

#include "graphics/cHitTester.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kwrGeometry
{
class cPartitionedMeshSet;
}
namespace zopGraphics
{
class cTriangleMeshNode;
}

namespace zopVolumeApp
{

class cVolumeAppDataset;

// Answers the renderer's ray and sphere queries on the dataset's models (mode
// 0) or on the meshes of the dataset's active prosection (mode 1) from their
// partitioned mesh sets instead of testing mesh after mesh. The models the
// user moved (the dataset's transformed models) are left out of the set's
// query and tested apart in their own frame, through a filter of the query:
// the meshes' own flags are never switched, so concurrent readers of the meshes
// see no change. Any other mode reports nothing.
class cDatasetHitTester : public zopGraphics::cHitTester
{
public:
    static constexpr int32_t kModels = 0;
    static constexpr int32_t kProsection = 1;

    explicit cDatasetHitTester(int32_t mode, std::shared_ptr<cVolumeAppDataset> dataset = nullptr);

    std::shared_ptr<cVolumeAppDataset> const& getDataset() const { return mDataset; }
    void setDataset(std::shared_ptr<cVolumeAppDataset> dataset) { mDataset = std::move(dataset); }
    int32_t getMode() const { return mMode; }

    bool handlesHitTest() const override { return true; }
    HitPtr ownRayTest(std::shared_ptr<zopGraphics::cNode> const& node,
                      zopMath::TransformT<float> const& transform, zopMath::Vector3<float> const& localOrigin,
                      zopMath::Vector3<float> const& localDirection,
                      zopGraphics::sRay const& sceneRay) override;
    // Mode 0 only. With the flag set (any hit) a hit on the tested node at
    // distance 0 when the sphere reaches a partition of a model inside the view
    // cone; otherwise the nearest front-facing triangle whose centroid lies
    // within the radius and inside the cone.
    HitPtr ownSphereTest(std::shared_ptr<zopGraphics::cNode> const& node,
                         zopGraphics::sSphereQuery const& query, uint8_t anyHit) override;

    // The sets to query: each with the mesh node of an object index and, for
    // the models, the indices of the moved ones.
    struct sSource
    {
        std::shared_ptr<kwrGeometry::cPartitionedMeshSet> mSet;
        std::function<std::shared_ptr<zopGraphics::cTriangleMeshNode>(uint32_t)> mMeshNode;
        std::vector<uint32_t> mMoved;
        // The object index reported for object 0 of this set.
        uint32_t mFirstIndex = 0;
        // Without its ray index the set is searched through its partitions.
        bool mRayIndexReady = true;
    };

private:
    std::vector<sSource> sources() const;

    int32_t mMode;
    std::shared_ptr<cVolumeAppDataset> mDataset;
};

} // namespace zopVolumeApp
