#pragma once

#include "core/cString.h"
#include "json11.hpp"
#include "morphidex/MorphidexTypes.h"

#include <memory>
#include <vector>

namespace zopMorphidex
{

class cMorphidex;

// One row of a view's top level and the relationship types that lead below it.
struct sViewItem
{
    StructurePtr mStructure;
    RelationshipTypeList mRelationshipTypes;
};

// A term tree view ("regions.json", "systems.json", "layers.json"): which
// structures form the top level of an anatomy tree, which relationship types
// lead to the rows below them, and which children are held back. Read once from
// its file, then only read.
class cMorphidexView
{
public:
    cMorphidexView() = default;
    virtual ~cMorphidexView();

    // Throws zopCore::cExceptionBase when an item names a structure the database
    // lacks.
    static std::unique_ptr<cMorphidexView> create(std::shared_ptr<cMorphidex> const& database,
                                                  json11::Json const& document);

    zopCore::cString getName() const { return mName; }
    int getNameId() const { return mNameId; }
    bool getDisplayChildren() const { return mDisplayChildren; }
    RelationshipType getRootRelationship() const { return mRootRelationship; }
    StructureList const& getRoots() const { return mRoots; }
    std::vector<sViewItem> const& getItems() const { return mItems; }
    RelationshipType getFilterRelationship() const { return mFilterRelationship; }
    RelationshipType getRequireRelationship() const { return mRequireRelationship; }

    // The structures that hold a relationship of the type and have no parent in
    // it nor in any excluded type, sorted by display text.
    static StructureList getRootStructures(std::shared_ptr<cMorphidex> const& database, RelationshipType type,
                                           RelationshipTypeList const& excluded);
    // Appends the ids of the structures directly below the structure through the
    // item's types, leaving out children of the filter type that have a parent
    // of the required type.
    void getChildIds(cMorphidex const& database, sViewItem const& item, cStructure const& structure,
                     std::vector<StructureId>& ids) const;

private:
    zopCore::cString mName;
    int mNameId = 0;
    bool mDisplayChildren = true;
    RelationshipType mRootRelationship = 0;
    StructureList mRoots;
    std::vector<sViewItem> mItems;
    RelationshipType mFilterRelationship = 0;
    RelationshipType mRequireRelationship = 0;
};

} // namespace zopMorphidex
