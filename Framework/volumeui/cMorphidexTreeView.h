#pragma once

#include "core/cString.h"
#include "ui/cContainer.h"
#include "ui/cTablePane.h"

#include <memory>

namespace zopMorphidex
{

class cMorphidex;
class cMorphidexView;
class cMorphidexTableTreeDataSource;

// A panel that shows one term view of the anatomy-term database as a tree table
// with the structures' names in one column. Subclasses choose the columns, the
// data source and where the table goes.
class cMorphidexTreeView : public zopUI::cPanel
{
public:
    explicit cMorphidexTreeView(bool englishOnSecondLine);
    ~cMorphidexTreeView() override;

    void initialize() override;
    virtual size_t getColumnCount() const;
    virtual std::shared_ptr<zopUI::cTableColumn> createColumn(size_t index);
    virtual void addTableTreePane(std::shared_ptr<zopUI::cTableTreePane> const& pane);
    virtual std::shared_ptr<cMorphidexTableTreeDataSource> createDataSource();

    void setMorphidex(std::shared_ptr<cMorphidex> const& morphidex);
    void setMorphidexView(std::shared_ptr<cMorphidexView> const& view);
    std::shared_ptr<cMorphidex> const& getMorphidex() const { return mMorphidex; }
    std::shared_ptr<cMorphidexView> const& getMorphidexView() const { return mMorphidexView; }
    std::shared_ptr<zopUI::cTableTreePane> const& getTableTreePane() const { return mTableTreePane; }
    std::shared_ptr<cMorphidexTableTreeDataSource> const& getDataSource() const { return mDataSource; }
    // Makes the table reload every row.
    void reload();

protected:
    std::shared_ptr<cMorphidexTableTreeDataSource> mDataSource;
    zopCore::cString mNameSeparator;
    std::shared_ptr<cMorphidex> mMorphidex;
    std::shared_ptr<cMorphidexView> mMorphidexView;
    std::shared_ptr<zopUI::cTableTreePane> mTableTreePane;
};

} // namespace zopMorphidex
