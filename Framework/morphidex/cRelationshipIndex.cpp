#include "morphidex/cRelationshipIndex.h"

#include "morphidex/cRelationship.h"
#include "morphidex/cStructure.h"

namespace zopMorphidex
{

cRelationshipIndex::cRelationshipIndex(RelationshipType type) : mType(type) {}

cRelationshipIndex::cRelationshipIndex(RelationshipType type, StructureList const& structures) : mType(type)
{
    rebuild(structures);
}

cRelationshipIndex::~cRelationshipIndex() = default;

bool cRelationshipIndex::hasRelated(StructurePtr const& child) const
{
    return mEntries.contains(child);
}

bool cRelationshipIndex::isRelated(StructurePtr const& child, StructurePtr const& parent) const
{
    auto [first, last] = mEntries.equal_range(child);
    for (auto entry = first; entry != last; ++entry)
        if (entry->second == parent)
            return true;
    return false;
}

size_t cRelationshipIndex::getRelatedCount(StructurePtr const& child) const
{
    return mEntries.count(child);
}

StructurePtr cRelationshipIndex::getRelated(StructurePtr const& child, size_t position) const
{
    auto [first, last] = mEntries.equal_range(child);
    for (auto entry = first; entry != last; ++entry, --position)
        if (position == 0)
            return entry->second;
    return {};
}

StructureList cRelationshipIndex::getAllRelated(StructurePtr const& child) const
{
    StructureList parents;
    auto [first, last] = mEntries.equal_range(child);
    for (auto entry = first; entry != last; ++entry)
        parents.push_back(entry->second);
    return parents;
}

void cRelationshipIndex::rebuild(StructureList const& structures)
{
    mEntries.clear();
    for (auto const& parent : structures)
        if (RelationshipPtr relationship = parent->getRelationship(mType))
            for (auto const& child : relationship->getChildren())
                mEntries.emplace(child, parent);
}

void cRelationshipIndex::addRelated(StructurePtr const& child, StructurePtr const& parent)
{
    if (!isRelated(child, parent))
        mEntries.emplace(child, parent);
}

void cRelationshipIndex::removeRelated(StructurePtr const& child, StructurePtr const& parent)
{
    auto [first, last] = mEntries.equal_range(child);
    for (auto entry = first; entry != last;)
        entry = entry->second == parent ? mEntries.erase(entry) : std::next(entry);
}

} // namespace zopMorphidex
