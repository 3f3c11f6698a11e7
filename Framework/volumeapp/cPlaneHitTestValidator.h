#pragma once

#include "graphics/cHitTester.h"

#include <memory>

namespace zopGraphics
{
class cNode;
}

namespace zopVolumeApp
{

class cVolumeAppDataset;

// The hit tester of the 3D scene's plane image faces: the face's own geometry
// is tested as usual, and a hit on it counts only where the dataset's mask
// volume names an object (or anywhere, when empty voxels are accepted). A hit
// that counts is reported as a plane hit carrying that label; one that does not
// is dropped, so the pick goes on to what lies behind the plane.
class cPlaneHitTestValidator : public zopGraphics::cHitTester
{
public:
    // The reference node's coordinates are the mask volume's world space. It is
    // held weakly: the node's tree holds the faces that hold this validator.
    explicit cPlaneHitTestValidator(std::shared_ptr<zopGraphics::cNode> referenceNode);

    std::shared_ptr<cVolumeAppDataset> const& getDataset() const { return mDataset; }
    void setDataset(std::shared_ptr<cVolumeAppDataset> dataset) { mDataset = std::move(dataset); }
    bool isAcceptingEmptyVoxels() const { return mAcceptEmptyVoxels; }
    void setAcceptingEmptyVoxels(bool accept) { mAcceptEmptyVoxels = accept; }

    HitPtr validateHit(HitPtr hit, zopGraphics::cRenderer& renderer,
                       std::shared_ptr<zopGraphics::cNode> const& hitTestRoot) override;

private:
    std::weak_ptr<zopGraphics::cNode> mReferenceNode;
    std::shared_ptr<cVolumeAppDataset> mDataset;
    bool mAcceptEmptyVoxels = false;
};

} // namespace zopVolumeApp
