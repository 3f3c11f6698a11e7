/*
 * Joins a search field, a structure list and a table pane into one panel. The constructor makes
 * the list and its data source, so both already follow the datasets before initialize builds the
 * table on top of them. Typed text travels from the search field into the data source's filter,
 * and the table shows the rows that remain.
 */
#include "app/panels/cMorphidexListView.h"

#include "app/base/QRXProperty.h"
#include "app/panels/TermColumns.h"
#include "app/panels/cMorphidexList.h"
#include "app/panels/cMorphidexListDataSource.h"
#include "ui/cBorderLayoutManager.h"
#include "ui/cTablePane.h"
#include "ui/cTextField.h"

namespace Quoravex
{

using Properties = zopCore::cPropertyStore<QRXProperty>;

cMorphidexListView::cMorphidexListView()
    : mMorphidexList(std::make_shared<cMorphidexList>(false)),
      mDataSource(std::make_shared<cMorphidexListDataSource>(false))
{
    mDataSource->setMorphidexList(mMorphidexList);
    // Registered under this as the key, and the callback uses this, so the destructor has to
    // remove it.
    Properties::addPropertyListener(QRXProperty::kDisplayIDs, this,
                                    [this](QRXProperty, boost::any const& value)
                                    { mDataSource->setDisplayIds(boost::any_cast<bool>(value)); });
}

cMorphidexListView::~cMorphidexListView()
{
    Properties::removeListeners(this);
}

void cMorphidexListView::setSearchField(std::shared_ptr<zopUI::cSearchField> const& field)
{
    // Cut before the new field is stored, so typing in the old field no longer changes the filter.
    mSearchConnection.reset();
    mSearchField = field;
    if (!field)
    {
        // Without a field the filter is emptied, which brings back all rows.
        mDataSource->setFilterText({});
        return;
    }
    // Taken over at once, because textChanged reports only later edits.
    mDataSource->setFilterText(field->text());
    mSearchConnection = zopCore::cScopedConnection(field, field->textChanged,
                                                   [this](zopCore::cString const& text)
                                                   { mDataSource->setFilterText(text); });
}

zopMorphidex::StructureList const& cMorphidexListView::getRows() const
{
    return mDataSource->getRows();
}

void cMorphidexListView::setText(zopCore::cString const& text)
{
    if (text == mText)
        return;
    mText = text;
    mTextEvent.fire(mText);
}

void cMorphidexListView::initialize()
{
    cPanel::initialize();
    auto layout = std::make_shared<zopUI::cBorderLayoutManager>(8);
    setLayoutManager(layout);
    mTableListPane = std::make_shared<zopUI::cTableListPane>();
    // The data source goes by column position, not by kind, so the toggles added here must stand
    // where its numbering expects them.
    for (int kind : termColumnKinds())
        mTableListPane->addColumn(createTermColumn(kind));
    mTableListPane->setListDataSource(mDataSource);
    mTableListPane->setRowHeight(24);
    mTableListPane->setSelectionType(zopUI::SelectionType::None);
    mTableListPane->setShowItemSeparators(true);
    // The header names the toggles (visible, highlighted, pinned) above the names.
    mTableListPane->setShowColumnHeaders(true);
    layout->addComponent(mTableListPane, 0);
}

} // namespace Quoravex
