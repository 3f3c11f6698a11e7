/*
 * Puts millimetre scale, upright rotation and centring into the dataset transform given to
 * initialize, and the vertical lift into a separate height node further up the chain. initialize
 * has to run first, because setDataset does nothing without that transform; it applies the current
 * dataset and then listens for later ones. Each setDataset that gets past that check marks the
 * accumulated transform stale, and getAccumulatedTransform works it out again on the next request.
 */
#include "app/views/cXRTransformsNode.h"

#include "app/datasets/cDatasetManager.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/state/cStateServices.h"
#include "graphics/NodeTransforms.h"
#include "imaging/c3DImage.h"
#include "math/QuaternionT.h"
#include "platform/foundation/SystemLog.h"

namespace Quoravex
{
namespace
{
// +90 degrees about X: the volume's slice axis becomes the room's vertical.
zopMath::QuaternionT<float> const kStandUp({0.70710677f, 0.0f, 0.0f}, 0.70710677f);
} // namespace

cXRTransformsNode::cXRTransformsNode() : cSeparator("XRTransforms")
{
    setInspectionFlags(kInspectionSubgraph);
}

cXRTransformsNode::~cXRTransformsNode() = default;

void cXRTransformsNode::initialize(std::shared_ptr<zopGraphics::cTransform> datasetTransform)
{
    mDatasetTransform = std::move(datasetTransform);
    mDatasetHeight = std::make_shared<zopGraphics::cTransform>("DatasetHeight");
    for (char const* name : {"UserTranslation", "UserHeight", "UserRotation"})
        addNode(std::make_shared<zopGraphics::cTransform>(name));
    addNode(mDatasetHeight);
    for (char const* name : {"Pose", "UserScale"})
        addNode(std::make_shared<zopGraphics::cTransform>(name));
    if (mDatasetTransform)
        addNode(mDatasetTransform);
    // The chain must be complete by now: setDataset writes to both the dataset transform and the
    // height node.
    auto const services = cStateServices::get();
    if (auto const current = services.currentDataset())
        setDataset(current);
    if (auto const manager = services.mDatasetManager.lock())
        mDatasetManagerConnection = zopCore::cScopedConnection(
            manager, manager->mDatasetChangedEvent,
            [this](cDatasetManager::DatasetPtr current, auto const&) { setDataset(std::move(current)); });
}

void cXRTransformsNode::setDataset(std::shared_ptr<zopVolumeApp::cVolumeAppDataset> dataset)
{
    if (!mDatasetTransform)
        return;
    mDataset = std::move(dataset);
    // Cleared first because the centring below moves the node from where it stands; otherwise the
    // previous dataset's offset would carry over.
    mDatasetTransform->setTranslation(0.0f, 0.0f, 0.0f);
    mDatasetTransform->setScaleFactor({kMetresPerMillimetre, kMetresPerMillimetre, kMetresPerMillimetre});
    mDatasetTransform->setRotation(kStandUp);
    // Marked before the early returns, since the node has changed even when there is nothing to
    // centre.
    mDirty = true;
    if (!mDataset)
        return;
    auto const volume = mDataset->getColorVolume(0);
    if (!volume)
    {
        platform::foundation::writeSystemLog("XR placement: the dataset has no colour volume to centre");
        return;
    }
    auto const bounds = volume->getBounds();
    zopMath::Vector3<float> const centre = (bounds.minimum + bounds.maximum) * 0.5f;
    // The offset acts after scale and rotation, so the centre is turned as kStandUp turns it, (x,
    // y, z) to (x, -z, y), and then negated: a centre of (100, 120, 900) mm gives (-0.1, 0.9,
    // -0.12) m.
    mDatasetTransform->translate(zopMath::Vector3<float>{-centre.x, centre.z, -centre.y} *
                                     kMetresPerMillimetre,
                                 zopGraphics::cTransform::kParentFrame);
    // Slices from 0 to 1800 mm give a height of 0.9 m, so the body spans 0 to 1.8 m; an extent of
    // exactly 1500 mm still takes the standing height.
    float const height = bounds.maximum.z - bounds.minimum.z > kWholeBodyHeight
                             ? centre.z * kMetresPerMillimetre
                             : kStandingHeight;
    mDatasetHeight->setTranslation(0.0f, height, 0.0f);
}

zopMath::TransformT<float> const& cXRTransformsNode::getAccumulatedTransform()
{
    if (!mDirty)
        return mAccumulatedTransform;
    // Needs this node to be owned by a shared_ptr already, so it can't be called on a node built
    // on the stack.
    auto const self = shared_from_this();
    if (auto const transform = zopGraphics::getNodeTransform(self, mDatasetTransform))
        mAccumulatedTransform.assign(*transform);
    mDirty = false;
    return mAccumulatedTransform;
}

} // namespace Quoravex
