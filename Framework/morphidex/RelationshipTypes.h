#pragma once

#include "core/cString.h"
#include "json11.hpp"
#include "morphidex/MorphidexTypes.h"

namespace zopMorphidex
{

// Built-in relationship types.
constexpr RelationshipType kRelationshipPartOf = 1;
constexpr RelationshipType kRelationshipBilateralCounterpart = 2;
constexpr RelationshipType kRelationshipBranch = 3;
constexpr RelationshipType kRelationshipRegional = 4;
constexpr RelationshipType kRelationshipSystemic = 5;
constexpr RelationshipType kRelationshipTissue = 6;
constexpr RelationshipType kRelationshipGroup = 7;
constexpr RelationshipType kRelationshipLayer = 8;

// One relationship type of the process-wide registry.
class cRelationshipType
{
public:
    cRelationshipType(RelationshipType id, zopCore::cString name, zopCore::cString displayName,
                      zopCore::cString childRelationshipName);

    RelationshipType getId() const { return mId; }
    zopCore::cString const& getName() const { return mName; }
    zopCore::cString const& getDisplayName() const { return mDisplayName; }
    // The key of the child list in a relationship file ("parts", "members").
    zopCore::cString const& getChildRelationshipName() const { return mChildRelationshipName; }

private:
    RelationshipType mId;
    zopCore::cString mName;
    zopCore::cString mDisplayName;
    zopCore::cString mChildRelationshipName;
};

// The texts of a registered type; empty for an id the registry lacks.
zopCore::cString getRelationshipTypeName(RelationshipType type);
zopCore::cString getRelationshipTypeDisplayName(RelationshipType type);
zopCore::cString getChildRelationshipName(RelationshipType type);
// The lowest id whose name equals the text exactly; 0 when none.
RelationshipType getRelationshipTypeId(zopCore::cString const& name);
// The ids in registration order (built-in 1 to 8 first; 0 is not listed).
RelationshipTypeList getRelationshipTypes();
// The id of an existing type of that name, else a new id from 9 upwards.
RelationshipType registerRelationshipType(zopCore::cString const& name, zopCore::cString const& displayName,
                                          zopCore::cString const& childRelationshipName);
// Registers each element ("name", "displayName", "childRelationshipName") of an
// array; any other value registers nothing.
void loadRelationshipTypes(json11::Json const& json);

} // namespace zopMorphidex
