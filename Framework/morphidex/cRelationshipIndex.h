#pragma once

#include "morphidex/MorphidexTypes.h"

#include <cstddef>
#include <utility>
#include <vector>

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
    struct sEntry
    {
        StructurePtr mChild;
        StructurePtr mParent;
    };
    using Entries = std::vector<sEntry>;

    // The entries of one child, in insertion order.
    std::pair<Entries::const_iterator, Entries::const_iterator> entriesOf(StructurePtr const& child) const;

    RelationshipType mType;
    // Sorted by the identity of the child object; the entries of one child keep
    // their insertion order. A sorted array builds and searches much faster than
    // a tree of nodes, and indexes are built far more often than changed.
    Entries mEntries;
};

} // namespace zopMorphidex
