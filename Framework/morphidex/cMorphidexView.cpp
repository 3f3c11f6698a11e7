/*
 * Builds a term tree view from its JSON document and works out which rows lie below a structure.
 * The top level is either spelled out item by item or computed as the structures that have a
 * relationship of one type but no parent in it. Type names become ids during loading, where a type
 * of 0 stands for none. Child rows are not stored: they are looked up in the database on request,
 * using the types kept in the item.
 */
#include "morphidex/cMorphidexView.h"

#include "core/cExceptionBase.h"
#include "morphidex/Languages.h"
#include "morphidex/RelationshipTypes.h"
#include "morphidex/cMorphidex.h"
#include "morphidex/cRelationship.h"
#include "morphidex/cRelationshipIndex.h"
#include "morphidex/cStructure.h"

#include <algorithm>

namespace zopMorphidex
{

namespace
{

RelationshipType typeOf(json11::Json const& name)
{
    return getRelationshipTypeId(name.string_value());
}

RelationshipTypeList typesOf(json11::Json const& names)
{
    RelationshipTypeList types;
    for (auto const& name : names.array_items())
        types.push_back(typeOf(name));
    return types;
}

} // namespace

cMorphidexView::~cMorphidexView() = default;

std::unique_ptr<cMorphidexView> cMorphidexView::create(std::shared_ptr<cMorphidex> const& database,
                                                       json11::Json const& document)
{
    auto view = std::make_unique<cMorphidexView>();
    view->mName = document["name"].string_value();
    view->mNameId = document["nameId"].int_value();
    // bool_value() gives false for a missing key, so without this check the default of true would
    // be lost.
    if (document["displayChildren"].is_bool())
        view->mDisplayChildren = document["displayChildren"].bool_value();
    if (!document["rootRelationship"].is_null())
    {
        view->mRootRelationship = typeOf(document["rootRelationship"]);
        // Without a database the roots simply stay empty, whereas a listed item below would throw.
        view->mRoots = getRootStructures(database, view->mRootRelationship, {});
    }
    if (!document["filterRelationship"].is_null())
        view->mFilterRelationship = typeOf(document["filterRelationship"]);
    if (!document["requireRelationship"].is_null())
        view->mRequireRelationship = typeOf(document["requireRelationship"]);

    // An array lists the top rows explicitly and keeps their order. An object names a type whose
    // sorted root structures become the rows, all with the same child types. Anything else leaves
    // the view without items.
    json11::Json const& items = document["view"];
    if (items.is_array())
    {
        for (auto const& item : items.array_items())
        {
            StructureId id = lowSixteenBits(item["structure"].int_value());
            StructurePtr structure = database ? database->getStructure(id) : StructurePtr();
            // The exception discards the partly built view, so a caller never receives one with
            // rows missing.
            if (!structure)
                throw zopCore::cExceptionBase("No matching structure id " +
                                              zopCore::cString(static_cast<int>(id)) +
                                              " when loading view \"" + view->mName + "\"");
            view->mItems.push_back({structure, typesOf(item["relationships"])});
        }
    }
    else if (items.is_object() && !items["viewRelationship"].is_null())
    {
        RelationshipType type = typeOf(items["viewRelationship"]);
        RelationshipTypeList excluded = typesOf(items["excludeChildren"]);
        RelationshipTypeList children = typesOf(items["childRelationships"]);
        for (auto const& root : getRootStructures(database, type, excluded))
            view->mItems.push_back({root, children});
    }
    return view;
}

StructureList cMorphidexView::getRootStructures(std::shared_ptr<cMorphidex> const& database,
                                                RelationshipType type, RelationshipTypeList const& excluded)
{
    StructureList roots;
    if (!database || type == 0)
        return roots;
    // One index per type that can disqualify a root: the type itself and the excluded ones. An
    // excluded type without an index is ignored.
    std::vector<std::shared_ptr<cRelationshipIndex>> indexes{database->getRelationshipIndex(type, true)};
    for (RelationshipType excludedType : excluded)
        if (auto index = database->getRelationshipIndex(excludedType, true))
            indexes.push_back(index);
    for (auto const& structure : database->getStructureList())
    {
        // A structure without this relationship has nothing below it in the tree, so it is no root
        // even if it has no parent.
        if (!structure->getRelationship(type))
            continue;
        bool hasParent = std::any_of(indexes.begin(), indexes.end(),
                                     [&](auto const& index) { return index->hasRelated(structure); });
        if (!hasParent)
            roots.push_back(structure);
    }
    // std::sort is not stable, so structures that compare equal may come out in any order.
    std::sort(roots.begin(), roots.end(), compareDisplayNames);
    return roots;
}

void cMorphidexView::getChildIds(cMorphidex const& database, sViewItem const& item,
                                 cStructure const& structure, std::vector<StructureId>& ids) const
{
    // Holding children back takes both types; with only one of them set, all children pass.
    bool filtering = mFilterRelationship != 0 && mRequireRelationship != 0;
    std::shared_ptr<cRelationshipIndex> required =
        filtering ? database.getRelationshipIndex(mRequireRelationship, false) : nullptr;
    for (RelationshipType type : item.mRelationshipTypes)
    {
        RelationshipPtr relationship = structure.getRelationship(type);
        if (!relationship)
            continue;
        // A child with a parent of the required type is dropped under the filter type but kept
        // under another type of the same item. Without an index for the required type, the filter
        // type adds no children. A child reached through two types is appended twice.
        for (auto const& child : relationship->getChildren())
            if (!filtering || type != mFilterRelationship || (required && !required->hasRelated(child)))
                ids.push_back(child->getId());
    }
}

} // namespace zopMorphidex
