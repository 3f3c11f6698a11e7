#pragma once

#include "core/cScopedConnection.h"
#include "graphics/TransformNodes.h"
#include "graphics/cSeparator.h"
#include "math/TransformT.h"

#include <memory>

namespace zopVolumeApp
{
class cVolumeAppDataset;
}

namespace Quoravex
{

// The group that places the dataset in room coordinates for the headset view:
// millimetres become metres, the slice axis stands vertical, the volume is
// centred and lifted to a standing height. The user's own placement nodes sit
// above the dataset and keep their identity transforms.
class cXRTransformsNode : public zopGraphics::cSeparator
{
public:
    static constexpr float kMetresPerMillimetre = 0.001f;
    static constexpr float kStandingHeight = 1.22f;
    // A volume taller than this (mm) is a whole body: its centre stays at its height.
    static constexpr float kWholeBodyHeight = 1500.0f;

    cXRTransformsNode();
    ~cXRTransformsNode() override;

    // Builds the placement nodes above the dataset transform node and follows
    // the application's current dataset from now on.
    void initialize(std::shared_ptr<zopGraphics::cTransform> datasetTransform);
    void setDataset(std::shared_ptr<zopVolumeApp::cVolumeAppDataset> dataset);
    // From this node down to the dataset transform node, computed once per change.
    zopMath::TransformT<float> const& getAccumulatedTransform();

    std::shared_ptr<zopGraphics::cTransform> const& getDatasetHeightNode() const { return mDatasetHeight; }

private:
    std::shared_ptr<zopVolumeApp::cVolumeAppDataset> mDataset;
    zopMath::TransformT<float> mAccumulatedTransform;
    bool mDirty = true;
    std::shared_ptr<zopGraphics::cTransform> mDatasetTransform;
    std::shared_ptr<zopGraphics::cTransform> mDatasetHeight;
    // On the dataset manager's changes, held weakly; last, so that it goes first.
    zopCore::cScopedConnection mDatasetManagerConnection;
};

} // namespace Quoravex
