/*
 * Turns each state change reported by a model into an undo step and replays it on request. The
 * producer listens to the model's event and wraps the event's changes in an undoable; undo and
 * redo write the old or new states back through the same model. That replay fires the event again,
 * so the producer's undo flag is raised meanwhile to keep it from being recorded. Titles are
 * chosen from the kind of change and the number of objects.
 */
#include "morphidex/cIdentifiableObjectStateModelUndoable.h"

#include "core/cNativeLocalization.h"

#include <optional>

namespace zopMorphidex
{

namespace
{

enum class eChangeKind
{
    kHighlight,
    kRemoveHighlight,
    kShow,
    kHide,
    kOther
};

// What one change did to the object, judged on the bits (states carry their
// implied bits, so exact values would never match).
eChangeKind kindOf(sStateChange const& change)
{
    bool wasVisible = change.mOldState & kStateVisible;
    bool isVisible = change.mNewState & kStateVisible;
    bool wasHighlighted = change.mOldState & kStateHighlighted;
    bool isHighlighted = change.mNewState & kStateHighlighted;
    // Highlighting is tested first because it often shows the object too: 1 to 7 is a highlight,
    // not a show. 7 to 3 removes the highlight, while 7 to 1 also loses the visible bit and counts
    // as a hide. A change of the pinned bit alone, 3 to 11, is kOther.
    if (isHighlighted && !wasHighlighted)
        return eChangeKind::kHighlight;
    if (wasHighlighted && isVisible && !isHighlighted)
        return eChangeKind::kRemoveHighlight;
    if (isVisible && !wasVisible)
        return eChangeKind::kShow;
    if (wasVisible && !isVisible)
        return eChangeKind::kHide;
    return eChangeKind::kOther;
}

eChangeKind kindOf(cIdentifiableObjectStateModelEvent::ChangeMap const& changes)
{
    // Stays unset until the first entry, so an empty map gives kOther, as a mix of kinds does.
    std::optional<eChangeKind> kind;
    for (auto const& entry : changes)
    {
        eChangeKind next = kindOf(entry.second);
        if (kind && *kind != next)
            return eChangeKind::kOther;
        kind = next;
    }
    return kind.value_or(eChangeKind::kOther);
}

} // namespace

cIdentifiableObjectStateModelUndoableProducer::~cIdentifiableObjectStateModelUndoableProducer()
{
    // Disconnects from the model, which may outlive the producer and would otherwise keep a
    // connection to a destroyed object.
    setIdentifiableObjectStateModel(nullptr);
}

void cIdentifiableObjectStateModelUndoableProducer::setIdentifiableObjectStateModel(ObjectModelPtr model)
{
    if (mIdentifiableObjectStateModel)
        mIdentifiableObjectStateModel->mStateChangedEvent.removeConnection(
            this, &cIdentifiableObjectStateModelUndoableProducer::onStateChanged);
    mIdentifiableObjectStateModel = std::move(model);
    if (mIdentifiableObjectStateModel)
        mIdentifiableObjectStateModel->mStateChangedEvent.addConnection(
            this, &cIdentifiableObjectStateModelUndoableProducer::onStateChanged);
}

void cIdentifiableObjectStateModelUndoableProducer::onStateChanged(
    cIdentifiableObjectStateModelEvent const& event)
{
    // The flag is true while apply replays a step; recording then would add a new step for every
    // undo. Otherwise one event makes one step, so a batch of changes is undone as a whole.
    if (isUndoEnabled())
        return;
    // shared_from_this requires the producer to be owned by a shared_ptr.
    addUndoable(std::make_shared<cIdentifiableObjectStateModelUndoable>(
        shared_from_this(), mIdentifiableObjectStateModel, event));
}

cIdentifiableObjectStateModelUndoable::cIdentifiableObjectStateModelUndoable(
    std::shared_ptr<zopUtilities::cUndoableProducer> producer, ObjectModelPtr model,
    cIdentifiableObjectStateModelEvent const& event)
    : zopUtilities::cUndoable(std::move(producer)), mChanges(event.getChanges()),
      mIdentifiableObjectStateModel(std::move(model))
{
}

cIdentifiableObjectStateModelUndoable::~cIdentifiableObjectStateModelUndoable() = default;

int cIdentifiableObjectStateModelUndoable::getTitleId(bool undo) const
{
    int id = undo ? kUndoGeneral : kRedoGeneral;
    switch (kindOf(mChanges))
    {
    case eChangeKind::kHighlight:
        id = undo ? kUndoHighlight : kRedoHighlight;
        break;
    case eChangeKind::kRemoveHighlight:
        id = undo ? kUndoRemoveHighlight : kRedoRemoveHighlight;
        break;
    case eChangeKind::kShow:
        id = undo ? kUndoShow : kRedoShow;
        break;
    case eChangeKind::kHide:
        id = undo ? kUndoHide : kRedoHide;
        break;
    case eChangeKind::kOther:
        return id;
    }
    // The text id for several objects must directly follow the one for a single object, for each
    // kind and both directions. The general title returned above has no such pair.
    return mChanges.size() > 1 ? id + 1 : id;
}

zopCore::cString cIdentifiableObjectStateModelUndoable::getRedoTitle() const
{
    return zopCore::cNativeLocalization::getString(getTitleId(false));
}

zopCore::cString cIdentifiableObjectStateModelUndoable::getUndoTitle() const
{
    return zopCore::cNativeLocalization::getString(getTitleId(true));
}

void cIdentifiableObjectStateModelUndoable::redo()
{
    apply(true);
}

void cIdentifiableObjectStateModelUndoable::undo()
{
    apply(false);
}

void cIdentifiableObjectStateModelUndoable::apply(bool newStates)
{
    // The local pointer keeps the producer alive during the replay; without a producer or a model
    // the step does nothing.
    std::shared_ptr<zopUtilities::cUndoableProducer> producer = getProducer();
    if (!producer || !mIdentifiableObjectStateModel)
        return;
    producer->setUndoEnabled(true);
    mIdentifiableObjectStateModel->beginChanges();
    for (auto const& [id, change] : mChanges)
        mIdentifiableObjectStateModel->setState(id, newStates ? change.mNewState : change.mOldState);
    // The merged event is due when the batch closes, so the flag may drop only after this call.
    mIdentifiableObjectStateModel->endChanges();
    producer->setUndoEnabled(false);
}

} // namespace zopMorphidex
