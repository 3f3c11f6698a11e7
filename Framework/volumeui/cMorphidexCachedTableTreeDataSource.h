#pragma once

#include "volumeui/cMorphidexTableTreeDataSource.h"

#include <map>
#include <vector>

namespace zopMorphidex
{

class cMorphidexStateModelEvent;

// One row of the cached tree.
struct sCachedTreeRow
{
    // Counts rows in build order from 0 at each rebuild; indexes the dirty set.
    size_t mRowNumber = 0;
    StructurePtr mStructure;
    uint8_t mAll = 0;
    uint8_t mAny = 0;
    zopUI::IndexPath mPath;
    std::weak_ptr<sCachedTreeRow> mParent;
    RelationshipType mRelationshipType = 0;
    // In a root view every root shows every entry with all below it; a row below
    // an entry whose structure the root's filter refuses lies outside its root:
    // it shows, but neither counts for the rows above it nor follows them.
    bool mOutsideRoot = false;
    std::vector<std::shared_ptr<sCachedTreeRow>> mChildren;
};

// The term tree data source with its answers kept in a tree of rows: the tree is
// built once per change of database or view, after which counts, structures and
// texts come from the rows. A row's combined state is stored and worked out
// again only after a structure below it changed state; the change listener marks
// the rows and redraws. setState changes a whole subtree in one batch, so the
// state model reports it as one event.
//
// The tree holds every level, also when the view does not display children. A
// structure that lies below itself (a cycle in the relationship lists) is listed
// once on each path and not entered again.
class cMorphidexCachedTableTreeDataSource : public cMorphidexTableTreeDataSource
{
public:
    explicit cMorphidexCachedTableTreeDataSource(zopCore::cString nameSeparator);
    ~cMorphidexCachedTableTreeDataSource() override;

    bool isEmpty() override;
    size_t getNumberOfChildren(zopUI::IndexPath const& row) override;
    void setMorphidex(std::shared_ptr<cMorphidex> const& morphidex) override;
    void setMorphidexView(std::shared_ptr<cMorphidexView> const& view) override;
    void setMorphidexStateModel(std::shared_ptr<cMorphidexStateModel> const& model) override;
    StructurePtr getStructure(zopUI::IndexPath const& row, RelationshipType& type) override;
    void setState(zopUI::IndexPath const& row, uint8_t mask, bool on) override;
    void getState(zopUI::IndexPath const& row, uint8_t& all, uint8_t& any) override;
    // Changes one structure's state; subclasses add effects per structure.
    virtual void setStructureState(StructurePtr const& structure, uint8_t mask, bool on);

    using cMorphidexTableTreeDataSource::getStructure;
    // The number of rows of the tree, the invisible root included.
    size_t getRowCount() const { return mDirtyRows.size(); }

private:
    using RowPtr = std::shared_ptr<sCachedTreeRow>;

    void rebuild();
    RowPtr build(zopUI::IndexPath const& path, StructurePtr const& structure, RelationshipType type,
                 RowPtr const& parent, std::vector<StructureId>& ancestors);
    // The structures below a row with the types that reached them, in row order.
    std::vector<std::pair<StructurePtr, RelationshipType>> childrenOf(zopUI::IndexPath const& path,
                                                                      StructurePtr const& structure);
    RowPtr findRow(zopUI::IndexPath const& row) const;
    void recompute(sCachedTreeRow& row, bool upwards, bool force);
    void markDirty(RowPtr const& row);
    void onStateChanged(cMorphidexStateModelEvent const& event);
    void applyState(sCachedTreeRow const& row, uint8_t mask, bool on);

    RowPtr mRootRow;
    bool mBuilding = false;
    std::multimap<StructurePtr, RowPtr> mRowsByStructure;
    // One flag per row, sized by each build.
    std::vector<bool> mDirtyRows;
};

} // namespace zopMorphidex
