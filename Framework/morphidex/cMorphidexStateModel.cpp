/*
 * Lets callers read and set the states of anatomy structures while the states themselves live in a
 * per-object model. Two maps link the sides: calls turn a structure into its object id and go on
 * to the object model, and the model's events come back through onObjectStatesChanged, which turns
 * object ids into structures. The recursive methods walk the relationships below a structure and
 * keep a set of visited ids so that cycles end. Without an object model, state reads give 0 or
 * false and writes do nothing.
 */
#include "morphidex/cMorphidexStateModel.h"

#include "morphidex/RelationshipWalk.h"
#include "morphidex/cMorphidex.h"
#include "morphidex/cRelationship.h"
#include "morphidex/cRelationshipFilter.h"
#include "morphidex/cStructure.h"

namespace zopMorphidex
{

cMorphidexStateModelEvent::cMorphidexStateModelEvent(cIdentifiableObjectStateModelEvent const& objectEvent)
    : mObjectEvent(objectEvent)
{
}

// Merges several changes of one structure into one and keeps the first old state. Going from 1 to
// 3 and then back to 1 removes the entry, while 1 to 3 and then 3 to 7 leaves 1 to 7.
void cMorphidexStateModelEvent::addChange(StructurePtr const& structure, uint8_t newState, uint8_t oldState)
{
    auto found = mChanges.find(structure);
    if (found == mChanges.end())
        mChanges.emplace(structure, sStateChange{newState, oldState});
    else if (found->second.mOldState == newState)
        mChanges.erase(found);
    else
        found->second.mNewState = newState;
}

cMorphidexStateModel::cMorphidexStateModel() = default;

// The connected callback holds a plain pointer to this object, and the object model is shared and
// may outlive it, so the connection has to end here.
cMorphidexStateModel::~cMorphidexStateModel()
{
    if (mIdentifiableObjectStateModel)
        mIdentifiableObjectStateModel->mStateChangedEvent.disconnect(this);
}

void cMorphidexStateModel::setIdentifiableObjectStateModel(ObjectModelPtr model)
{
    // The old model is disconnected before its pointer is replaced. Setting the same model again
    // therefore leaves one connection, and an empty model leaves none.
    if (mIdentifiableObjectStateModel)
        mIdentifiableObjectStateModel->mStateChangedEvent.disconnect(this);
    mIdentifiableObjectStateModel = std::move(model);
    if (mIdentifiableObjectStateModel)
        mIdentifiableObjectStateModel->mStateChangedEvent.connect(
            this, [this](cIdentifiableObjectStateModelEvent const& event) { onObjectStatesChanged(event); });
}

void cMorphidexStateModel::onObjectStatesChanged(cIdentifiableObjectStateModelEvent const& event)
{
    if (mStateChangedEvent.isEmpty())
        return;
    cMorphidexStateModelEvent structureEvent(event);
    for (auto const& [objectId, change] : event.getChanges())
    {
        auto mapped = mStructureIds.find(objectId);
        if (mapped == mStructureIds.end())
            continue;
        // A change of a structure the database does not hold is dropped: under
        // an empty key it would merge with every other such change.
        StructurePtr structure = mMorphidex ? mMorphidex->getStructure(mapped->second) : StructurePtr();
        if (structure)
            structureEvent.addChange(structure, change.mNewState, change.mOldState);
    }
    // Fired even when no object could be matched to a structure, since the event is also built
    // from the object event.
    mStateChangedEvent.fire(structureEvent);
}

void cMorphidexStateModel::setObjectIdMap(std::map<StructureId, ObjectId> const& objectIds)
{
    if (&objectIds != &mObjectIds)
        mObjectIds = objectIds;
    mStructureIds.clear();
    // emplace keeps the first entry for an object, and the map runs in ascending structure ids:
    // with 3 and 7 both mapped to object 10, object 10 leads back to 3.
    for (auto const& [structureId, objectId] : mObjectIds)
        mStructureIds.emplace(objectId, structureId);
}

void cMorphidexStateModel::addObjectIdMapping(StructureId structureId, ObjectId objectId)
{
    mObjectIds.emplace(structureId, objectId);
    mStructureIds.emplace(objectId, structureId);
}

void cMorphidexStateModel::removeObjectIdMapping(StructureId structureId, ObjectId objectId)
{
    mObjectIds.erase(structureId);
    mStructureIds.erase(objectId);
}

ObjectId cMorphidexStateModel::getObjectId(cStructure const& structure) const
{
    return getObjectIdForStructureId(structure.getId());
}

ObjectId cMorphidexStateModel::getObjectIdForStructureId(StructureId structureId) const
{
    auto found = mObjectIds.find(structureId);
    return found == mObjectIds.end() ? 0 : found->second;
}

StructureId cMorphidexStateModel::getStructureIdForObjectId(ObjectId objectId) const
{
    auto found = mStructureIds.find(objectId);
    return found == mStructureIds.end() ? 0 : found->second;
}

StructurePtr cMorphidexStateModel::getStructureForObjectId(ObjectId objectId) const
{
    if (!mMorphidex)
        return {};
    // An unmapped object gives structure id 0, which the database never registers, so the result
    // is empty.
    return mMorphidex->getStructure(getStructureIdForObjectId(objectId));
}

uint8_t cMorphidexStateModel::getState(StructurePtr const& structure) const
{
    if (!mIdentifiableObjectStateModel || !structure)
        return 0;
    return mIdentifiableObjectStateModel->getState(getObjectId(*structure));
}

void cMorphidexStateModel::setState(StructurePtr const& structure, uint8_t state)
{
    if (!mIdentifiableObjectStateModel || !structure)
        return;
    // Looks in the map directly: getObjectId would answer 0 for an unmapped structure, and the
    // state would be written to object 0.
    auto found = mObjectIds.find(structure->getId());
    if (found != mObjectIds.end())
        mIdentifiableObjectStateModel->setState(found->second, state);
}

bool cMorphidexStateModel::testFlags(StructurePtr const& structure, uint8_t mask) const
{
    if (!mIdentifiableObjectStateModel || !structure)
        return false;
    ObjectId objectId = getObjectId(*structure);
    return objectId != 0 && mIdentifiableObjectStateModel->testFlags(objectId, mask);
}

void cMorphidexStateModel::setFlags(StructurePtr const& structure, uint8_t mask, bool on)
{
    if (!mIdentifiableObjectStateModel || !structure)
        return;
    if (ObjectId objectId = getObjectId(*structure))
        mIdentifiableObjectStateModel->setFlags(objectId, mask, on);
}

StructureList cMorphidexStateModel::getStructuresWithFlags(uint8_t mask) const
{
    StructureList found;
    if (!mMorphidex)
        return found;
    for (auto const& structure : mMorphidex->getStructureList())
        if (testFlags(structure, mask))
            found.push_back(structure);
    return found;
}

// Needs a matching endChanges on the same object model. The recursive setters below do not open a
// batch themselves, so a caller that wants one event for a whole subtree puts them between the two
// calls.
void cMorphidexStateModel::beginChanges()
{
    if (mIdentifiableObjectStateModel)
        mIdentifiableObjectStateModel->beginChanges();
}

void cMorphidexStateModel::endChanges()
{
    if (mIdentifiableObjectStateModel)
        mIdentifiableObjectStateModel->endChanges();
}

void cMorphidexStateModel::getSubtreeStates(StructurePtr const& structure, RelationshipTypeList const& types,
                                            FilterPtr const& filter, uint8_t& common, uint8_t& any) const
{
    common = 0;
    any = 0;
    if (!structure)
        return;
    auto visited = std::make_unique<StructureIdSet>();
    subtreeStates(*structure, types, filter.get(), *visited, common, any);
}

void cMorphidexStateModel::getSubtreeStates(StructurePtr const& structure, RelationshipType type,
                                            FilterPtr const& filter, uint8_t& common, uint8_t& any) const
{
    getSubtreeStates(structure, RelationshipTypeList{type}, filter, common, any);
}

void cMorphidexStateModel::subtreeStates(cStructure const& structure, RelationshipTypeList const& types,
                                         cRelationshipFilter const* filter, StructureIdSet& visited,
                                         uint8_t& common, uint8_t& any) const
{
    // AND and OR are idempotent, so a structure reached again adds nothing:
    // skipping it gives the same result and ends cycles. Each entered
    // structure's own state waits on the stack until its subtree is folded in.
    struct sStates
    {
        uint8_t mCommon;
        uint8_t mAny;
    };
    auto const own = [&](cStructure const& s)
    {
        auto mapped = mObjectIds.find(s.getId());
        uint8_t const state = mapped != mObjectIds.end() && mIdentifiableObjectStateModel
                                  ? mIdentifiableObjectStateModel->getState(mapped->second)
                                  : 0;
        return sStates{state, state};
    };
    // Holds one entry per structure on the current path, with the start at the front. Each descent
    // pushes one and each return pops one, so the two callbacks must stay in step.
    std::vector<sStates> pending{own(structure)};
    visited.set(structure.getId());
    walkRelationships(
        structure, types,
        [&](StructurePtr const& child, RelationshipType type)
        {
            // A rejected child is not marked visited, so it can still be accepted when it is met
            // through another relationship type. The starting structure is counted without asking
            // the filter.
            if (visited.test(child->getId()) || (filter && !filter->accept(child, type)))
                return eWalkStep::kSkip;
            visited.set(child->getId());
            pending.push_back(own(*child));
            return eWalkStep::kDescend;
        },
        [&](cStructure const&)
        {
            // The start's own entry has no parent to fold into and must stay for the read after
            // the walk.
            if (pending.size() < 2)
                return;
            sStates const child = pending.back();
            pending.pop_back();
            sStates& parent = pending.back();
            parent.mAny |= child.mAny;
            // A common value of 0 is treated as no state: a child's 0 is passed over, and a
            // parent's 0 is replaced by the child's value. A parent with 0 and children with 3 and
            // 1 goes from 0 to 3 and then to 1, while its any value ends as 3.
            if (child.mCommon != 0)
                parent.mCommon = child.mCommon & (parent.mCommon != 0 ? parent.mCommon : 255);
        });
    common = pending.front().mCommon;
    any = pending.front().mAny;
}

void cMorphidexStateModel::setFlagsRecursive(StructurePtr const& structure, uint8_t mask, bool on,
                                             RelationshipTypeList const& types, FilterPtr const& filter)
{
    if (!structure)
        return;
    auto visited = std::make_unique<StructureIdSet>();
    flagsRecursive(structure, mask, on, types, filter.get(), *visited);
}

void cMorphidexStateModel::setFlagsRecursive(StructurePtr const& structure, uint8_t mask, bool on,
                                             RelationshipType type, FilterPtr const& filter)
{
    setFlagsRecursive(structure, mask, on, RelationshipTypeList{type}, filter);
}

// The filter decides only whether a structure's own flags change. A rejected one is still marked
// and walked through, so structures below it can be set, unlike in subtreeStates. The start is
// asked too, and the filter sees relationship type 0 in place of the type that led there.
void cMorphidexStateModel::flagsRecursive(StructurePtr const& structure, uint8_t mask, bool on,
                                          RelationshipTypeList const& types,
                                          cRelationshipFilter const* filter, StructureIdSet& visited)
{
    // Setting the same bits twice changes nothing, so a structure is visited once.
    auto const set = [&](StructurePtr const& s)
    {
        visited.set(s->getId());
        if (!filter || filter->accept(s, 0))
            setFlags(s, mask, on);
    };
    set(structure);
    walkRelationships(
        *structure, types,
        [&](StructurePtr const& child, RelationshipType)
        {
            if (visited.test(child->getId()))
                return eWalkStep::kSkip;
            set(child);
            return eWalkStep::kDescend;
        },
        [](cStructure const&) {});
}

// Fixes the mask and leaves the walk and the filter rules to setFlagsRecursive, as do the
// overloads that follow.
void cMorphidexStateModel::setVisibleRecursive(StructurePtr const& structure, bool on,
                                               RelationshipTypeList const& types, FilterPtr const& filter)
{
    setFlagsRecursive(structure, kStateVisible, on, types, filter);
}

void cMorphidexStateModel::setVisibleRecursive(StructurePtr const& structure, bool on, RelationshipType type,
                                               FilterPtr const& filter)
{
    setFlagsRecursive(structure, kStateVisible, on, type, filter);
}

void cMorphidexStateModel::setHighlightedRecursive(StructurePtr const& structure, bool on,
                                                   RelationshipTypeList const& types, FilterPtr const& filter)
{
    setFlagsRecursive(structure, kStateHighlighted, on, types, filter);
}

void cMorphidexStateModel::setHighlightedRecursive(StructurePtr const& structure, bool on,
                                                   RelationshipType type, FilterPtr const& filter)
{
    setFlagsRecursive(structure, kStateHighlighted, on, type, filter);
}

// The copy uses the same database but a clone of the object model and its own id maps, so a
// mapping added to one does not appear in the other. Listeners are not carried over.
std::unique_ptr<cMorphidexStateModel> cMorphidexStateModel::clone() const
{
    auto copy = std::make_unique<cMorphidexStateModel>();
    copy->mMorphidex = mMorphidex;
    if (mIdentifiableObjectStateModel)
        copy->mIdentifiableObjectStateModel = ObjectModelPtr(mIdentifiableObjectStateModel->clone());
    copy->mObjectIds = mObjectIds;
    copy->mStructureIds = mStructureIds;
    return copy;
}

} // namespace zopMorphidex
