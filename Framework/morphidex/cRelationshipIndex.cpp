/*
 * Answers child-to-parent questions from a sequence of (child, parent) entries sorted by the
 * child's address. The lookups and both single-entry edits go through entriesOf, a binary search
 * that yields the run of one child's entries, so any change to the entries has to keep that order.
 * rebuild replaces them all from the structures' relationships of mType, while addRelated and
 * removeRelated leave the relationships themselves alone.
 */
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
    // equal_range compares in both directions, entry with key and key with entry, hence the two
    // overloads.
    struct sByChild
    {
        bool operator()(sEntry const& entry, cStructure const* key) const { return entry.mChild.get() < key; }
        bool operator()(cStructure const* key, sEntry const& entry) const { return key < entry.mChild.get(); }
    };
    // For a child without entries both iterators are equal and mark the place where its first
    // entry belongs, which addRelated uses to insert.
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
    // Where each entry's child and parent are held, sorted by child in the
    // structures' order, so that the entries are copied once and never moved.
    struct sPlace
    {
        // These pointers refer into the structure list and the children lists, so neither may
        // change until the entries have been copied below.
        cStructure const* mKey;
        StructurePtr const* mChild;
        StructurePtr const* mParent;
    };
    std::vector<sPlace> places;
    places.reserve(structures.size());
    // The structures lie apart in memory: the next ones are fetched while one is looked at.
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < structures.size(); ++i)
    {
        // The last eight structures have nothing to fetch ahead: with ten structures only i = 0
        // and i = 1 prefetch. The list must hold no empty pointers, since its elements are
        // dereferenced.
        if (i + kAhead < structures.size())
            __builtin_prefetch(&structures[i + kAhead]->getRelationships());
        StructurePtr const& parent = structures[i];
        auto const& relationships = parent->getRelationships();
        auto const found = relationships.find(mType);
        if (found == relationships.end() || !found->second)
            continue;
        for (auto const& child : found->second->getChildren())
            places.push_back({child.get(), &child, &parent});
    }
    // The sort must be stable: places were gathered in structure order, so two parents of one
    // child at positions 3 and 7 stay in that order.
    std::stable_sort(places.begin(), places.end(),
                     [](sPlace const& a, sPlace const& b) { return a.mKey < b.mKey; });
    mEntries.clear();
    mEntries.reserve(places.size());
    for (sPlace const& place : places)
        mEntries.push_back({*place.mChild, *place.mParent});
}

void cRelationshipIndex::addRelated(StructurePtr const& child, StructurePtr const& parent)
{
    // A pair already present is not entered twice. rebuild has no such check, so a child listed
    // twice in one relationship gets two entries there.
    if (isRelated(child, parent))
        return;
    // The end of the child's run keeps the sort order and makes the new parent the child's last,
    // wherever it stands in the structure list.
    auto last = entriesOf(child).second;
    mEntries.insert(mEntries.begin() + (last - mEntries.cbegin()), {child, parent});
}

void cRelationshipIndex::removeRelated(StructurePtr const& child, StructurePtr const& parent)
{
    auto [first, last] = entriesOf(child);
    // entriesOf yields const iterators, but remove_if has to move elements, so the same offsets
    // are applied to begin().
    auto begin = mEntries.begin() + (first - mEntries.cbegin());
    auto end = mEntries.begin() + (last - mEntries.cbegin());
    // Only this child's run is compacted, so other children's entries keep their order. Without a
    // match remove_if returns end and nothing is erased.
    mEntries.erase(std::remove_if(begin, end, [&](sEntry const& entry) { return entry.mParent == parent; }),
                   end);
}

} // namespace zopMorphidex
