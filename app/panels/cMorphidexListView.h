#pragma once

#include "core/EventBase.h"
#include "core/cScopedConnection.h"
#include "core/cString.h"
#include "morphidex/MorphidexTypes.h"
#include "ui/cContainer.h"

#include <memory>

namespace zopUI
{
class cSearchField;
class cTableListPane;
} // namespace zopUI

namespace Quoravex
{

class cMorphidexList;
class cMorphidexListDataSource;

// The Index tab's table: every structure of the current dataset with its
// visible, highlighted and (with pins enabled) pinned toggles before the name,
// filtered by the text of the search field its owner hands over.
class cMorphidexListView : public zopUI::cPanel
{
public:
    cMorphidexListView();
    ~cMorphidexListView() override;

    void initialize() override;
    void setSearchField(std::shared_ptr<zopUI::cSearchField> const& field);
    std::shared_ptr<zopUI::cSearchField> const& getSearchField() const { return mSearchField; }
    zopMorphidex::StructureList const& getRows() const;
    std::shared_ptr<cMorphidexListDataSource> const& getDataSource() const { return mDataSource; }
    std::shared_ptr<zopUI::cTableListPane> const& getTableListPane() const { return mTableListPane; }
    zopCore::cString const& getText() const { return mText; }
    void setText(zopCore::cString const& text);

    zopCore::EventBase<zopCore::cString const&> mTextEvent;

private:
    std::shared_ptr<cMorphidexList> mMorphidexList;
    std::shared_ptr<cMorphidexListDataSource> mDataSource;
    zopCore::cString mText;
    std::shared_ptr<zopUI::cSearchField> mSearchField;
    std::shared_ptr<zopUI::cTableListPane> mTableListPane;
    zopCore::cScopedConnection mSearchConnection; // last: it goes first
};

} // namespace Quoravex
