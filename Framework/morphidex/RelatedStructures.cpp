// The related-structure walks of cStructure.

#include "morphidex/RelationshipWalk.h"
#include "morphidex/cRelationship.h"
#include "morphidex/cRelationshipFilter.h"
#include "morphidex/cStructure.h"

#include <functional>
#include <memory>

namespace zopMorphidex
{

namespace
{

// Called for each structure reached with the type it was reached through;
// answers false to stop the whole walk.
using Visit = std::function<bool(StructurePtr const&, RelationshipType)>;

void walk(cStructure const& start, RelationshipTypeList const& types, cStructure::FilterPtr const& filter,
          bool recursive, Visit const& visit)
{
    // Every id is reached at most once per walk; the whole 16-bit range is
    // covered, so high ids and cycles in the files are both harmless. The set
    // is 8 KB: kept off the stack.
    auto visited = std::make_unique<StructureIdSet>();
    cRelationshipFilter const* const accepting = filter.get();
    walkRelationships(
        start, types,
        [&](StructurePtr const& child, RelationshipType type)
        {
            if (visited->test(child->getId()) || (accepting && !accepting->accept(child, type)))
                return eWalkStep::kSkip;
            if (!visit(child, type))
                return eWalkStep::kStop;
            visited->set(child->getId());
            return recursive ? eWalkStep::kDescend : eWalkStep::kSkip;
        },
        [](cStructure const&) {});
}

} // namespace

StructureList cStructure::getRelatedStructures(RelationshipTypeList const& types, FilterPtr const& filter,
                                               bool recursive) const
{
    StructureList reached;
    walk(*this, types, filter, recursive,
         [&](StructurePtr const& structure, RelationshipType)
         {
             reached.push_back(structure);
             return true;
         });
    return reached;
}

size_t cStructure::countRelatedStructures(RelationshipTypeList const& types, FilterPtr const& filter) const
{
    size_t count = 0;
    walk(*this, types, filter, false,
         [&](StructurePtr const&, RelationshipType)
         {
             ++count;
             return true;
         });
    return count;
}

StructurePtr cStructure::getRelatedStructureAt(RelationshipTypeList const& types, FilterPtr const& filter,
                                               size_t position) const
{
    RelationshipType ignored = 0;
    return getRelatedStructureAt(types, filter, position, ignored);
}

StructurePtr cStructure::getRelatedStructureAt(RelationshipTypeList const& types, FilterPtr const& filter,
                                               size_t position, RelationshipType& type) const
{
    StructurePtr found;
    size_t count = 0;
    walk(*this, types, filter, false,
         [&](StructurePtr const& structure, RelationshipType reachedType)
         {
             if (count++ != position)
                 return true;
             found = structure;
             type = reachedType;
             return false;
         });
    return found;
}

} // namespace zopMorphidex
