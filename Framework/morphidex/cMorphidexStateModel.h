#pragma once

#include "morphidex/cIdentifiableObjectStateModel.h"

#include <map>

namespace zopMorphidex
{

class cMorphidex;
class cRelationshipFilter;

// The changes of one per-object report, by structure. Entries are ordered by the
// identity of the structure object, which carries no meaning.
class cMorphidexStateModelEvent
{
public:
    using ChangeMap = std::map<StructurePtr, sStateChange>;

    explicit cMorphidexStateModelEvent(cIdentifiableObjectStateModelEvent const& objectEvent);

    void addChange(StructurePtr const& structure, uint8_t newState, uint8_t oldState);
    ChangeMap const& getChanges() const { return mChanges; }
    cIdentifiableObjectStateModelEvent const& getObjectEvent() const { return mObjectEvent; }

private:
    cIdentifiableObjectStateModelEvent const& mObjectEvent;
    ChangeMap mChanges;
};

// The display state of structures: joins the term database, the per-object
// state model and the maps between structure ids and object ids, and passes
// per-object changes on as structure changes.
class cMorphidexStateModel
{
public:
    using StateChangedEvent = zopCore::EventBase<cMorphidexStateModelEvent const&>;
    using ObjectModelPtr = std::shared_ptr<cIdentifiableObjectStateModel>;
    using FilterPtr = std::shared_ptr<cRelationshipFilter>;

    cMorphidexStateModel();
    cMorphidexStateModel(cMorphidexStateModel const&) = delete;
    cMorphidexStateModel& operator=(cMorphidexStateModel const&) = delete;
    virtual ~cMorphidexStateModel();

    std::shared_ptr<cMorphidex> getMorphidex() const { return mMorphidex; }
    void setMorphidex(std::shared_ptr<cMorphidex> morphidex) { mMorphidex = std::move(morphidex); }
    ObjectModelPtr getIdentifiableObjectStateModel() const { return mIdentifiableObjectStateModel; }
    // Moves this model's listener from the current per-object model to the new one.
    void setIdentifiableObjectStateModel(ObjectModelPtr model);

    std::map<StructureId, ObjectId> const& getObjectIdMap() const { return mObjectIds; }
    std::map<ObjectId, StructureId> const& getStructureIdMap() const { return mStructureIds; }
    // Replaces the map; an object shown by several structures maps back to the
    // smallest of their ids.
    void setObjectIdMap(std::map<StructureId, ObjectId> const& objectIds);
    void addObjectIdMapping(StructureId structureId, ObjectId objectId);
    void removeObjectIdMapping(StructureId structureId, ObjectId objectId);

    ObjectId getObjectId(cStructure const& structure) const;
    ObjectId getObjectIdForStructureId(StructureId structureId) const;
    StructureId getStructureIdForObjectId(ObjectId objectId) const;
    StructurePtr getStructureForObjectId(ObjectId objectId) const;

    uint8_t getState(StructurePtr const& structure) const;
    void setState(StructurePtr const& structure, uint8_t state);
    bool testFlags(StructurePtr const& structure, uint8_t mask) const;
    void setFlags(StructurePtr const& structure, uint8_t mask, bool on);
    StructureList getStructuresWithFlags(uint8_t mask) const;
    // Nothing without a per-object model.
    void beginChanges();
    void endChanges();

    // common: the AND of the non-zero states of the subtree; any: the OR of all.
    // A structure reached along several paths counts once; a cycle in the
    // relationships ends the walk.
    void getSubtreeStates(StructurePtr const& structure, RelationshipTypeList const& types,
                          FilterPtr const& filter, uint8_t& common, uint8_t& any) const;
    void getSubtreeStates(StructurePtr const& structure, RelationshipType type, FilterPtr const& filter,
                          uint8_t& common, uint8_t& any) const;
    // Changes the structure (unless the filter refuses it) and its subtree.
    void setFlagsRecursive(StructurePtr const& structure, uint8_t mask, bool on,
                           RelationshipTypeList const& types, FilterPtr const& filter);
    void setFlagsRecursive(StructurePtr const& structure, uint8_t mask, bool on, RelationshipType type,
                           FilterPtr const& filter);
    void setVisibleRecursive(StructurePtr const& structure, bool on, RelationshipTypeList const& types,
                             FilterPtr const& filter);
    void setVisibleRecursive(StructurePtr const& structure, bool on, RelationshipType type,
                             FilterPtr const& filter);
    void setHighlightedRecursive(StructurePtr const& structure, bool on, RelationshipTypeList const& types,
                                 FilterPtr const& filter);
    void setHighlightedRecursive(StructurePtr const& structure, bool on, RelationshipType type,
                                 FilterPtr const& filter);

    // A detached copy: same database, a clone of the per-object model (without
    // listeners; empty when this model has none) and copies of the maps.
    std::unique_ptr<cMorphidexStateModel> clone() const;

    StateChangedEvent mStateChangedEvent;

private:
    void onObjectStatesChanged(cIdentifiableObjectStateModelEvent const& event);
    void subtreeStates(cStructure const& structure, RelationshipTypeList const& types,
                       cRelationshipFilter const* filter, StructureIdSet& visited, uint8_t& common,
                       uint8_t& any) const;
    void flagsRecursive(StructurePtr const& structure, uint8_t mask, bool on,
                        RelationshipTypeList const& types, cRelationshipFilter const* filter,
                        StructureIdSet& visited);

    std::shared_ptr<cMorphidex> mMorphidex;
    ObjectModelPtr mIdentifiableObjectStateModel;
    std::map<StructureId, ObjectId> mObjectIds;
    std::map<ObjectId, StructureId> mStructureIds;
};

} // namespace zopMorphidex
