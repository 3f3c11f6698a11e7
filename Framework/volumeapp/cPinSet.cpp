/*
 * Keeps an ordered list of shared pins and passes the members' own change events on to the
 * listeners of the set. A pin enters through insertPin, which stores, draws and connects it;
 * removePinAt and removeAllPins undo that. connectPin ties the pin's two events to onPinWillChange
 * and onPinChanged, which update the visible subset, the drawings and the listeners as long as no
 * held pin marks an open edit. Methods that lock first copy mLock into a local pointer, so the
 * mutex outlives the guard even if setLock swaps it meanwhile. getPinModel links a pin to its
 * model by going from structure to object to mesh node.
 */
#include "volumeapp/cPinSet.h"

#include "graphics/cMeshNodeBase.h"
#include "morphidex/cMorphidexStateModel.h"
#include "morphidex/cStructure.h"
#include "volumeapp/cGraphicalPin.h"
#include "volumeapp/cModel.h"
#include "volumeapp/cPinScene.h"
#include "volumeapp/cPinStateApplier.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <algorithm>
#include <mutex>
#include <set>

namespace zopVolumeApp
{

cPinSet::cPinSet(zopCore::cString name, PinSetType pinSetType, std::shared_ptr<cPinStateApplier> stateApplier,
                 std::shared_ptr<cVolumeAppDataset> dataset)
    : mPinSetType(pinSetType), mName(std::move(name)), mStateApplier(std::move(stateApplier)),
      mDataset(std::move(dataset)), mLock(std::make_shared<zopCore::cMutex>())
{
}

cPinSet::~cPinSet()
{
    // The handlers made in connectPin capture this, and pins are shared, so a pin that outlives
    // the set would otherwise call into a destroyed object.
    for (PinPtr const& pin : mPins)
        disconnectPin(pin);
}

void cPinSet::setPinStateApplier(std::shared_ptr<cPinStateApplier> stateApplier)
{
    mStateApplier = std::move(stateApplier);
}

void cPinSet::setDataset(std::shared_ptr<cVolumeAppDataset> dataset)
{
    mDataset = std::move(dataset);
}

void cPinSet::setLock(LockPtr lock)
{
    // An empty pointer is replaced by a fresh mutex, because the locking methods dereference mLock
    // without a check.
    mLock = lock ? std::move(lock) : std::make_shared<zopCore::cMutex>();
}

std::vector<PinPtr> cPinSet::getPins() const
{
    LockPtr const lock = mLock;
    std::lock_guard guard(*lock);
    return mPins;
}

PinPtr cPinSet::findPin(zopUtilities::cUUID const& pinId) const
{
    LockPtr const lock = mLock;
    std::lock_guard guard(*lock);
    for (PinPtr const& pin : mPins)
        if (pin->getPinId() == pinId)
            return pin;
    return nullptr;
}

int cPinSet::indexOf(PinPtr const& pin) const
{
    LockPtr const lock = mLock;
    std::lock_guard guard(*lock);
    // Compares pointers, not contents: a copy of a member with the same id is not found here,
    // though findPin would match it by id.
    auto const found = std::find(mPins.begin(), mPins.end(), pin);
    return found == mPins.end() ? -1 : static_cast<int>(found - mPins.begin());
}

bool cPinSet::contains(PinPtr const& pin) const
{
    return indexOf(pin) != -1;
}

void cPinSet::addPin(PinPtr const& pin)
{
    addPins({pin});
}

void cPinSet::addPins(std::vector<PinPtr> const& pins)
{
    LockPtr const lock = mLock;
    std::lock_guard guard(*lock);
    // Three passes keep the batch together: for A and B the order is will-change A, will-change B,
    // both inserted, changed A, changed B. A listener to the changed event therefore sees the
    // whole batch in the list.
    for (PinPtr const& pin : pins)
        mListWillChangeEvent.fire(zopCore::kListChangeAdded, pin);
    for (PinPtr const& pin : pins)
        insertPin(pin);
    for (PinPtr const& pin : pins)
        mListChangedEvent.fire(zopCore::kListChangeAdded, pin);
}

void cPinSet::insertPin(PinPtr const& pin)
{
    mPins.push_back(pin);
    // Stored and drawn before connectPin, whose updateVisible may fire the visible pins event; its
    // listeners then find the pin in the list and in the drawings.
    for (auto const& [scene, graph] : liveGraphs())
        createGraphicalPin(pin, scene, *graph);
    connectPin(pin);
}

void cPinSet::removePin(PinPtr const& pin)
{
    // One lock over the search and the removal: the index cannot go stale.
    LockPtr const lock = mLock;
    // indexOf and removePinAt lock the same mutex again on this thread, which works only because
    // it is recursive.
    std::lock_guard guard(*lock);
    int const index = indexOf(pin);
    if (index != -1)
        removePinAt(static_cast<size_t>(index));
}

size_t cPinSet::removePinAt(size_t index)
{
    LockPtr const lock = mLock;
    std::lock_guard guard(*lock);
    if (index >= mPins.size())
        return mPins.size();
    // A copy of the pointer, not a reference into mPins: it keeps the pin alive past the erase and
    // for the last event.
    PinPtr const pin = mPins[index];
    mListWillChangeEvent.fire(zopCore::kListChangeRemoved, pin);
    disconnectPin(pin);
    eraseVisible(pin);
    removeGraphicalPin(pin);
    // A listener may have changed the list meanwhile: erase the pin where it is now.
    auto const found = std::find(mPins.begin(), mPins.end(), pin);
    if (found != mPins.end())
        mPins.erase(found);
    mGraphicsChangedEvent.fire();
    mListChangedEvent.fire(zopCore::kListChangeRemoved, pin);
    // With listeners that leave the list alone, this is where the next pin now stands: removing
    // index 1 of A, B, C returns 1, the place of C.
    return index;
}

void cPinSet::removeAllPins()
{
    LockPtr const lock = mLock;
    std::lock_guard guard(*lock);
    if (mPins.empty())
        return;
    // The empty pin stands for the whole list. An empty set returned above, so it fires nothing.
    mListWillChangeEvent.fire(zopCore::kListChangeAllRemoved, nullptr);
    for (PinPtr const& pin : mPins)
        disconnectPin(pin);
    // Noted before the clearing, while the events wait until list, visible subset and drawings are
    // all empty, so listeners never meet a half-cleared set.
    bool const hadVisible = !mVisiblePins.empty();
    mVisiblePins.clear();
    clearGraphs();
    mPins.clear();
    if (hadVisible)
        mVisiblePinsChangedEvent.fire();
    mGraphicsChangedEvent.fire();
    mListChangedEvent.fire(zopCore::kListChangeAllRemoved, nullptr);
}

void cPinSet::forEachPin(PinFunction const& function) const
{
    // The function runs on a snapshot after getPins has released its lock, so it may add or remove
    // pins without upsetting the loop; a pin removed on the way is still visited.
    std::vector<PinPtr> const pins = getPins();
    for (PinPtr const& pin : pins)
        function(pin);
}

void cPinSet::forEachVisiblePin(PinFunction const& function) const
{
    std::vector<PinPtr> pins;
    {
        // This scope ends the lock before the callbacks start.
        LockPtr const lock = mLock;
        std::lock_guard guard(*lock);
        pins.assign(mVisiblePins.begin(), mVisiblePins.end());
    }
    for (PinPtr const& pin : pins)
        function(pin);
}

void cPinSet::setPinsState(PinState state)
{
    if (mStateApplier)
        mStateApplier->setPinsState(state, *this);
}

void cPinSet::updatePin(PinPtr const& pin, cPin const& value)
{
    LockPtr const lock = mLock;
    std::lock_guard guard(*lock);
    // Fired before the assignment, so listeners can still read the old value from the pin.
    mListWillChangeEvent.fire(zopCore::kListChangeChanged, pin);
    *pin = value;
    if (pin->getStructureId() != 0)
        refreshGraphicalPin(pin, getModelNodeForStructure(pin->getStructureId()));
    mListChangedEvent.fire(zopCore::kListChangeChanged, pin);
}

void cPinSet::movePin(PinPtr const& pin, uint16_t structureId, zopMorphidex::StructurePtr const& structure,
                      zopCore::cString const& label, zopMath::Vector3<float> const& position,
                      zopMath::Vector3<float> const& direction,
                      zopMath::RigidBodyTransformT<float> const& modelTransform)
{
    LockPtr const lock = mLock;
    std::lock_guard guard(*lock);
    pin->beginUpdate();
    pin->setStructureId(structureId);
    pin->setStructure(structure);
    pin->setStructureAvailable(structureId != 0);
    // A given label wins. Without one, a pin that shows its structure's text takes the structure's
    // name in the current pin language, and any other pin keeps its label.
    if (!label.isEmpty())
        pin->setLabel(label);
    else if (pin->isStructureText() && structure)
        pin->setLabel(structure->getName(cPin::getLanguage()));
    // For a model shifted by (10, 0, 0) without rotation, the scene position (12, 0, 0) is stored
    // as (2, 0, 0). The direction goes through transformVector, so the shift does not touch it.
    zopMath::RigidBodyTransformT<float> const toModel = modelTransform.inverse();
    pin->setPosition(toModel.transformPoint(position));
    pin->setDirection(toModel.transformVector(direction));
    // Needs the structure set above, since getPinModel reads it from the pin to choose the node.
    refreshGraphicalPin(pin, getPinModel(pin));
    pin->endUpdate();
}

void cPinSet::startPinEdit(PinPtr const& pin, std::shared_ptr<cPinScene> scene)
{
    // Starting again on the held pin keeps the first snapshot, so the edit is still compared with
    // its true beginning.
    if (pin && pin == mHeldPin)
        return;
    // An edit open on another pin is closed and reported first. With an empty pin that is all this
    // call does.
    endPinEdit();
    if (!pin)
        return;
    mHeldPin = pin;
    mHeldPinSnapshot = std::make_shared<cPin>(*pin);
    mEditScene = std::move(scene);
}

void cPinSet::endPinEdit()
{
    if (!mHeldPin)
        return;
    // Both members are emptied before any event fires: a listener that calls endPinEdit again
    // returns at once, and pin changes made by listeners are relayed as usual.
    PinPtr const held = std::exchange(mHeldPin, nullptr);
    PinPtr const snapshot = std::exchange(mHeldPinSnapshot, nullptr);
    if (held->getLabel() != snapshot->getLabel() || held->getStructureId() != snapshot->getStructureId())
    {
        mListWillChangeEvent.fire(zopCore::kListChangeChanged, snapshot);
        if (std::shared_ptr<cGraphicalPin> const graphicalPin = getGraphicalPin(held, mEditScene.lock()))
            refreshLabel(*graphicalPin, held);
        mListChangedEvent.fire(zopCore::kListChangeChanged, held);
    }
}

void cPinSet::connectPin(PinPtr const& pin)
{
    // The handlers live in the pin's own events, so a strong pointer in them would make the pin
    // keep itself alive.
    std::weak_ptr<cPin> const weak = pin;
    pin->getWillChangeEvent().connect(
        this,
        [this, weak]
        {
            if (PinPtr const locked = weak.lock())
                onPinWillChange(locked);
        },
        true);
    pin->getChangedEvent().connect(
        this,
        [this, weak]
        {
            if (PinPtr const locked = weak.lock())
                onPinChanged(locked);
        },
        true);
    // Takes in the present visibility once; later changes arrive through onPinChanged.
    updateVisible(pin);
}

void cPinSet::disconnectPin(PinPtr const& pin)
{
    pin->getWillChangeEvent().disconnect(this);
    pin->getChangedEvent().disconnect(this);
}

void cPinSet::onPinWillChange(PinPtr const& pin)
{
    // An open edit silences will-change for all members, not just for the held one.
    if (!mHeldPin)
        mListWillChangeEvent.fire(zopCore::kListChangeChanged, pin);
}

void cPinSet::onPinChanged(PinPtr const& pin)
{
    // Without an edit, everything follows the pin. During one, only the drawings of the held pin
    // are refreshed, and the list event waits for endPinEdit.
    if (!mHeldPin)
    {
        updateVisible(pin);
        refreshGraphicalPin(pin, getPinModel(pin));
        mListChangedEvent.fire(zopCore::kListChangeChanged, pin);
    }
    else if (pin == mHeldPin)
    {
        // Each graphical pin keeps the node it hangs on while that node exists.
        std::shared_ptr<zopGraphics::cMeshNodeBase> const modelNode = getPinModel(pin);
        for (auto const& [scene, graph] : liveGraphs())
        {
            auto const found = graph->mGraphicalPins.find(pin);
            if (found == graph->mGraphicalPins.end())
                continue;
            std::shared_ptr<zopGraphics::cMeshNodeBase> node = found->second->getModelNode();
            if (!node && scene->isFollowingModels())
                node = modelNode;
            refreshGraphicalPin(*found->second, pin, node, *scene);
        }
    }
    mGraphicsChangedEvent.fire();
    renewScenesForPlanes();
}

std::shared_ptr<zopGraphics::cMeshNodeBase> cPinSet::getModelNodeForStructure(uint16_t objectId) const
{
    std::shared_ptr<cVolumeAppDataset> const dataset = getDataset();
    // Object id 0 means that there is no object, so callers may pass a failed lookup straight on.
    if (!dataset || objectId == 0)
        return nullptr;
    std::shared_ptr<cModel> const model = dataset->getModelForStructure(objectId);
    return model ? std::dynamic_pointer_cast<zopGraphics::cMeshNodeBase>(model->getNode()) : nullptr;
}

cPinSet::sStructureModel cPinSet::getStructureModelTransform(uint16_t structureId) const
{
    sStructureModel result;
    std::shared_ptr<cVolumeAppDataset> const dataset = getDataset();
    if (!dataset || !dataset->getMorphidexStateModel())
        return result;
    result.mObjectId = dataset->getMorphidexStateModel()->getObjectIdForStructureId(structureId);
    result.mModel = dataset->getModelForStructure(result.mObjectId);
    if (result.mModel)
        if (auto const node = std::dynamic_pointer_cast<zopGraphics::cMeshNodeBase>(result.mModel->getNode()))
            result.mInverseTransform =
                zopMath::RigidBodyTransformT<float>(node->getTransform().getTranslation(),
                                                    node->getTransform().getRotation())
                    .inverse();
    return result;
}

std::shared_ptr<zopGraphics::cMeshNodeBase> cPinSet::getPinModel(PinPtr const& pin) const
{
    std::shared_ptr<cVolumeAppDataset> const dataset = getDataset();
    if (!dataset || !dataset->getMorphidexStateModel())
        return nullptr;
    zopMorphidex::cMorphidexStateModel const& states = *dataset->getMorphidexStateModel();
    zopMorphidex::ObjectId objectId = states.getObjectIdForStructureId(pin->getStructureId());
    zopMorphidex::StructurePtr structure = pin->getStructure();
    // Reached only when the pin's own structure has no object. If A and its parent B have no state
    // but B's parent C has one, the pin hangs on the model of C.
    if (objectId == 0 && pin->isStructureAvailable() && structure)
    {
        // Walk up the first "part of" relationship to the first structure that
        // has a state; the visited set ends the walk in a cyclic database.
        std::set<zopMorphidex::cStructure const*> visited{structure.get()};
        while (states.getState(structure) == 0)
        {
            zopMorphidex::StructurePtr const parent = structure->getRelatedStructureAt({1}, nullptr, 0);
            if (!parent || !visited.insert(parent.get()).second)
                break;
            structure = parent;
        }
        objectId = states.getObjectId(*structure);
    }
    return getModelNodeForStructure(objectId);
}

void cPinSet::updateVisible(PinPtr const& pin)
{
    // A member's own change event reaches here without the set's lock.
    LockPtr const lock = mLock;
    std::lock_guard guard(*lock);
    // Both branches yield true only when membership really changed, so repeated changes of a
    // visible pin do not fire the event again.
    bool const changed = pin->isVisible() ? mVisiblePins.insert(pin).second : mVisiblePins.erase(pin) > 0;
    if (changed)
        mVisiblePinsChangedEvent.fire();
}

void cPinSet::eraseVisible(PinPtr const& pin)
{
    // Takes no lock itself; removePinAt calls it with the lock held.
    if (mVisiblePins.erase(pin) > 0)
        mVisiblePinsChangedEvent.fire();
}

} // namespace zopVolumeApp
