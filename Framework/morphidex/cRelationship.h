#pragma once

#include "morphidex/MorphidexTypes.h"

#include <functional>

namespace zopMorphidex
{

// The children of one parent under one relationship type, in file order. The
// parent is held weakly: a structure owns its relationships, not the reverse.
class cRelationship
{
public:
    using Predicate = std::function<bool(StructurePtr const&, StructurePtr const&)>;

    cRelationship(RelationshipType type, StructurePtr const& parent);
    virtual ~cRelationship();

    RelationshipType getType() const { return mType; }
    // Empty once the parent no longer exists.
    StructurePtr getParent() const { return mParent.lock(); }
    StructureList& getChildren() { return mChildren; }
    StructureList const& getChildren() const { return mChildren; }

    // Appends the child unless the same object is already a child.
    void addChild(StructurePtr const& child);
    // Inserts before the child at the index (at most the number of children),
    // without a duplicate check.
    void insertChild(size_t index, StructurePtr const& child);
    // Removes every occurrence of the object.
    void removeChild(StructurePtr const& child);
    bool hasChild(StructurePtr const& child) const;
    // The position of the child, -1 when it is none.
    int indexOfChild(StructurePtr const& child) const;
    void sortChildren(Predicate const& before);

private:
    RelationshipType mType;
    std::weak_ptr<cStructure> mParent;
    StructureList mChildren;
};

} // namespace zopMorphidex
