/*
 * Builds a tree table in initialize and keeps its data source supplied with the term database and
 * view. Both setters may be called before initialize, when they only store their argument, or
 * after it, when they also pass it on. The separator chosen in the constructor goes to the data
 * source at its creation.
 */
#include "volumeui/cMorphidexTreeView.h"

#include "ui/cTableColumn.h"
#include "volumeui/cMorphidexTableTreeDataSource.h"

namespace zopMorphidex
{

cMorphidexTreeView::cMorphidexTreeView(bool englishOnSecondLine)
    : mNameSeparator(englishOnSecondLine ? "\n" : " - ")
{
}

cMorphidexTreeView::~cMorphidexTreeView() = default;

void cMorphidexTreeView::initialize()
{
    cPanel::initialize();
    // The factory methods are virtual, so they are called here rather than in the constructor,
    // where a subclass's overrides would not yet take effect.
    mDataSource = createDataSource();
    mDataSource->setMorphidex(mMorphidex);
    mDataSource->setMorphidexView(mMorphidexView);
    std::vector<std::shared_ptr<zopUI::cTableColumn>> columns;
    // A subclass that raises getColumnCount must also override createColumn: the base answers null
    // for every index but 0, and the result goes into the list as it is.
    for (size_t index = 0; index < getColumnCount(); ++index)
        columns.push_back(createColumn(index));
    mTableTreePane = std::make_shared<zopUI::cTableTreePane>();
    mTableTreePane->addAllColumns(columns);
    mTableTreePane->setTreeDataSource(mDataSource);
    // The empty path is the table's invisible root.
    mTableTreePane->setShowRoot(false);
    mTableTreePane->setRowHeight(24);
    mTableTreePane->setSelectionType(zopUI::SelectionType::None);
    mTableTreePane->setShowItemSeparators(true);
    addTableTreePane(mTableTreePane);
}

size_t cMorphidexTreeView::getColumnCount() const
{
    return 1;
}

std::shared_ptr<zopUI::cTableColumn> cMorphidexTreeView::createColumn(size_t index)
{
    if (index != 0)
        return nullptr;
    return std::make_shared<zopUI::cTableColumn>(zopUI::TableColumnType::Text, "Anatomy", -1.0f);
}

void cMorphidexTreeView::addTableTreePane(std::shared_ptr<zopUI::cTableTreePane> const& pane)
{
    addComponent(pane);
}

std::shared_ptr<cMorphidexTableTreeDataSource> cMorphidexTreeView::createDataSource()
{
    return std::make_shared<cMorphidexTableTreeDataSource>(mNameSeparator);
}

void cMorphidexTreeView::setMorphidex(std::shared_ptr<cMorphidex> const& morphidex)
{
    if (morphidex == mMorphidex)
        return;
    mMorphidex = morphidex;
    if (mDataSource)
        mDataSource->setMorphidex(morphidex);
}

void cMorphidexTreeView::setMorphidexView(std::shared_ptr<cMorphidexView> const& view)
{
    mMorphidexView = view;
    if (mDataSource)
        mDataSource->setMorphidexView(view);
}

// Before initialize there is no data source and the call does nothing.
void cMorphidexTreeView::reload()
{
    if (mDataSource)
        mDataSource->dataReplaced.fire();
}

} // namespace zopMorphidex
