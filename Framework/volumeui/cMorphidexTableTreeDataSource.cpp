#include "volumeui/cMorphidexTableTreeDataSource.h"

#include "morphidex/Languages.h"
#include "morphidex/cMorphidex.h"
#include "morphidex/cMorphidexStateModel.h"
#include "morphidex/cMorphidexView.h"
#include "morphidex/cRelationshipIndex.h"
#include "morphidex/cStructure.h"

#include <vector>

namespace zopMorphidex
{

using zopUI::IndexPath;

cMorphidexTableTreeDataSource::cFilter::cFilter(std::shared_ptr<cRelationshipIndex> index,
                                                StructurePtr target, int filterType)
    : cRelationshipFilter(std::move(index), std::move(target)), mFilterType(filterType)
{
}

cMorphidexTableTreeDataSource::cFilter::~cFilter() = default;

bool cMorphidexTableTreeDataSource::cFilter::accept(StructurePtr const& structure,
                                                    RelationshipType type) const
{
    if (!structure || !getRelationshipIndex())
        return false;
    if (type != mFilterType)
        return true;
    return !getRelationshipIndex()->hasRelated(structure);
}

cMorphidexTableTreeDataSource::cMorphidexTableTreeDataSource(zopCore::cString nameSeparator)
    : mNameSeparator(std::move(nameSeparator))
{
}

cMorphidexTableTreeDataSource::~cMorphidexTableTreeDataSource() = default;

void cMorphidexTableTreeDataSource::setMorphidex(std::shared_ptr<cMorphidex> const& morphidex)
{
    if (morphidex == mMorphidex)
        return;
    mMorphidex = morphidex;
    if (mMorphidexView)
        dataReplaced.fire();
}

void cMorphidexTableTreeDataSource::setMorphidexView(std::shared_ptr<cMorphidexView> const& view)
{
    mMorphidexView = view;
    if (mMorphidex)
        dataReplaced.fire();
}

void cMorphidexTableTreeDataSource::setMorphidexStateModel(std::shared_ptr<cMorphidexStateModel> const& model)
{
    if (model == mMorphidexStateModel)
        return;
    mMorphidexStateModel = model;
    // No model binds no database: the tree empties with it.
    setMorphidex(model ? model->getMorphidex() : nullptr);
    displayChanged.fire();
}

void cMorphidexTableTreeDataSource::setDisplayIds(bool display)
{
    if (display == mDisplayIds)
        return;
    mDisplayIds = display;
    dataReplaced.fire();
}

bool cMorphidexTableTreeDataSource::isRootView() const
{
    return mMorphidexView && mMorphidexView->getRootRelationship() != 0;
}

bool cMorphidexTableTreeDataSource::isEmpty()
{
    if (!mMorphidex || !mMorphidexView)
        return true;
    return isRootView() ? mMorphidexView->getRoots().empty() : mMorphidexView->getItems().empty();
}

sViewItem const* cMorphidexTableTreeDataSource::itemOf(IndexPath const& row) const
{
    size_t const position = isRootView() ? 1 : 0;
    if (!mMorphidexView || row.size() <= position)
        return nullptr;
    auto const& items = mMorphidexView->getItems();
    size_t const index = row[position];
    return index < items.size() ? &items[index] : nullptr;
}

cMorphidexTableTreeDataSource::FilterPtr cMorphidexTableTreeDataSource::rootFilter(RelationshipType type,
                                                                                   size_t root) const
{
    auto const& roots = mMorphidexView->getRoots();
    StructurePtr parent = root < roots.size() ? roots[root] : nullptr;
    return std::make_shared<cRelationshipFilter>(mMorphidex->getRelationshipIndex(type, true), parent);
}

cMorphidexTableTreeDataSource::FilterPtr
cMorphidexTableTreeDataSource::childFilterOf(IndexPath const& row) const
{
    if (isRootView())
        return rootFilter(mMorphidexView->getFilterRelationship(), row[0]);
    RelationshipType const filterType = mMorphidexView->getFilterRelationship();
    RelationshipType const requireType = mMorphidexView->getRequireRelationship();
    if (filterType == 0 || requireType == 0)
        return nullptr;
    sViewItem const* item = itemOf(row);
    return std::make_shared<cFilter>(mMorphidex->getRelationshipIndex(requireType, true),
                                     item ? item->mStructure : nullptr, filterType);
}

cMorphidexTableTreeDataSource::FilterPtr
cMorphidexTableTreeDataSource::stateFilterOf(IndexPath const& row) const
{
    if (!isRootView())
        return nullptr;
    return rootFilter(mMorphidexView->getRootRelationship(), row[0]);
}

size_t cMorphidexTableTreeDataSource::getNumberOfChildren(IndexPath const& row)
{
    if (!mMorphidex || !mMorphidexView)
        return 0;
    if (isRootRow(row))
        return isRootView() ? mMorphidexView->getRoots().size() : mMorphidexView->getItems().size();
    if (!mMorphidexView->getDisplayChildren() && !mIgnoreDisplayChildren)
        return 0;
    StructurePtr structure = getStructure(row);
    if (!structure)
        return 0;
    if (isRootView() && row.size() == 1)
        return mMorphidexView->getItems().size();
    sViewItem const* item = itemOf(row);
    if (!item)
        return 0;
    size_t count = 0;
    forEachRelated(*structure, item->mRelationshipTypes, childFilterOf(row),
                   [&](StructurePtr const&, RelationshipType)
                   {
                       ++count;
                       return true;
                   });
    return count;
}

StructurePtr cMorphidexTableTreeDataSource::getStructure(IndexPath const& row)
{
    RelationshipType type = 0;
    return getStructure(row, type);
}

StructurePtr cMorphidexTableTreeDataSource::getStructure(IndexPath const& row, RelationshipType& type)
{
    type = 0;
    if (isRootRow(row) || !mMorphidex || !mMorphidexView)
        return nullptr;
    size_t first = 0;
    if (isRootView())
    {
        auto const& roots = mMorphidexView->getRoots();
        if (row[0] >= roots.size())
            return nullptr;
        if (row.size() == 1)
            return roots[row[0]];
        first = 1;
    }
    sViewItem const* item = itemOf(row);
    if (!item)
        return nullptr;
    StructurePtr structure = item->mStructure;
    if (row.size() == first + 1)
        return structure;
    FilterPtr const filter = childFilterOf(row);
    for (size_t position = first + 1; position < row.size() && structure; ++position)
    {
        StructurePtr parent = std::move(structure);
        size_t counted = 0;
        forEachRelated(*parent, item->mRelationshipTypes, filter,
                       [&](StructurePtr const& child, RelationshipType reachedType)
                       {
                           if (counted++ != row[position])
                               return true;
                           structure = child;
                           type = reachedType;
                           return false;
                       });
    }
    if (!structure)
        type = 0;
    return structure;
}

zopCore::cString cMorphidexTableTreeDataSource::getText(IndexPath const& row, size_t)
{
    StructurePtr structure = getStructure(row);
    if (!structure)
        return {};
    bool const withModel = mDisplayIds && mMorphidexStateModel;
    ObjectId const objectId = withModel ? mMorphidexStateModel->getObjectId(*structure) : 0;
    return getStructureDisplayName(*structure, mDisplayIds, withModel, objectId, mNameSeparator, " - ");
}

void cMorphidexTableTreeDataSource::getState(IndexPath const& row, uint8_t& all, uint8_t& any)
{
    all = 0;
    any = 0;
    if (!mMorphidexStateModel || isRootRow(row))
        return;
    StructurePtr structure = getStructure(row);
    if (!structure)
        return;
    all = 0x0F;
    auto const fold = [&](StructurePtr const& top, sViewItem const& item, FilterPtr const& filter)
    {
        uint8_t common = 0;
        uint8_t some = 0;
        mMorphidexStateModel->getSubtreeStates(top, item.mRelationshipTypes, filter, common, some);
        return std::pair{common, some};
    };
    if (isRootView() && row.size() == 1)
    {
        auto const& items = mMorphidexView->getItems();
        if (items.empty())
        {
            all = 0;
            return;
        }
        FilterPtr const filter = stateFilterOf(row);
        for (auto const& item : items)
        {
            auto const [common, some] = fold(item.mStructure, item, filter);
            if (common != 0)
                all &= common;
            any |= some;
        }
        return;
    }
    sViewItem const* item = itemOf(row);
    if (!item)
    {
        all = 0;
        return;
    }
    auto const [common, some] = fold(structure, *item, stateFilterOf(row));
    all &= common;
    any |= some;
}

void cMorphidexTableTreeDataSource::setState(IndexPath const& row, uint8_t mask, bool on)
{
    if (!mMorphidexStateModel || isRootRow(row))
        return;
    StructurePtr structure = getStructure(row);
    if (!structure)
        return;
    FilterPtr const filter = stateFilterOf(row);
    if (isRootView() && row.size() == 1)
    {
        // A root row changes its items within that root, never the root itself.
        for (auto const& item : mMorphidexView->getItems())
            mMorphidexStateModel->setFlagsRecursive(item.mStructure, mask, on, item.mRelationshipTypes,
                                                    filter);
        return;
    }
    if (sViewItem const* item = itemOf(row))
        mMorphidexStateModel->setFlagsRecursive(structure, mask, on, item->mRelationshipTypes, filter);
}

IndexPath cMorphidexTableTreeDataSource::getIndexPath(StructurePtr const& structure)
{
    if (isEmpty() || !structure)
        return {};
    auto const& items = mMorphidexView->getItems();
    auto const searchItems = [&](IndexPath const& head, FilterPtr const& filter, IndexPath& found)
    {
        for (size_t index = 0; index < items.size(); ++index)
        {
            IndexPath const itemRow(head, index);
            if (items[index].mStructure == structure)
            {
                found = itemRow;
                return true;
            }
            auto visited = std::make_unique<StructureIdSet>();
            IndexPath below;
            if (searchBelow(items[index].mStructure, structure, items[index], filter, *visited, below))
            {
                found = IndexPath(itemRow, below);
                return true;
            }
        }
        return false;
    };
    IndexPath found;
    if (!isRootView())
        return searchItems(IndexPath(), nullptr, found) ? found : IndexPath();
    auto const& roots = mMorphidexView->getRoots();
    for (size_t root = 0; root < roots.size(); ++root)
    {
        if (roots[root] == structure)
            return IndexPath(root);
        if (searchItems(IndexPath(root), rootFilter(mMorphidexView->getFilterRelationship(), root), found))
            return found;
    }
    return {};
}

bool cMorphidexTableTreeDataSource::searchBelow(StructurePtr const& parent, StructurePtr const& target,
                                                sViewItem const& item, FilterPtr const& filter,
                                                StructureIdSet& visited, IndexPath& found)
{
    // Breadth first within one level, as the rows are numbered; a structure whose
    // subtree was searched once is not searched again.
    visited.set(parent->getId());
    StructureList children;
    forEachRelated(*parent, item.mRelationshipTypes, filter,
                   [&](StructurePtr const& child, RelationshipType)
                   {
                       children.push_back(child);
                       return true;
                   });
    for (size_t index = 0; index < children.size(); ++index)
        if (children[index] == target)
        {
            found = IndexPath(index);
            return true;
        }
    for (size_t index = 0; index < children.size(); ++index)
    {
        IndexPath below;
        if (!visited.test(children[index]->getId()) &&
            searchBelow(children[index], target, item, filter, visited, below))
        {
            found = IndexPath(IndexPath(index), below);
            return true;
        }
    }
    return false;
}

} // namespace zopMorphidex
