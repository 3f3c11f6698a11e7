/*
 * Holds the structures in file order, finds them by id, and converts them, their relationships and
 * their terms from and to JSON. Structures have to be loaded first, because relationship and term
 * entries name them by id; relationship indexes are then built on request from the structure list.
 * A loaded or created structure enters through addStructure, which lists it, records it for the
 * later release of its relationships and registers its id. Copies share the structure objects and
 * the release record, but each has its own list and id map.
 */
#include "morphidex/cMorphidex.h"

#include "core/cExceptionBase.h"
#include "morphidex/Languages.h"
#include "morphidex/RelationshipTypes.h"
#include "morphidex/cRelationship.h"
#include "morphidex/cRelationshipIndex.h"
#include "morphidex/cStructure.h"

#include <algorithm>

namespace zopMorphidex
{

namespace
{

zopCore::cString decimal(StructureId id)
{
    return zopCore::cString(static_cast<int>(id));
}

// json11 gives 0 for a value that is not a number. Id 0 is never registered, so such an entry
// finds no structure.
StructureId idOf(json11::Json const& value)
{
    return lowSixteenBits(value.int_value());
}

} // namespace

// Structures are held weakly, so one that has already gone is skipped. Clearing breaks cycles: if
// A lists B as a child and B lists A, each keeps the other alive until one list is emptied. A
// structure still held elsewhere loses its relationships too.
cMorphidex::cRelationshipRelease::~cRelationshipRelease()
{
    for (auto const& held : mStructures)
        if (StructurePtr structure = held.lock())
            structure->getRelationships().clear();
}

cMorphidex::cMorphidex(cMorphidex const& other)
    : zopCore::cErrorProducer(), mRelease(other.mRelease), mStructures(other.mStructures),
      mStructureMap(other.mStructureMap), mRelationshipIndexes(other.mRelationshipIndexes),
      mNextId(other.mNextId)
{
}

// mRelease is declared before the other members and so destroyed after them: the lists and indexes
// are already gone when the last release record runs.
cMorphidex::~cMorphidex() = default;

std::shared_ptr<cMorphidex> cMorphidex::create(json11::Json const& structures)
{
    if (structures.is_null())
        return {};
    auto database = std::make_shared<cMorphidex>();
    if (!structures.is_array())
        return database;
    database->mStructures.reserve(structures.array_view().size());
    for (auto const& element : structures.array_view())
    {
        auto structure = std::make_shared<cStructure>(element);
        database->addStructure(structure);
        // Raising the counter past each loaded id lets createStructure start above them: after ids
        // 4 and 9 it tries 10 first.
        database->raiseNextId(structure->getId());
    }
    return database;
}

StructurePtr cMorphidex::getStructure(StructureId id) const
{
    return mStructureMap[id];
}

void cMorphidex::addStructure(StructurePtr const& structure)
{
    if (!structure)
        return;
    mStructures.push_back(structure);
    mRelease->add(structure);
    registerStructure(structure);
}

// The first structure with an id keeps it. A later one, like a structure with id 0, stays in the
// list but cannot be found by id.
void cMorphidex::registerStructure(StructurePtr const& structure)
{
    StructureId id = structure->getId();
    if (id == 0)
        return;
    if (mStructureMap[id])
        reportError("Structure Identifier reused: " + decimal(id));
    else
        mStructureMap[id] = structure;
}

void cMorphidex::raiseNextId(StructureId id)
{
    if (id >= mNextId)
        mNextId = static_cast<StructureId>(id + 1);
}

StructurePtr cMorphidex::createStructure(zopCore::cString const& name, zopCore::cString const& shortName,
                                         int side)
{
    if (name.isEmpty())
        return {};
    // The counter wraps after 65535 and may meet ids that loading gave out:
    // skip 0 (never findable) and every id in use.
    StructureId id = mNextId;
    // After 65536 candidates the counter has come round to where it began, so meeting another
    // occupied one means that none is free.
    for (int tried = 0; id == 0 || mStructureMap[id]; ++tried, ++id)
        if (tried > 0xFFFF)
            throw zopCore::cExceptionBase("No free structure identifier");
    auto structure = std::make_shared<cStructure>(id, name, shortName, side);
    mNextId = static_cast<StructureId>(id + 1);
    addStructure(structure);
    return structure;
}

void cMorphidex::removeStructure(StructurePtr const& structure)
{
    if (!structure)
        return;
    std::erase(mStructures, structure);
    if (structure->getId() != 0)
        mStructureMap[structure->getId()].reset();
}

void cMorphidex::loadRelationships(json11::Json const& document)
{
    json11::Json const& name = document["relationship"];
    if (name.is_null())
        return;
    RelationshipType type = getRelationshipTypeId(name.string_value());
    if (type == 0)
        throw zopCore::cExceptionBase("Invalid Relationship Type: " + zopCore::cString(name.string_value()));
    std::string childKey = getChildRelationshipName(type).toStdString();

    // Everything is checked and built aside first, then attached at once.
    std::vector<RelationshipPtr> built;
    auto parents = std::make_unique<StructureIdSet>();
    // The children of the current parent: a child listed twice is held once.
    auto children = std::make_unique<StructureIdSet>();
    for (auto const& entry : document["relationships"].array_view())
    {
        StructureId parentId = idOf(entry["id"]);
        StructurePtr const& parent = mStructureMap[parentId];
        if (!parent)
            throw zopCore::cExceptionBase(
                "Relationship references non-existent parent structure (id: " + decimal(parentId) + ")");
        auto relationship = std::make_shared<cRelationship>(type, parent);
        StructureList& list = relationship->getChildren();
        std::span<json11::Json const> const childIds = entry[childKey].array_view();
        list.reserve(childIds.size());
        for (auto const& childId : childIds)
        {
            StructurePtr const& child = mStructureMap[idOf(childId)];
            if (!child)
                throw zopCore::cExceptionBase("Relationship references non-existent child structure (id: " +
                                              decimal(idOf(childId)) + ")");
            // For child ids 5, 7, 5 the list becomes 5, 7: the second 5 finds its bit already set.
            if (!children->test(child->getId()))
                list.push_back(child);
            children->set(child->getId());
        }
        // Only the bits this parent set are cleared, which leaves the set empty for the next
        // parent.
        for (auto const& child : list)
            children->reset(child->getId());
        // The parents set catches a parent that appears twice in this document. Its first
        // relationship is still only in built, so getRelationship cannot see it yet.
        if (parent->getRelationship(type) || parents->test(parentId))
            throw zopCore::cExceptionBase(
                "Relationship with type " + getRelationshipTypeName(type) + " already exists in structure " +
                parent->getName(kLanguageEnglish) + " (id: " + decimal(parentId) + ")");
        parents->set(parentId);
        built.push_back(relationship);
    }
    for (auto const& relationship : built)
        relationship->getParent()->addRelationship(relationship);
}

void cMorphidex::loadTerms(json11::Json const& document)
{
    int language = getLanguageIndex(document["language"].string_value());
    if (language == kLanguageOther)
        return;
    // Unlike in loadRelationships, an entry for an unknown structure is skipped and the rest still
    // load.
    for (auto const& term : document["terms"].array_view())
        if (cStructure* structure = mStructureMap[idOf(term["id"])].get())
            structure->readTerms(term, language);
}

json11::Json cMorphidex::toJSON() const
{
    json11::Json::array structures;
    structures.reserve(mStructures.size());
    for (auto const& structure : mStructures)
        structures.push_back(structure->toJSON());
    return structures;
}

json11::Json cMorphidex::relationshipsToJSON(RelationshipType type) const
{
    std::string childKey = getChildRelationshipName(type).toStdString();
    json11::Json::array parents;
    for (auto const& structure : mStructures)
    {
        RelationshipPtr relationship = structure->getRelationship(type);
        // Parents without children are left out, so an empty relationship is not there after the
        // output is loaded again.
        if (!relationship || relationship->getChildren().empty())
            continue;
        json11::Json::array children;
        for (auto const& child : relationship->getChildren())
            children.push_back(static_cast<int>(child->getId()));
        parents.push_back(
            json11::Json::object{{"id", static_cast<int>(structure->getId())}, {childKey, children}});
    }
    return json11::Json::object{{"relationship", getRelationshipTypeName(type).toStdString()},
                                {"relationships", parents}};
}

json11::Json cMorphidex::termsToJSON(int language) const
{
    json11::Json::array terms;
    for (auto const& structure : mStructures)
    {
        // The items are copied, since the Json they belong to is a temporary. The id goes in only
        // after the emptiness check, or no structure would count as having no terms.
        json11::Json::object term = structure->termsToJSON(language).object_items();
        if (term.empty())
            continue;
        term["id"] = static_cast<int>(structure->getId());
        terms.push_back(std::move(term));
    }
    if (terms.empty())
        return {};
    return json11::Json::object{{"language", getLanguageCode(language).toStdString()}, {"terms", terms}};
}

void cMorphidex::buildRelationshipIndex(RelationshipType type)
{
    // Asking with create false keeps an index that already exists, so a type has at most one.
    if (type == 0 || getRelationshipIndex(type, false))
        return;
    mRelationshipIndexes.push_back(std::make_shared<cRelationshipIndex>(type, mStructures));
}

std::shared_ptr<cRelationshipIndex> cMorphidex::getRelationshipIndex(RelationshipType type, bool create) const
{
    if (type == 0)
        return {};
    for (auto const& index : mRelationshipIndexes)
        if (index->getType() == type)
            return index;
    if (!create)
        return {};
    auto index = std::make_shared<cRelationshipIndex>(type, mStructures);
    mRelationshipIndexes.push_back(index);
    return index;
}

// Goes through the whole structure list rather than an index, so the cost grows with the list. The
// child itself is not asked.
std::vector<RelationshipPtr> cMorphidex::getRelationshipsWithChild(StructurePtr const& child) const
{
    std::vector<RelationshipPtr> found;
    for (auto const& structure : mStructures)
    {
        if (structure == child)
            continue;
        auto relationships = structure->getRelationshipsWithChild(child);
        found.insert(found.end(), relationships.begin(), relationships.end());
    }
    return found;
}

} // namespace zopMorphidex
