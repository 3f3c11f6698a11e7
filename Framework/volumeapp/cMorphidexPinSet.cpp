/*
 * Maintains a pin set together with a map from object id to pin. The map follows the pin list
 * through its will-change event, and the state model translates a pin's structure id into the
 * object id used as key. Set the state model before loadPins, or the pins get no structure.
 * Graphical pins are detached both when a scene is added and when a pin is inserted, so either may
 * come first.
 */
#include "volumeapp/cMorphidexPinSet.h"

#include "morphidex/cMorphidex.h"
#include "morphidex/cMorphidexStateModel.h"
#include "volumeapp/cGraphicalPin.h"

namespace zopVolumeApp
{

cMorphidexPinSet::cMorphidexPinSet(zopCore::cString name, PinSetType pinSetType,
                                   std::shared_ptr<cPinStateApplier> stateApplier,
                                   std::shared_ptr<cVolumeAppDataset> dataset)
    : cPinSet(std::move(name), pinSetType, std::move(stateApplier), std::move(dataset))
{
    getListWillChangeEvent().connect(this, [this](zopCore::ListChangeType type, PinPtr const& pin)
                                     { onListWillChange(type, pin); });
}

cMorphidexPinSet::~cMorphidexPinSet()
{
    // The handler captures this and uses the map, so it must be gone before the members are
    // destroyed.
    getListWillChangeEvent().disconnect(this);
}

void cMorphidexPinSet::setStateModel(StateModelPtr stateModel)
{
    mStateModel = std::move(stateModel);
    // The old keys came from the previous state model, so the map is rebuilt from the members;
    // with a null model it stays empty.
    mPinByObject.clear();
    for (PinPtr const& pin : getPins())
        index(pin);
}

void cMorphidexPinSet::loadPins(json11::Json const& pins)
{
    std::shared_ptr<zopMorphidex::cMorphidex> const morphidex =
        mStateModel ? mStateModel->getMorphidex() : nullptr;
    for (json11::Json const& element : pins.array_items())
    {
        auto pin = std::make_shared<cPin>(kPinSetTypeDataset, element);
        if (zopMorphidex::StructurePtr const structure =
                morphidex ? morphidex->getStructure(pin->getStructureId()) : nullptr)
        {
            // The mode is forced before the structure is attached, so setStructure replaces the
            // label from the file with the structure's name, even where the file marked it as
            // custom.
            pin->setLabelMode(kPinLabelStructureText);
            pin->setStructure(structure);
        }
        // Reading the JSON leaves a pin visible, so it is hidden before it joins the list.
        pin->setVisible(false);
        addPin(pin);
    }
}

PinPtr cMorphidexPinSet::getPinForObject(uint16_t objectId) const
{
    auto const found = mPinByObject.find(objectId);
    return found == mPinByObject.end() ? nullptr : found->second;
}

PinPtr cMorphidexPinSet::getPinForStructure(uint16_t structureId) const
{
    // An object id of 0 finds nothing, because index never stores that key.
    return mStateModel ? getPinForObject(mStateModel->getObjectIdForStructureId(structureId)) : nullptr;
}

uint16_t cMorphidexPinSet::objectIdOf(PinPtr const& pin) const
{
    return mStateModel && pin ? mStateModel->getObjectIdForStructureId(pin->getStructureId()) : 0;
}

void cMorphidexPinSet::index(PinPtr const& pin)
{
    if (uint16_t const objectId = objectIdOf(pin); objectId != 0)
        mPinByObject[objectId] = pin;
}

void cMorphidexPinSet::onListWillChange(zopCore::ListChangeType type, PinPtr const& pin)
{
    switch (type)
    {
    case zopCore::kListChangeAdded:
        index(pin);
        break;
    case zopCore::kListChangeRemoved:
        mPinByObject.erase(objectIdOf(pin));
        break;
    case zopCore::kListChangeAllRemoved:
        // The event comes before the change, so the members can still be walked here to find their
        // keys.
        for (PinPtr const& member : getPins())
            mPinByObject.erase(objectIdOf(member));
        break;
    default:
        break;
    }
}

void cMorphidexPinSet::addPinScene(std::shared_ptr<cPinScene> const& scene)
{
    // The base class goes first, so that graphical pins it makes for the scene are there to be
    // detached.
    cPinSet::addPinScene(scene);
    for (PinPtr const& pin : getPins())
        detachGraphicalPin(pin, scene);
}

void cMorphidexPinSet::insertPin(PinPtr const& pin)
{
    cPinSet::insertPin(pin);
    for (std::shared_ptr<cPinScene> const& scene : getPinScenes())
        detachGraphicalPin(pin, scene);
}

void cMorphidexPinSet::detachGraphicalPin(PinPtr const& pin, std::shared_ptr<cPinScene> const& scene) const
{
    if (std::shared_ptr<cGraphicalPin> const graphicalPin = getGraphicalPin(pin, scene))
        graphicalPin->detachModelNode();
}

} // namespace zopVolumeApp
