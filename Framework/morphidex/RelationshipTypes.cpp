/*
 * Keeps the process-wide table of relationship types and answers lookups by id or by name. One
 * registry object, filled with the built-in types on first use, holds the types by id and the
 * order in which they were listed. Registration looks the name up first, so only a name without an
 * id of its own reaches add. Types must be registered before data that names them is read, because
 * an unknown name gives 0.
 */
#include "morphidex/RelationshipTypes.h"

#include <map>
#include <memory>

namespace zopMorphidex
{

namespace
{

struct sRegistry
{
    std::map<RelationshipType, std::shared_ptr<cRelationshipType>> mTypes;
    RelationshipTypeList mOrder;
    RelationshipType mNextId = 1;

    // The order of these calls fixes the ids, which must match the kRelationship constants:
    // part-of is the first listed type and gets 1, layer the last and gets 8. The entry for 0 is
    // unlisted and uses up no id.
    sRegistry()
    {
        add("", "", "", false);
        add("part-of", "Part Of", "parts");
        add("bilateral-counterpart", "Bilateral Counterpart", "counterparts");
        add("branch", "Branch", "branches");
        add("regional", "Regional", "regions");
        add("systemic", "Systemic", "systems");
        add("tissue", "Tissue", "tissues");
        add("group", "Group", "members");
        add("layer", "Layer", "members");
    }

    RelationshipType add(zopCore::cString const& name, zopCore::cString const& displayName,
                         zopCore::cString const& childName, bool listed = true)
    {
        RelationshipType id = listed ? mNextId++ : 0;
        mTypes[id] = std::make_shared<cRelationshipType>(id, name, displayName, childName);
        if (listed)
            mOrder.push_back(id);
        return id;
    }

    cRelationshipType const* find(RelationshipType id) const
    {
        auto found = mTypes.find(id);
        return found == mTypes.end() ? nullptr : found->second.get();
    }
};

sRegistry& registry()
{
    static sRegistry instance;
    return instance;
}

} // namespace

cRelationshipType::cRelationshipType(RelationshipType id, zopCore::cString name, zopCore::cString displayName,
                                     zopCore::cString childRelationshipName)
    : mId(id), mName(std::move(name)), mDisplayName(std::move(displayName)),
      mChildRelationshipName(std::move(childRelationshipName))
{
}

zopCore::cString getRelationshipTypeName(RelationshipType type)
{
    auto const* found = registry().find(type);
    return found ? found->getName() : zopCore::cString();
}

zopCore::cString getRelationshipTypeDisplayName(RelationshipType type)
{
    auto const* found = registry().find(type);
    return found ? found->getDisplayName() : zopCore::cString();
}

zopCore::cString getChildRelationshipName(RelationshipType type)
{
    auto const* found = registry().find(type);
    return found ? found->getChildRelationshipName() : zopCore::cString();
}

RelationshipType getRelationshipTypeId(zopCore::cString const& name)
{
    for (auto const& [id, type] : registry().mTypes)
        if (type->getName() == name)
            return id;
    return 0;
}

RelationshipTypeList getRelationshipTypes()
{
    return registry().mOrder;
}

RelationshipType registerRelationshipType(zopCore::cString const& name, zopCore::cString const& displayName,
                                          zopCore::cString const& childRelationshipName)
{
    // A known name keeps its stored texts: registering "branch" again returns 3 and ignores the
    // other two arguments. The first new name gets 9.
    if (RelationshipType existing = getRelationshipTypeId(name))
        return existing;
    return registry().add(name, displayName, childRelationshipName);
}

void loadRelationshipTypes(json11::Json const& json)
{
    if (!json.is_array())
        return;
    // New ids follow the array's order, so an id above 8 depends on what was loaded before; the
    // name is the lasting key. A missing member reads as empty text.
    for (auto const& type : json.array_items())
        registerRelationshipType(type["name"].string_value(), type["displayName"].string_value(),
                                 type["childRelationshipName"].string_value());
}

} // namespace zopMorphidex
