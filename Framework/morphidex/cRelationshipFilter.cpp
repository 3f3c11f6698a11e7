/*
 * Answers whether a structure may be reached: the base filter asks the relationship index whether
 * mParent is a parent of the structure, and the custom filter passes that answer to its function,
 * whose result is final.
 */
#include "morphidex/cRelationshipFilter.h"

#include "morphidex/cRelationshipIndex.h"

namespace zopMorphidex
{

cRelationshipFilter::cRelationshipFilter(std::shared_ptr<cRelationshipIndex> index, StructurePtr parent)
    : mRelationshipIndex(std::move(index)), mParent(std::move(parent))
{
}

cRelationshipFilter::~cRelationshipFilter() = default;

bool cRelationshipFilter::accept(StructurePtr const& structure, RelationshipType) const
{
    // Tested before the index, so an empty pointer is refused even by a filter that has no index.
    if (!structure)
        return false;
    if (!mRelationshipIndex)
        return true;
    return mRelationshipIndex->isRelated(structure, mParent);
}

cCustomRelationshipFilter::cCustomRelationshipFilter(std::shared_ptr<cRelationshipIndex> index,
                                                     StructurePtr parent, Function function)
    : cRelationshipFilter(std::move(index), std::move(parent)), mFunction(std::move(function))
{
}

cCustomRelationshipFilter::~cCustomRelationshipFilter() = default;

bool cCustomRelationshipFilter::accept(StructurePtr const& structure, RelationshipType type) const
{
    // The qualified call avoids dispatching back into this override. The function also runs when
    // the base result is false, so it can accept what the base refuses.
    return mFunction(*this, structure, type, cRelationshipFilter::accept(structure, type));
}

} // namespace zopMorphidex
