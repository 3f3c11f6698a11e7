#include "volumeui/cMorphidexCachedTableTreeDataSource.h"

#include "morphidex/cMorphidex.h"
#include "morphidex/cMorphidexStateModel.h"
#include "morphidex/cMorphidexView.h"
#include "morphidex/cStructure.h"

#include <algorithm>

namespace zopMorphidex
{

using zopUI::IndexPath;

cMorphidexCachedTableTreeDataSource::cMorphidexCachedTableTreeDataSource(zopCore::cString nameSeparator)
    : cMorphidexTableTreeDataSource(std::move(nameSeparator))
{
}

cMorphidexCachedTableTreeDataSource::~cMorphidexCachedTableTreeDataSource()
{
    if (mMorphidexStateModel)
        mMorphidexStateModel->mStateChangedEvent.disconnect(this);
}

bool cMorphidexCachedTableTreeDataSource::isEmpty()
{
    if (mBuilding)
        return cMorphidexTableTreeDataSource::isEmpty();
    return !mRootRow;
}

size_t cMorphidexCachedTableTreeDataSource::getNumberOfChildren(IndexPath const& row)
{
    if (mBuilding)
        return cMorphidexTableTreeDataSource::getNumberOfChildren(row);
    if (!isRootRow(row) && mMorphidexView && !mMorphidexView->getDisplayChildren())
        return 0;
    RowPtr found = findRow(row);
    return found ? found->mChildren.size() : 0;
}

void cMorphidexCachedTableTreeDataSource::setMorphidex(std::shared_ptr<cMorphidex> const& morphidex)
{
    if (morphidex == mMorphidex)
        return;
    mMorphidex = morphidex;
    rebuild();
    dataReplaced.fire();
}

void cMorphidexCachedTableTreeDataSource::setMorphidexView(std::shared_ptr<cMorphidexView> const& view)
{
    if (view == mMorphidexView)
        return;
    mMorphidexView = view;
    rebuild();
    dataReplaced.fire();
}

void cMorphidexCachedTableTreeDataSource::setMorphidexStateModel(
    std::shared_ptr<cMorphidexStateModel> const& model)
{
    if (model == mMorphidexStateModel)
        return;
    if (mMorphidexStateModel)
        mMorphidexStateModel->mStateChangedEvent.disconnect(this);
    mMorphidexStateModel = model;
    if (model)
    {
        model->mStateChangedEvent.connect(this, [this](cMorphidexStateModelEvent const& event)
                                          { onStateChanged(event); });
        if (model->getMorphidex() != mMorphidex)
        {
            setMorphidex(model->getMorphidex());
            return;
        }
    }
    if (mRootRow)
        recompute(*mRootRow, false, true);
    displayChanged.fire();
}

void cMorphidexCachedTableTreeDataSource::rebuild()
{
    mRootRow.reset();
    mRowsByStructure.clear();
    mDirtyRows.clear();
    if (!mMorphidex || !mMorphidexView)
        return;
    mBuilding = true;
    if (!cMorphidexTableTreeDataSource::isEmpty())
    {
        std::vector<StructureId> ancestors;
        mRootRow = build(IndexPath(), nullptr, 0, nullptr, ancestors);
    }
    mBuilding = false;
}

cMorphidexCachedTableTreeDataSource::RowPtr
cMorphidexCachedTableTreeDataSource::build(IndexPath const& path, StructurePtr const& structure,
                                           RelationshipType type, RowPtr const& parent,
                                           std::vector<StructureId>& ancestors)
{
    auto row = std::make_shared<sCachedTreeRow>();
    row->mRowNumber = mDirtyRows.size();
    row->mStructure = structure;
    row->mPath = path;
    row->mParent = parent;
    row->mRelationshipType = type;
    constexpr size_t kEntryChildDepth = 3;
    if (structure && isRootView() && path.size() == kEntryChildDepth)
        row->mOutsideRoot = !stateFilterOf(path)->accept(structure, 0);
    // Every row starts dirty: its state is worked out when it is first read.
    mDirtyRows.push_back(true);
    if (structure)
        mRowsByStructure.emplace(structure, row);
    // A structure below itself (reached through a relationship from within its
    // own subtree) is listed but not entered again. The chain starts at the view
    // item: a root may show up again as an item below itself.
    if (type != 0 && std::find(ancestors.begin(), ancestors.end(), structure->getId()) != ancestors.end())
        return row;
    bool const chained = structure && !(isRootView() && path.size() == 1);
    if (chained)
        ancestors.push_back(structure->getId());
    auto const children = childrenOf(path, structure);
    row->mChildren.reserve(children.size());
    for (size_t index = 0; index < children.size(); ++index)
        row->mChildren.push_back(
            build(IndexPath(path, index), children[index].first, children[index].second, row, ancestors));
    if (chained)
        ancestors.pop_back();
    return row;
}

std::vector<std::pair<StructurePtr, RelationshipType>>
cMorphidexCachedTableTreeDataSource::childrenOf(IndexPath const& path, StructurePtr const& structure)
{
    std::vector<std::pair<StructurePtr, RelationshipType>> children;
    if (isRootRow(path))
    {
        if (isRootView())
            for (auto const& root : mMorphidexView->getRoots())
                children.emplace_back(root, 0);
        else
            for (auto const& item : mMorphidexView->getItems())
                children.emplace_back(item.mStructure, 0);
        return children;
    }
    if (isRootView() && path.size() == 1)
    {
        for (auto const& item : mMorphidexView->getItems())
            children.emplace_back(item.mStructure, 0);
        return children;
    }
    sViewItem const* item = itemOf(path);
    if (!item || !structure)
        return children;
    forEachRelated(*structure, item->mRelationshipTypes, childFilterOf(path),
                   [&](StructurePtr const& child, RelationshipType type)
                   {
                       children.emplace_back(child, type);
                       return true;
                   });
    return children;
}

cMorphidexCachedTableTreeDataSource::RowPtr
cMorphidexCachedTableTreeDataSource::findRow(IndexPath const& row) const
{
    RowPtr current = mRootRow;
    if (isRootRow(row))
        return current;
    for (size_t index : row)
    {
        if (!current || index >= current->mChildren.size())
            return nullptr;
        current = current->mChildren[index];
    }
    return current;
}

StructurePtr cMorphidexCachedTableTreeDataSource::getStructure(IndexPath const& row, RelationshipType& type)
{
    if (mBuilding)
        return cMorphidexTableTreeDataSource::getStructure(row, type);
    RowPtr found = findRow(row);
    type = found ? found->mRelationshipType : 0;
    return found ? found->mStructure : nullptr;
}

void cMorphidexCachedTableTreeDataSource::getState(IndexPath const& row, uint8_t& all, uint8_t& any)
{
    all = 0;
    any = 0;
    RowPtr found = findRow(row);
    if (!found)
        return;
    if (found->mStructure && mDirtyRows[found->mRowNumber])
        recompute(*found, false, false);
    all = found->mAll;
    any = found->mAny;
}

void cMorphidexCachedTableTreeDataSource::recompute(sCachedTreeRow& row, bool upwards, bool force)
{
    if (!row.mStructure || force || mDirtyRows[row.mRowNumber])
    {
        uint8_t const own = mMorphidexStateModel ? mMorphidexStateModel->getState(row.mStructure) : 0;
        uint8_t common = 0x0F;
        uint8_t orAll = 0;
        uint8_t orAny = 0;
        for (auto const& child : row.mChildren)
        {
            recompute(*child, false, force);
            if (child->mOutsideRoot)
                continue;
            if (child->mAll & kStateAvailable)
                common = ((common & kStateAvailable) ? common : 0xFF) & child->mAll;
            orAll |= child->mAll;
            orAny |= child->mAny;
        }
        row.mAll = (orAll & kStateAvailable) ? common & (own != 0 ? own : 0xFF) : own;
        row.mAny = orAny | own;
        if (row.mStructure)
            mDirtyRows[row.mRowNumber] = false;
    }
    if (upwards)
        if (RowPtr parent = row.mParent.lock())
            recompute(*parent, true, force);
}

void cMorphidexCachedTableTreeDataSource::markDirty(RowPtr const& row)
{
    for (RowPtr current = row; current; current = current->mParent.lock())
        mDirtyRows[current->mRowNumber] = true;
}

void cMorphidexCachedTableTreeDataSource::onStateChanged(cMorphidexStateModelEvent const& event)
{
    for (auto const& change : event.getChanges())
    {
        auto const [first, last] = mRowsByStructure.equal_range(change.first);
        for (auto entry = first; entry != last; ++entry)
            markDirty(entry->second);
    }
    displayChanged.fire();
}

void cMorphidexCachedTableTreeDataSource::setState(IndexPath const& row, uint8_t mask, bool on)
{
    RowPtr found = findRow(row);
    if (!found || !mMorphidexStateModel)
        return;
    mMorphidexStateModel->beginChanges();
    applyState(*found, mask, on);
    mMorphidexStateModel->endChanges();
}

void cMorphidexCachedTableTreeDataSource::applyState(sCachedTreeRow const& row, uint8_t mask, bool on)
{
    if (row.mStructure)
        setStructureState(row.mStructure, mask, on);
    for (auto const& child : row.mChildren)
        if (!child->mOutsideRoot)
            applyState(*child, mask, on);
}

void cMorphidexCachedTableTreeDataSource::setStructureState(StructurePtr const& structure, uint8_t mask,
                                                            bool on)
{
    if (mMorphidexStateModel)
        mMorphidexStateModel->setFlags(structure, mask, on);
}

} // namespace zopMorphidex
