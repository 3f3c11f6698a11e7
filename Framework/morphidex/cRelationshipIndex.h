#pragma once

#include "morphidex/MorphidexTypes.h"

#include <cstddef>
#include <map>

namespace zopMorphidex
{

// The reverse of every relationship of one type: for a child, its parents in
// the order in which they stand in the structure list. It reflects the
// relationships as they were when it was built or last changed through it.
class cRelationshipIndex
{
public:
    explicit cRelationshipIndex(RelationshipType type);
    cRelationshipIndex(RelationshipType type, StructureList const& structures);
    virtual ~cRelationshipIndex();

    RelationshipType getType() const { return mType; }
    // Whether the structure has a parent of this type.
    bool hasRelated(StructurePtr const& child) const;
    bool isRelated(StructurePtr const& child, StructurePtr const& parent) const;
    size_t getRelatedCount(StructurePtr const& child) const;
    // The parent of the child's n-th entry, empty when it has n entries or fewer.
    StructurePtr getRelated(StructurePtr const& child, size_t position) const;
    StructureList getAllRelated(StructurePtr const& child) const;

    void rebuild(StructureList const& structures);
    void addRelated(StructurePtr const& child, StructurePtr const& parent);
    void removeRelated(StructurePtr const& child, StructurePtr const& parent);

private:
    RelationshipType mType;
    // Keyed by the identity of the child object; equal keys keep insertion order.
    std::multimap<StructurePtr, StructurePtr> mEntries;
};

} // namespace zopMorphidex
