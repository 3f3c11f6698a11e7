/*
 * Keeps one pin set per type in a map and routes creation, labelling, selection and removal of
 * pins through it. Adding or removing a set lends or takes back the shared lock, connects or
 * disconnects the list listener and fires the matching event. That listener clears the selection
 * when the selected pin is removed, so pins taken out directly through a set are covered too. New
 * pins arrive in scene space and are converted to the frame of their model before they join a set.
 * Switching the dataset replaces the dataset pins and the user's 3D pins, while sets of the other
 * types stay registered.
 */
#include "volumeapp/cPinManager.h"

#include "graphics/cCamera.h"
#include "graphics/cMeshNodeBase.h"
#include "morphidex/cMorphidex.h"
#include "morphidex/cMorphidexStateModel.h"
#include "volumeapp/PinHit.h"
#include "volumeapp/PlaneHit.h"
#include "volumeapp/SceneObjectType.h"
#include "volumeapp/cCombinedPinSets.h"
#include "volumeapp/cGraphicalPin.h"
#include "volumeapp/cMorphidexPinSet.h"
#include "volumeapp/cPinScene.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cPinStateApplier.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

namespace zopVolumeApp
{

namespace
{

std::shared_ptr<zopUI::cColorPalette> makePinColors()
{
    auto palette = std::make_shared<zopUI::cColorPalette>("Pin Colors");
    palette->setColors(std::vector<zopUI::cColorPalette::Color>{{255, 0, 0, 255},
                                                                {0, 255, 0, 255},
                                                                {0, 0, 255, 255},
                                                                {0, 255, 255, 255},
                                                                {255, 0, 255, 255},
                                                                {255, 255, 0, 255},
                                                                {0, 0, 0, 255},
                                                                {127, 127, 127, 255},
                                                                {255, 255, 255, 255}});
    return palette;
}

// The shared drawing that follows the pointer during a placement or a drag;
// hidden and out of hit testing until one starts.
std::shared_ptr<cGraphicalPin> makeInteractivePin()
{
    // A stand-alone pin with structure id 0 that is put in no set; its type serves here to pick
    // the scene object code of the drawing.
    auto pin = std::make_shared<cPin>(kPinSetTypeUser3D, 0, nullptr);
    auto graphicalPin = std::make_shared<cGraphicalPin>(
        pin, cPinManager::getSceneObjectType(kPinSetTypeUser3D), false, "Interactive Pin");
    graphicalPin->setInspectionFlags(zopGraphics::cNode::kInspectionCollapsed);
    graphicalPin->setHeadRadius(3.0f, true);
    graphicalPin->setEnabled(false);
    graphicalPin->setHitTestingEnabled(false);
    return graphicalPin;
}

} // namespace

cPinManager::cPinManager()
    : mPinColors(makePinColors()), mInteractivePin(makeInteractivePin()),
      mSharedLock(std::make_shared<zopCore::cMutex>())
{
}

cPinManager::~cPinManager()
{
    // Sets are shared and can outlive the manager, while the connected callback captures this.
    // Without the disconnect, a later list change would call into a destroyed object.
    for (auto const& entry : mPinSets)
        entry.second->getListChangedEvent().disconnect(this);
}

void cPinManager::addPinSet(PinSetPtr const& pinSet, PinSetType type)
{
    if (!pinSet)
        return;
    // Runs before the new set is stored, so listeners hear the removal of the old set before the
    // addition of the new one. With nothing registered under the type it does nothing.
    removePinSet(type);
    pinSet->setLock(mSharedLock);
    mPinSets[type] = pinSet;
    // The connection is keyed by this, the same key that removePinSet and the destructor use to
    // disconnect.
    pinSet->getListChangedEvent().connect(
        this, [this](zopCore::ListChangeType change, PinPtr const& pin) { onListChanged(change, pin); },
        true);
    // Fired last, so a listener that calls getPinSet already finds the new set, with its lock and
    // list listener in place.
    mPinSetAddedEvent.fire(pinSet, type);
}

void cPinManager::removePinSet(PinSetType type)
{
    auto const found = mPinSets.find(type);
    if (found == mPinSets.end())
        return;
    // A copy of the pointer, because the erase below destroys the map's own reference while the
    // set is still needed for the disconnect, the lock and the event.
    PinSetPtr const pinSet = found->second;
    // A selection inside a set that leaves the registry would point at a pin
    // nobody shows or edits any more.
    if (mSelectedPinSet == pinSet)
        selectPin(nullptr);
    // From here on getPinSet returns null for the type, so listeners of the removed event no
    // longer find the set in the registry.
    mPinSets.erase(found);
    pinSet->getListChangedEvent().disconnect(this);
    pinSet->setLock(nullptr);
    mPinSetRemovedEvent.fire(pinSet, type);
}

cPinManager::PinSetPtr cPinManager::getPinSet(PinSetType type) const
{
    auto const found = mPinSets.find(type);
    return found == mPinSets.end() ? nullptr : found->second;
}

std::shared_ptr<cCombinedPinSets> cPinManager::getPinSets(PinSetTypes const& types) const
{
    std::vector<PinSetPtr> sets;
    for (PinSetType type : types)
        if (PinSetPtr const pinSet = getPinSet(type))
            sets.push_back(pinSet);
    // Null rather than an empty combination when none of the types is registered; findPin,
    // setPinsState and makePinLabel each test for it.
    return sets.empty() ? nullptr : std::make_shared<cCombinedPinSets>(std::move(sets));
}

cPinManager::PinSetPtr cPinManager::findPinSet(PinPtr const& pin) const
{
    // Searches in ascending order of type, so a pin held by two sets is reported in the one with
    // the lower type value.
    for (auto const& entry : mPinSets)
        if (entry.second->contains(pin))
            return entry.second;
    return nullptr;
}

PinSetType cPinManager::getPinSetType(PinSetPtr const& pinSet) const
{
    for (auto const& entry : mPinSets)
        if (entry.second == pinSet)
            return entry.first;
    // This fallback cannot be told apart from a real dataset registration. For an unregistered
    // set, isPinSetOfTypes therefore answers true whenever the types include kPinSetTypeDataset.
    return kPinSetTypeDataset;
}

bool cPinManager::isPinSetOfTypes(PinSetPtr const& pinSet, PinSetTypes const& types) const
{
    return std::find(types.begin(), types.end(), getPinSetType(pinSet)) != types.end();
}

std::vector<int> cPinManager::getPinSetCodes(PinSetTypes const& types, PinSetPredicate const& predicate) const
{
    std::vector<int> codes;
    for (PinSetType type : types)
    {
        if (predicate)
        {
            PinSetPtr const pinSet = getPinSet(type);
            if (!pinSet || !predicate(type, pinSet))
                continue;
        }
        codes.push_back(getSceneObjectType(type));
    }
    return codes;
}

SceneObjectType cPinManager::getSceneObjectType(PinSetType type)
{
    switch (type)
    {
    case kPinSetTypeDataset:
        return kSceneObjectDatasetPin;
    case kPinSetTypeProsection:
        return kSceneObjectProsectionPin;
    case kPinSetTypeUser3D:
        return kSceneObjectUser3DPin;
    case kPinSetTypeUserProsection:
        return kSceneObjectUserProsectionPin;
    default:
        return kSceneObjectNone;
    }
}

std::pair<zopMath::Vector3<float>, zopMath::Vector3<float>>
cPinManager::getSceneDirections(cPinScene const& scene)
{
    using Vec3 = zopMath::Vector3<float>;
    std::shared_ptr<zopGraphics::cCamera> const camera = scene.getCamera();
    if (!camera)
        return {};
    // Modes 0 and 2 use an axis for both results; the other modes derive them from the view.
    int const mode = scene.getPinDirectionMode();
    if (mode == 0 || mode == 2)
    {
        // The scene's own axis wins, and the plane under the pointer is asked only when there is
        // none. The cast gives null for a missing hover hit or one of another kind, and the axis
        // then stays kNoAxis.
        int64_t axis = scene.getAxis();
        if (axis == cPinScene::kNoAxis)
            if (auto const* planeHit = dynamic_cast<PlaneHit const*>(scene.getHoverHit().get()))
                axis = planeHit->getHitObject();
        Vec3 direction = axis == 0   ? Vec3(1, 0, 0)
                         : axis == 1 ? Vec3(0, 1, 0)
                         : axis == 2 ? Vec3(0, 0, 1)
                                     : Vec3();
        // The axis is one of the dataset's cross sections, so it turns with their rotation. With
        // no rotation and axis 2 the direction is (0, 0, 1); a camera turned by 180 degrees about
        // y sees its z as -1, so it is flipped to (0, 0, -1).
        if (std::shared_ptr<cVolumeAppDataset> const dataset = scene.getDataset())
            direction = dataset->getCrossSectionTransform().getRotation().rotateVector(direction);
        // Point toward the camera.
        if (camera->getTransform().inverse().transformVector(direction).z < 0.0f)
            direction = direction * -1.0f;
        return {direction, direction};
    }
    // The view direction tilted by 30 degrees about the camera's right axis.
    float const halfAngle = static_cast<float>(M_PI) / 12.0f;
    // Normalized because the quaternion below is a pure rotation only when built from a unit axis.
    Vec3 right = camera->getRightDirection();
    right.normalize();
    // A quaternion holds half the turn, hence 15 degrees here for a tilt of 30. The minus sign
    // turns the view downward: with right (1, 0, 0) and view (0, 0, -1) the pin direction becomes
    // about (0, -0.5, -0.87).
    zopMath::QuaternionT<float> const tilt(right * -std::sin(halfAngle), std::cos(halfAngle));
    Vec3 const view = camera->getViewDirection();
    // The label normal is the untilted view reversed, so the label faces the viewer although the
    // pin is slanted.
    return {tilt.rotateVector(view), view * -1.0f};
}

void cPinManager::connectPinSetAdded(void const* owner, PinSetListener const& listener)
{
    mPinSetAddedEvent.connect(owner, listener);
    // Iterates over a copy, since the listener may add or remove sets and would otherwise
    // invalidate the iterator. A set added meanwhile reaches the listener through the event
    // connected above, not through this loop.
    auto const registered = mPinSets;
    for (auto const& entry : registered)
        listener(entry.second, entry.first);
}

PinPtr cPinManager::findPin(zopUtilities::cUUID const& pinId, PinSetTypes const& types) const
{
    std::shared_ptr<cCombinedPinSets> const sets = getPinSets(types);
    return sets ? sets->findPin(pinId) : nullptr;
}

void cPinManager::setPinsState(PinState state, PinSetTypes const& types)
{
    if (std::shared_ptr<cCombinedPinSets> const sets = getPinSets(types))
        sets->setPinsState(state);
}

void cPinManager::setPinsState(PinState state, PinSetType type)
{
    setPinsState(state, PinSetTypes{type});
}

void cPinManager::applyToAll(PinState state)
{
    // Names the types explicitly, so a set registered under some other type keeps its state.
    setPinsState(state,
                 {kPinSetTypeUser3D, kPinSetTypeDataset, kPinSetTypeUserProsection, kPinSetTypeProsection});
}

void cPinManager::hideAllPins()
{
    applyToAll(kPinStateHidePins);
}

void cPinManager::hideAllLabels()
{
    applyToAll(kPinStateHideVisibleLabels);
}

void cPinManager::showAllLabels()
{
    applyToAll(kPinStateShowVisibleLabels);
}

zopMorphidex::StructureList cPinManager::relatedStructures(cPin const&, PinSetType, bool& allStructures)
{
    allStructures = false;
    return {};
}

void cPinManager::setPinMode(int mode)
{
    // Setting the current mode again fires nothing. A change affects labels made afterwards; the
    // labels of existing pins are not rewritten here.
    if (mode == mPinMode)
        return;
    mPinMode = mode;
    mModeChangedEvent.fire(mode);
}

zopCore::cString cPinManager::makePinLabel(PinPtr const& pin, PinSetTypes const& types) const
{
    return makePinLabel(pin, mPinMode, types);
}

zopCore::cString cPinManager::makePinLabel(PinPtr const& pin, PinSetType type) const
{
    return makePinLabel(pin, mPinMode, PinSetTypes{type});
}

zopCore::cString cPinManager::makePinLabel(PinPtr const& pin, int mode, PinSetTypes const& types) const
{
    if (mode == kPinLabelsNamed)
    {
        // Structure id 0 counts as no structure. The name is looked up in the manager's current
        // dataset, not in that of the pin's set.
        if (pin->getStructureId() == 0 || !mDataset || !mDataset->getMorphidexStateModel())
            return {};
        auto const database = mDataset->getMorphidexStateModel()->getMorphidex();
        zopMorphidex::StructurePtr const structure =
            database ? database->getStructure(pin->getStructureId()) : nullptr;
        return structure ? cPin::getLabelName(*structure) : zopCore::cString();
    }
    if (mode != kPinLabelsNumbered)
        return {};
    std::shared_ptr<cCombinedPinSets> const sets = getPinSets(types);
    // One pass over the pins: the labels in use, then the first free number.
    std::unordered_set<std::u16string> used;
    // The pin itself is skipped, so relabelling a pin can give it back the number it already has.
    if (sets)
        for (PinPtr const& other : sets->getPins())
            if (other != pin)
                used.insert(other->getLabel().utf16());
    // With the labels "1", "2" and "4" in use the result is "3". Labels are compared as text, so a
    // name blocks no number, and the loop ends because the labels in use are finite.
    for (int number = 1;; ++number)
    {
        zopCore::cString const text(std::to_string(number));
        if (!used.contains(text.utf16()))
            return text;
    }
}

void cPinManager::setDataset(std::shared_ptr<cVolumeAppDataset> const& dataset)
{
    // Setting the same dataset again must change nothing, or the user's 3D pins would be replaced
    // by an empty set.
    if (dataset == mDataset)
        return;
    // A placement or drag in the sets about to be dropped ends without commit,
    // rather than landing a pin in a set that is gone.
    if (mDragSet && (mDragSet == getPinSet(kPinSetTypeDataset) || mDragSet == getPinSet(kPinSetTypeUser3D)))
        endPinInteraction(false, true);
    // Both removals come before the new dataset is stored, so listeners of the removed event still
    // get the old one from getDataset.
    removePinSet(kPinSetTypeDataset);
    removePinSet(kPinSetTypeUser3D);
    mDataset = dataset;
    // A null dataset leaves both types unregistered, and createPin then returns null for them.
    if (!mDataset)
        return;
    if (mDataset->getDatasetPins())
        addPinSet(mDataset->getDatasetPins(), kPinSetTypeDataset);
    auto userPins = std::make_shared<cPinSet>("User3DPins", kPinSetTypeUser3D,
                                              std::make_shared<cPinStateApplier>(true), mDataset);
    // Set before the registration, so listeners of the added event meet a fully configured set.
    userPins->setEditIconsAllowed(true);
    addPinSet(userPins, kPinSetTypeUser3D);
}

PinPtr cPinManager::createPin(PinSetType type, uint16_t structureId, zopCore::cString const& label,
                              zopMath::Vector3<float> const& position,
                              zopMath::Vector3<float> const& direction,
                              std::shared_ptr<zopGraphics::cMeshNodeBase> const& modelNode)
{
    PinSetPtr const pinSet = getPinSet(type);
    if (!pinSet)
        return nullptr;
    // Either branch yields the transform from scene space into the model's frame. For a node moved
    // by (10, 0, 0) without rotation, the scene point (12, 5, 0) is stored as (2, 5, 0). Only
    // translation and rotation are taken from the node.
    zopMath::RigidBodyTransformT<float> const localFrame =
        modelNode ? zopMath::RigidBodyTransformT<float>(modelNode->getTransform().getTranslation(),
                                                        modelNode->getTransform().getRotation())
                        .inverse()
                  : pinSet->getStructureModelTransform(structureId).mInverseTransform;
    // The set's own dataset takes precedence; the manager's serves sets that have none.
    std::shared_ptr<cVolumeAppDataset> const dataset = pinSet->getDataset() ? pinSet->getDataset() : mDataset;
    PinPtr const pin = makeNewPin(type, structureId, findStructure(dataset, structureId), label, localFrame,
                                  position, direction);
    // Added only once label, colour and position are set, so list listeners see a finished pin.
    // The selection is left as it is.
    pinSet->addPin(pin);
    return pin;
}

zopMorphidex::StructurePtr cPinManager::findStructure(std::shared_ptr<cVolumeAppDataset> const& dataset,
                                                      uint16_t structureId) const
{
    if (!dataset || !dataset->getMorphidexStateModel())
        return nullptr;
    std::shared_ptr<zopMorphidex::cMorphidex> const database =
        dataset->getMorphidexStateModel()->getMorphidex();
    return database ? database->getStructure(structureId) : nullptr;
}

PinPtr cPinManager::makeNewPin(PinSetType type, uint16_t structureId,
                               zopMorphidex::StructurePtr const& structure, zopCore::cString const& label,
                               zopMath::RigidBodyTransformT<float> const& localFrame, Vec3 const& position,
                               Vec3 const& direction) const
{
    auto pin = std::make_shared<cPin>(type, structureId, structure);
    pin->setVisible(true);
    pin->setColor(mNewPinColor);
    // An automatic label is checked only against the set of the pin's own type, so pins in two
    // sets may carry the same number.
    pin->setLabel(label.isEmpty() ? makePinLabel(pin, type) : label);
    pin->setPosition(localFrame.transformPoint(position));
    // A direction has no location, so it is only rotated, while the position above is also
    // translated.
    pin->setDirection(localFrame.getRotation().rotateVector(direction));
    pin->setTextVisible(true);
    return pin;
}

void cPinManager::selectPin(PinPtr const& pin)
{
    // Selecting the current pin again is a no-op and fires no event.
    if (pin == mSelectedPin)
        return;
    if (mSelectedPin && mSelectedPinSet)
        mSelectedPinSet->setPinHighlight(mSelectedPin, 0);
    if (pin)
    {
        // Null for a pin in no registered set; such a pin still becomes the selection, but without
        // a highlight.
        mSelectedPinSet = findPinSet(pin);
        mSelectedPin = pin;
        if (mSelectedPinSet)
        {
            mSelectedPinSet->setPinHighlight(pin, 5);
            mSelectedPinSet->getGraphicsChangedEvent().fire();
        }
    }
    else
    {
        mSelectedPin = nullptr;
        mSelectedPinSet = nullptr;
    }
    // Fired after both the pin and its set are updated, so listeners read a matching pair from the
    // getters.
    mSelectedPinChangedEvent.fire(mSelectedPin);
}

void cPinManager::deleteSelectedPin()
{
    if (!mSelectedPin)
        return;
    // Local copies, because the deselection below clears both members.
    PinPtr const pin = mSelectedPin;
    PinSetPtr const pinSet = mSelectedPinSet;
    // Deselecting before the removal takes the highlight off while the pin is still in its set,
    // and onListChanged then finds no selection to clear.
    selectPin(nullptr);
    if (!pinSet)
        return;
    pinSet->removePin(pin);
    pinSet->getGraphicsChangedEvent().fire();
    // The event from selectPin came while the pin was still in the set; this second one lets
    // listeners refresh after it is gone.
    mSelectedPinChangedEvent.fire(nullptr);
}

void cPinManager::finishPinEdit(PinEditAction action)
{
    // Runs while the selection and the pending pin are still set; both are cleared only
    // afterwards.
    endPinEdit();
    if (action == kPinEditDelete)
        deleteSelectedPin();
    else if (action == kPinEditClose)
        selectPin(nullptr);
    // Forgotten whatever the action, so isPlacingPin is false afterwards.
    mPendingPin = nullptr;
    mPendingPinSet = nullptr;
}

PinPtr cPinManager::getPinFromHit(HitPtr const& hit)
{
    // The cast also accepts a null hit and gives null for it, so callers need no check of their
    // own.
    auto const* pinHit = dynamic_cast<PinHit const*>(hit.get());
    return pinHit ? pinHit->getPin() : nullptr;
}

void cPinManager::onListChanged(zopCore::ListChangeType type, PinPtr const& pin)
{
    if (!mSelectedPin)
        return;
    // Pins are compared by identity, so removing another pin, even one with the same label, keeps
    // the selection.
    if (type == zopCore::kListChangeAllRemoved ||
        (type == zopCore::kListChangeRemoved && pin == mSelectedPin))
        selectPin(nullptr);
}

} // namespace zopVolumeApp
