/*
 * Implements the part of the view-state interface that needs no knowledge of the window layout.
 * Prosection placement and skin opacity go through the scene that get3DScene() yields, the three
 * view scales through the per-axis virtuals, and the structure operations through the current
 * dataset. Nothing is cached here: scene and dataset are looked up again on each call, and a
 * missing one turns the call into a no-op or gives 0 or null.
 */
#include "app/uimanager/cApplicationStateCoordinator.h"

#include "app/base/QRXProperty.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/state/cStateServices.h"
#include "app/views/cQRX3DScene.h"
#include "graphics/TransformNodes.h"
#include "volumeapp/cVolumeAppIdentifiableObjectStateModel.h"

#include <algorithm>

namespace Quoravex
{

namespace
{
// The state value of a shown structure.
constexpr uint8_t kShownState = 2;

// Limits applied when a placement is set: a scale of 5 is stored as 3, one of 0.2 as 1.
constexpr float kMinimumProsectionScale = 1.0f;
constexpr float kMaximumProsectionScale = 3.0f;

std::shared_ptr<cQuoravexDataset> currentDataset()
{
    // Callers keep the returned pointer in a local, so the dataset outlives their whole operation
    // even if the current one is switched meanwhile.
    return cStateServices::get().currentDataset();
}

// The scene's prosection placement and scale transforms; null when it has none.
std::pair<zopGraphics::cTransform*, zopGraphics::cTransform*> prosectionTransforms(cQRX3DScene const* scene)
{
    if (!scene)
        return {};
    // The casts give null both for a missing node and for one that is not a transform, so callers
    // test each pointer.
    return {dynamic_cast<zopGraphics::cTransform*>(scene->getFirstProsectionNode().get()),
            dynamic_cast<zopGraphics::cTransform*>(scene->getSecondProsectionNode().get())};
}
} // namespace

void cApplicationStateCoordinator::setCrossSectionViewScales(Vec3 const& scales)
{
    setCrossSectionViewScale(0, scales.x);
    setCrossSectionViewScale(1, scales.y);
    setCrossSectionViewScale(2, scales.z);
}

cApplicationStateCoordinator::Vec3 cApplicationStateCoordinator::getCrossSectionViewScales() const
{
    return {getCrossSectionViewScale(0), getCrossSectionViewScale(1), getCrossSectionViewScale(2)};
}

void cApplicationStateCoordinator::getProsectionPlacement(Vec3& translation, Quat& rotation,
                                                          float& scale) const
{
    // On the early return the three outputs keep what the caller put in them, so they need values
    // beforehand.
    auto const [placement, scaling] = prosectionTransforms(get3DScene());
    if (!placement || !scaling)
        return;
    translation = placement->getTranslation();
    rotation = placement->getRotation();
    // x stands for all axes because setProsectionPlacement writes the same factor to each.
    scale = scaling->getScaleFactor().x;
}

void cApplicationStateCoordinator::setProsectionPlacement(Vec3 const& translation, Quat const& rotation,
                                                          float scale)
{
    auto const [placement, scaling] = prosectionTransforms(get3DScene());
    if (!placement || !scaling)
        return;
    placement->setTranslation(translation);
    placement->setRotation(rotation);
    float const kept = std::clamp(scale, kMinimumProsectionScale, kMaximumProsectionScale);
    scaling->setScaleFactor({kept, kept, kept});
}

void cApplicationStateCoordinator::resetProsectionView(bool placement)
{
    cQRX3DScene* const scene = get3DScene();
    auto const [placed, scaling] = prosectionTransforms(scene);
    // A missing scale transform does not stop the reset; a missing placement does.
    if (!placed || !placement)
        return;
    // A quarter turn back about x, beside the body.
    placed->setRotation(Quat(-0.70710677f, -0.0f, -0.0f, 0.70710677f));
    placed->setTranslation({1000.0f, 0.0f, 750.0f});
    if (scaling)
        scaling->setScaleFactor({1.0f, 1.0f, 1.0f});
    // The scene cannot be null here, since the placement was found through it.
    scene->getPinsChangedEvent().fire(false);
}

float cApplicationStateCoordinator::getSkinOpacity() const
{
    cQRX3DScene const* const scene = get3DScene();
    return scene ? scene->getSkinOpacity() : 0.0f;
}

void cApplicationStateCoordinator::setSkinOpacity(float opacity)
{
    if (cQRX3DScene* const scene = get3DScene())
        scene->setSkinOpacity(opacity);
}

zopCore::EventBase<float>* cApplicationStateCoordinator::getSceneFloatEvent() const
{
    cQRX3DScene* const scene = get3DScene();
    // Points into the scene, so it must not be kept longer than the scene lives.
    return scene ? &scene->mSkinOpacityEvent : nullptr;
}

void cApplicationStateCoordinator::resetModelTransforms(bool notify)
{
    auto const dataset = currentDataset();
    if (!dataset)
        return;
    dataset->resetModelTransforms();
    repaint3DView();
    if (notify)
        mStructuresChanged.fire(true);
}

void cApplicationStateCoordinator::showAllStructures(bool notify)
{
    setAllShown(true, notify);
}

void cApplicationStateCoordinator::hideAllStructures(bool notify)
{
    setAllShown(false, notify);
}

void cApplicationStateCoordinator::setAllShown(bool shown, bool notify)
{
    auto const dataset = currentDataset();
    auto const states = dataset ? dataset->getIdentifiableObjectStateModel() : nullptr;
    if (!states)
        return;
    states->setFlagOnAllObjects(kShownState, shown);
    // Transforms are reset on hiding as well as on showing, so structures shown again later start
    // from their unmoved pose.
    dataset->resetModelTransforms();
    if (notify)
        mStructuresChanged.fire(shown);
}

void cApplicationStateCoordinator::setStateOnAllStructures(uint8_t state, bool set, bool notify)
{
    auto const dataset = currentDataset();
    auto const states = dataset ? dataset->getIdentifiableObjectStateModel() : nullptr;
    if (!states)
        return;
    // Unlike setAllShown, this leaves the structures' transforms alone.
    states->setFlagOnAllObjects(state, set);
    if (notify)
        mStructuresChanged.fire(set);
}

} // namespace Quoravex
