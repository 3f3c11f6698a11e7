/*
 * Keeps an ordered child list in which children are matched by object identity: hasChild, and
 * through it the duplicate check of addChild, rests on the linear search in indexOfChild.
 */
#include "morphidex/cRelationship.h"

#include "core/cExceptionBase.h"

#include <algorithm>

namespace zopMorphidex
{

cRelationship::cRelationship(RelationshipType type, StructurePtr const& parent) : mType(type), mParent(parent)
{
}

cRelationship::~cRelationship() = default;

void cRelationship::addChild(StructurePtr const& child)
{
    if (!hasChild(child))
        mChildren.push_back(child);
}

void cRelationship::insertChild(size_t index, StructurePtr const& child)
{
    // An index equal to the size is allowed and appends: with three children, 3 works and 4 throws
    // before the list is touched.
    if (index > mChildren.size())
        throw zopCore::cExceptionBase("Index outside of array bounds");
    mChildren.insert(mChildren.begin() + static_cast<std::ptrdiff_t>(index), child);
}

void cRelationship::removeChild(StructurePtr const& child)
{
    std::erase(mChildren, child);
}

bool cRelationship::hasChild(StructurePtr const& child) const
{
    return indexOfChild(child) >= 0;
}

int cRelationship::indexOfChild(StructurePtr const& child) const
{
    if (!child)
        return -1;
    auto found = std::find(mChildren.begin(), mChildren.end(), child);
    return found == mChildren.end() ? -1 : static_cast<int>(found - mChildren.begin());
}

void cRelationship::sortChildren(Predicate const& before)
{
    // std::sort is not stable, so children that the predicate ranks equal may swap places; the
    // predicate must be a strict weak ordering.
    std::sort(mChildren.begin(), mChildren.end(), before);
}

} // namespace zopMorphidex
