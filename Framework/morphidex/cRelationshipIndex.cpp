#include "morphidex/cRelationshipIndex.h"

#include "morphidex/cRelationship.h"
#include "morphidex/cStructure.h"

#include <algorithm>

namespace zopMorphidex
{

cRelationshipIndex::cRelationshipIndex(RelationshipType type) : mType(type) {}

cRelationshipIndex::cRelationshipIndex(RelationshipType type, StructureList const& structures) : mType(type)
{
    rebuild(structures);
}

cRelationshipIndex::~cRelationshipIndex() = default;

std::pair<cRelationshipIndex::Entries::const_iterator, cRelationshipIndex::Entries::const_iterator>
cRelationshipIndex::entriesOf(StructurePtr const& child) const
{
    struct sByChild
    {
        bool operator()(sEntry const& entry, cStructure const* key) const { return entry.mChild.get() < key; }
        bool operator()(cStructure const* key, sEntry const& entry) const { return key < entry.mChild.get(); }
    };
    return std::equal_range(mEntries.begin(), mEntries.end(), child.get(), sByChild());
}

bool cRelationshipIndex::hasRelated(StructurePtr const& child) const
{
    auto [first, last] = entriesOf(child);
    return first != last;
}

bool cRelationshipIndex::isRelated(StructurePtr const& child, StructurePtr const& parent) const
{
    auto [first, last] = entriesOf(child);
    return std::any_of(first, last, [&](sEntry const& entry) { return entry.mParent == parent; });
}

size_t cRelationshipIndex::getRelatedCount(StructurePtr const& child) const
{
    auto [first, last] = entriesOf(child);
    return static_cast<size_t>(last - first);
}

StructurePtr cRelationshipIndex::getRelated(StructurePtr const& child, size_t position) const
{
    auto [first, last] = entriesOf(child);
    return position < static_cast<size_t>(last - first) ? first[static_cast<std::ptrdiff_t>(position)].mParent
                                                        : StructurePtr();
}

StructureList cRelationshipIndex::getAllRelated(StructurePtr const& child) const
{
    StructureList parents;
    auto [first, last] = entriesOf(child);
    for (auto entry = first; entry != last; ++entry)
        parents.push_back(entry->mParent);
    return parents;
}

void cRelationshipIndex::rebuild(StructureList const& structures)
{
    mEntries.clear();
    mEntries.reserve(structures.size());
    for (auto const& parent : structures)
        if (RelationshipPtr relationship = parent->getRelationship(mType))
            for (auto const& child : relationship->getChildren())
                mEntries.push_back({child, parent});
    std::stable_sort(mEntries.begin(), mEntries.end(),
                     [](sEntry const& a, sEntry const& b) { return a.mChild.get() < b.mChild.get(); });
}

void cRelationshipIndex::addRelated(StructurePtr const& child, StructurePtr const& parent)
{
    if (isRelated(child, parent))
        return;
    auto last = entriesOf(child).second;
    mEntries.insert(mEntries.begin() + (last - mEntries.cbegin()), {child, parent});
}

void cRelationshipIndex::removeRelated(StructurePtr const& child, StructurePtr const& parent)
{
    auto [first, last] = entriesOf(child);
    auto begin = mEntries.begin() + (first - mEntries.cbegin());
    auto end = mEntries.begin() + (last - mEntries.cbegin());
    mEntries.erase(std::remove_if(begin, end, [&](sEntry const& entry) { return entry.mParent == parent; }),
                   end);
}

} // namespace zopMorphidex
