#pragma once

#include "core/cScopedConnection.h"
#include "core/cString.h"
#include "morphidex/MorphidexTypes.h"
#include "ui/cTableDataSource.h"

#include <memory>
#include <vector>

namespace Quoravex
{

class cMorphidexList;

// A term list shown as a flat table, filtered by a search text. Columns 0, 1
// and 2 are the visible, highlighted and pinned toggles; each shows the
// combined state of the row's structure and all its parts, and a click changes
// them all. The name may stand in any other column.
class cMorphidexListDataSource : public zopUI::cTableListDataSource
{
public:
    explicit cMorphidexListDataSource(bool englishOnSecondLine);
    ~cMorphidexListDataSource() override;

    zopCore::cString getText(zopUI::IndexPath const& row, size_t column) override;
    int getTriState(zopUI::IndexPath const& row, size_t column) override;
    void setTriState(int state, zopUI::IndexPath const& row, size_t column) override;
    bool isCellEnabled(zopUI::IndexPath const& row, size_t column) override;
    size_t getNumberOfRows() override { return mRows.size(); }

    void setMorphidexList(std::shared_ptr<cMorphidexList> const& list);
    std::shared_ptr<cMorphidexList> const& getMorphidexList() const { return mMorphidexList; }
    zopMorphidex::StructureList const& getRows() const { return mRows; }
    zopCore::cString const& getFilterText() const { return mFilterText; }
    void setFilterText(zopCore::cString const& text);
    bool isDisplayingIds() const { return mDisplayIds; }
    void setDisplayIds(bool display);

private:
    void rebuildRows();
    zopMorphidex::StructurePtr rowStructure(zopUI::IndexPath const& row) const;
    zopCore::cString displayName(zopMorphidex::cStructure const& structure) const;

    std::shared_ptr<cMorphidexList> mMorphidexList;
    zopCore::cString mFilterText;
    zopMorphidex::StructureList mRows;
    // The lowered display names of the list's structures, in list order, made at
    // the first filtering after a list change.
    std::vector<zopCore::cString> mNames;
    bool mDisplayIds = false;
    bool mPinsEnabled;
    zopCore::cString mNameSeparator;
    std::vector<zopCore::cScopedConnection> mListConnections; // last: they go first
};

} // namespace Quoravex
