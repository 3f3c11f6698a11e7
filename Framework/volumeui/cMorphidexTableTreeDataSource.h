#pragma once

#include "core/cString.h"
#include "morphidex/MorphidexTypes.h"
#include "morphidex/RelationshipWalk.h"
#include "morphidex/cRelationshipFilter.h"
#include "ui/IndexPath.h"
#include "ui/cTableDataSource.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zopMorphidex
{

class cMorphidex;
class cMorphidexStateModel;
class cMorphidexView;
struct sViewItem;

// The rows of a tree table for one term view of the anatomy-term database: which
// structure each row shows, its text, the combined display state of everything
// below it, and display-state changes of a row written into the state model.
//
// A view with a root relationship (a root view) lists its roots at the top and
// every view item under each root; a plain view lists its items at the top. Below
// an item, the rows are the structures related to the parent row's structure
// through the item's relationship types.
//
// Every question walks the database from the top of the view; the cached form
// keeps the answers in a row tree. Every walk keeps a set of the ids it reached,
// so relationship lists that form a cycle end it.
class cMorphidexTableTreeDataSource : public zopUI::cTableTreeDataSource
{
public:
    // Refuses, under the filter type, the structures that have a parent of the
    // index's (required) type; passes everything reached through other types.
    class cFilter : public cRelationshipFilter
    {
    public:
        cFilter(std::shared_ptr<cRelationshipIndex> index, StructurePtr target, int filterType);
        ~cFilter() override;

        bool accept(StructurePtr const& structure, RelationshipType type) const override;

    private:
        int mFilterType;
    };

    explicit cMorphidexTableTreeDataSource(zopCore::cString nameSeparator);
    ~cMorphidexTableTreeDataSource() override;

    zopCore::cString getText(zopUI::IndexPath const& row, size_t column) override;
    bool isEmpty() override;
    size_t getNumberOfChildren(zopUI::IndexPath const& row) override;

    virtual void setMorphidex(std::shared_ptr<cMorphidex> const& morphidex);
    virtual void setMorphidexView(std::shared_ptr<cMorphidexView> const& view);
    virtual void setMorphidexStateModel(std::shared_ptr<cMorphidexStateModel> const& model);
    // The structure a row shows (empty for none) and the relationship type that
    // reached it (0 for roots and view items).
    virtual StructurePtr getStructure(zopUI::IndexPath const& row, RelationshipType& type);
    // Sets (on) or clears the mask's bits of the row's structure and everything below it.
    virtual void setState(zopUI::IndexPath const& row, uint8_t mask, bool on);
    // all: the bits that everything below the row has; any: the bits something has.
    virtual void getState(zopUI::IndexPath const& row, uint8_t& all, uint8_t& any);

    StructurePtr getStructure(zopUI::IndexPath const& row);
    std::shared_ptr<cMorphidex> const& getMorphidex() const { return mMorphidex; }
    std::shared_ptr<cMorphidexView> const& getMorphidexView() const { return mMorphidexView; }
    std::shared_ptr<cMorphidexStateModel> const& getMorphidexStateModel() const
    {
        return mMorphidexStateModel;
    }
    bool isDisplayingIds() const { return mDisplayIds; }
    void setDisplayIds(bool display);
    // The first row that shows the structure; the empty path when none does.
    zopUI::IndexPath getIndexPath(StructurePtr const& structure);

    // The invisible root of the table: the empty path or zopUI::kRootPath.
    static bool isRootRow(zopUI::IndexPath const& row) { return row.isEmpty() || row == zopUI::kRootPath; }

protected:
    using FilterPtr = std::shared_ptr<cRelationshipFilter>;

    bool isRootView() const;
    // The view item that leads to the row (its types serve every level below it),
    // null for the top rows of a root view and for paths past the items.
    sViewItem const* itemOf(zopUI::IndexPath const& row) const;
    // The filter of the children below a row: in a root view the structures related
    // to the row's root by "filterRelationship", in a plain view the item's cFilter.
    FilterPtr childFilterOf(zopUI::IndexPath const& row) const;
    // The filter of state walks: in a root view the structures related to the
    // row's root by "rootRelationship"; none in a plain view.
    FilterPtr stateFilterOf(zopUI::IndexPath const& row) const;
    FilterPtr rootFilter(RelationshipType type, size_t root) const;

    std::shared_ptr<cMorphidex> mMorphidex;
    std::shared_ptr<cMorphidexView> mMorphidexView;
    std::shared_ptr<cMorphidexStateModel> mMorphidexStateModel;
    bool mDisplayIds = false;
    zopCore::cString mNameSeparator;
    // Set by the cached form while it builds its rows: levels below the top exist
    // even when the view does not display children.
    bool mIgnoreDisplayChildren = false;
    // The enumeration's set of reached ids, kept between calls and cleared id by
    // id after each use: the plain form enumerates at every step of every path.
    std::unique_ptr<StructureIdSet> mReached = std::make_unique<StructureIdSet>();

    // The structures directly related to a structure through the types, each once,
    // in the order of the types and of the relationship lists, each with the type
    // that reached it; visit answers false to stop.
    template <typename Visit>
    void forEachRelated(cStructure const& structure, RelationshipTypeList const& types,
                        FilterPtr const& filter, Visit&& visit);

private:
    bool searchBelow(StructurePtr const& parent, StructurePtr const& target, sViewItem const& item,
                     FilterPtr const& filter, StructureIdSet& visited, zopUI::IndexPath& found);
};

template <typename Visit>
void cMorphidexTableTreeDataSource::forEachRelated(cStructure const& structure,
                                                   RelationshipTypeList const& types, FilterPtr const& filter,
                                                   Visit&& visit)
{
    std::vector<StructureId> reached;
    walkRelationships(
        structure, types,
        [&](StructurePtr const& child, RelationshipType type)
        {
            if (mReached->test(child->getId()) || (filter && !filter->accept(child, type)))
                return eWalkStep::kSkip;
            mReached->set(child->getId());
            reached.push_back(child->getId());
            return visit(child, type) ? eWalkStep::kSkip : eWalkStep::kStop;
        },
        [](cStructure const&) {});
    for (StructureId id : reached)
        mReached->reset(id);
}

} // namespace zopMorphidex
