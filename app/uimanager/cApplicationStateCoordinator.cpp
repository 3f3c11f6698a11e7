#include "app/uimanager/cApplicationStateCoordinator.h"

#include "app/base/QRXProperty.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/views/cQRX3DScene.h"
#include "volumeapp/cVolumeAppIdentifiableObjectStateModel.h"

namespace Quoravex
{

namespace
{
// The state value of a shown structure.
constexpr uint8_t kShownState = 2;

std::shared_ptr<cQuoravexDataset> currentDataset()
{
    return QRXPropertyStore::getProperty<std::shared_ptr<cQuoravexDataset>>(QRXProperty::kCurrentDataset);
}
} // namespace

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
    states->setFlagOnAllObjects(state, set);
    if (notify)
        mStructuresChanged.fire(set);
}

} // namespace Quoravex
