/*
 * Shows a table list pane in a toolkit table and answers the table's questions about rows and
 * cells from the pane's data source. Signals from the source and the pane reload, shift or refresh
 * the table; clicks and edits in the table go back to the source or to a custom cell. Custom cells
 * are cached by row number and made on demand, while their states are cached by the key of the
 * row's object, so that states survive a move and cells don't. Any change to the row numbering
 * must therefore clear the cells before the table changes.
 */
#include "ui/native/cNativeTableListPane.h"

#include "core/cExceptionBase.h"
#include "imaging/cImage.h"
#include "platform/toolkit/Input.h"
#include "ui/TableListRules.h"
#include "ui/cMenu.h"
#include "ui/cNativeMenuComponent.h"
#include "ui/native/cGtkView.h"

#include <gtk/gtk.h>

namespace zopUI
{
namespace
{
using platform::toolkit::sTableColumn;
using platform::toolkit::TableView;

// Turns the pane's description of a column into the toolkit's. A negative width becomes -1, and
// button and check box columns get a fixed width whatever the pane asks for, unless their cells
// show pictures.
sTableColumn toTableColumn(cTableColumn const& column, bool headerVisible)
{
    using Kind = sTableColumn::Kind;
    sTableColumn shown;
    shown.mTitle = headerVisible ? column.headerText().toStdString() : std::string();
    shown.mWidth = column.width() >= 0 ? static_cast<int>(column.width()) : -1;
    switch (column.type())
    {
    case TableColumnType::Button:
        shown.mKind = Kind::kButton;
        shown.mWidth = 82;
        break;
    case TableColumnType::CheckBox:
    case TableColumnType::TriStateCheckBox:
        shown.mKind = column.type() == TableColumnType::CheckBox ? Kind::kCheck : Kind::kTriState;
        // The desktop's check box needs more room than 20 points with its padding.
        shown.mWidth = 32;
        break;
    case TableColumnType::Text:
        shown.mKind = Kind::kText;
        break;
    case TableColumnType::EditableText:
        shown.mKind = Kind::kEditableText;
        break;
    case TableColumnType::CustomView:
        shown.mKind = Kind::kCustom;
        break;
    }
    // Pictures take the column's own width.
    shown.mPictures = tableCellsShowPictures(column);
    // Overrides the fixed widths set above: a button column of width 40 that shows pictures is 40
    // wide and not 82. With a negative width it keeps the 82.
    if (shown.mPictures && column.width() >= 0)
        shown.mWidth = static_cast<int>(column.width());
    return shown;
}

} // namespace

// shared_from_this needs the pane to be owned by a shared_ptr already, so a peer can't be made
// from within the pane's own constructor.
cNativeTableListPane::cNativeTableListPane(cTableListPane& pane)
    : cGtkTablePane(pane), mPane(std::static_pointer_cast<cTableListPane>(pane.shared_from_this()))
{
    pane.dataSourceChanged.addConnection(this, &cNativeTableListPane::dataSourceChanged);
    // Without a table the change needs no handling, as createView reads dragDropEnabled itself.
    pane.rowReorderingChanged.connect(this,
                                      [this](bool enabled)
                                      {
                                          if (auto* table = getTableView())
                                              table->setRowsDraggable(enabled);
                                      });
    // The source the pane already has is taken up by the same path as a later change; null for the
    // old one means there is nothing to disconnect.
    dataSourceChanged(pane.listDataSource(), nullptr);
}

// The pane and the data source may outlive the peer: nothing of theirs may
// reach it afterwards, and the table that asks it goes first.
cNativeTableListPane::~cNativeTableListPane()
{
    if (auto previous = source())
        stopListening(*previous);
    if (auto owner = pane())
    {
        owner->dataSourceChanged.removeConnection(this, &cNativeTableListPane::dataSourceChanged);
        owner->rowReorderingChanged.disconnect(this);
    }
    dropView();
}

platform::toolkit::TableView* cNativeTableListPane::getTableView() const
{
    return toolkitView<TableView>(*this);
}

std::unique_ptr<cNativeView> cNativeTableListPane::createView()
{
    auto table = std::make_unique<TableView>(static_cast<platform::toolkit::TableSource&>(*this));
    if (auto owner = pane())
    {
        std::vector<sTableColumn> columns;
        for (auto const& column : owner->columns())
            columns.push_back(toTableColumn(*column, owner->showColumnHeaders()));
        table->setColumns(columns, owner->showColumnHeaders());
        table->setAlternatingRows(owner->showItemSeparators());
        table->setRowHeight(owner->rowHeight());
        table->setSelectionMode(usesCustomCells() ? platform::toolkit::RowSelection::kNone
                                                  : rowSelectionOf(owner->selectionType()));
        table->setRowsDraggable(owner->dragDropEnabled());
    }
    auto data = source();
    table->reload(data ? data->getNumberOfRows() : 0);
    // Cells are made again for the new table, but mStates is kept, so the selection and other
    // state of custom cells outlast a change of view.
    mCells.clear();
    handleEditActions(table->widget(), GTK_WIDGET(table->columnView()));
    auto view = std::make_unique<cGtkView>(std::move(table), cGtkView::kControl);
    std::vector<size_t> rows;
    for (IndexPath const& row : selectedIndices())
        if (!row.isEmpty())
            rows.push_back(row[0]);
    // Rows can be selected just after the reload above has given the table its row count. The
    // table now belongs to the view and is reached through it.
    view->viewAs<TableView>()->select(rows);
    return view;
}

// showSelection and setRowSelection need the table, as does shownSelection for a list without
// custom cells, so they may run just while this is true.
bool cNativeTableListPane::showsRows() const
{
    return getTableView() != nullptr;
}

// Both callbacks are needed: one names the layout for a row, the other makes a cell from that
// name. With just one of them set the list is treated as an ordinary table.
bool cNativeTableListPane::usesCustomCells() const
{
    auto const owner = pane();
    return owner && owner->customRowXibName() && owner->customCellFactory();
}

// Finds a state by the key of the row's object and not by the row number, so it stays with the
// object when rows move. Without make, a row that has no state yet gives null and nothing is
// stored.
cCustomTableCell::StatePtr cNativeTableListPane::stateOfRow(size_t row, bool make)
{
    auto const data = source();
    if (!data || row >= data->getNumberOfRows())
        return nullptr;
    uint64_t const key = data->getDataObject(IndexPath(row)).mKey;
    auto const found = mStates.find(key);
    if (found != mStates.end())
        return found->second;
    return make ? mStates[key] = std::make_shared<cCustomTableCell::State>() : nullptr;
}

// A list of custom cells keeps its selection in the states of the rows'
// objects; the table itself selects nothing.
void cNativeTableListPane::showSelection(IndexPathSet const& rows)
{
    if (usesCustomCells())
    {
        auto const data = source();
        for (size_t row = 0, count = data ? data->getNumberOfRows() : 0; row < count; ++row)
        {
            bool const selected = rows.count(IndexPath(row)) != 0;
            // A state is made just for a selected row, since a row without one already counts as
            // unselected. Selecting row 1 of three fresh rows stores one state; rows 0 and 2 are
            // written to just if they have a state from before.
            if (auto const state = stateOfRow(row, selected))
                (*state)["selected"] = selected;
        }
        getTableView()->refresh();
        return;
    }
    std::vector<size_t> numbers;
    for (IndexPath const& row : rows)
        if (!row.isEmpty())
            numbers.push_back(row[0]);
    getTableView()->select(numbers);
}

IndexPathSet cNativeTableListPane::shownSelection() const
{
    IndexPathSet rows;
    if (usesCustomCells())
    {
        auto const data = source();
        for (size_t row = 0, count = data ? data->getNumberOfRows() : 0; row < count; ++row)
        {
            // Looks the key up without adding it, so that asking for the selection leaves no empty
            // states behind.
            auto const found = mStates.find(data->getDataObject(IndexPath(row)).mKey);
            if (found == mStates.end())
                continue;
            auto const selected = found->second->find("selected");
            // The entry can hold values of other types; anything but a bool that is true counts as
            // not selected.
            if (selected != found->second->end() && std::get_if<bool>(&selected->second) &&
                std::get<bool>(selected->second))
                rows.insert(IndexPath(row));
        }
        return rows;
    }
    for (size_t row : getTableView()->selectedRows())
        rows.insert(IndexPath(row));
    return rows;
}

void cNativeTableListPane::setRowSelection(platform::toolkit::RowSelection kind)
{
    // Just the selection entry goes; whatever else a cell has stored in its state stays.
    for (auto const& [key, state] : mStates)
        state->erase("selected");
    // The cells were made with the old kind's flags.
    mCells.clear();
    getTableView()->setSelectionMode(usesCustomCells() ? platform::toolkit::RowSelection::kNone : kind);
    getTableView()->refresh();
}

void cNativeTableListPane::ensureVisible(IndexPath const& row, int)
{
    if (auto* table = getTableView(); table && !row.isEmpty())
        table->scrollToRow(row[0]);
}

void cNativeTableListPane::editItem(size_t row, size_t column)
{
    if (auto* table = getTableView())
        table->editCell(row, column);
}

Bounds cNativeTableListPane::itemBounds(IndexPath const& row, size_t column) const
{
    auto* table = getTableView();
    return table && !row.isEmpty() ? toBounds(table->cellFrame(row[0], static_cast<long>(column))) : Bounds{};
}

Bounds cNativeTableListPane::rowBounds(IndexPath const& row) const
{
    auto* table = getTableView();
    // Column -1 asks the table for the frame of the row as a whole. Without a table or with an
    // empty path the bounds are empty.
    return table && !row.isEmpty() ? toBounds(table->cellFrame(row[0], -1)) : Bounds{};
}

void cNativeTableListPane::dataSourceChanged(cTableListPane::DataSourcePtr const& now,
                                             cTableListPane::DataSourcePtr const& old)
{
    // The old source is cut off before mSource changes, and the reload comes last so that it
    // counts the rows of the new one.
    if (old)
        stopListening(*old);
    mSource = now;
    if (now)
        listenTo(*now);
    reload();
}

void cNativeTableListPane::listenTo(cTableListDataSource& source)
{
    // A reload also forgets the cells' states, whereas the notices below that name their rows keep
    // the states of the rows that remain.
    source.dataReplaced.connect(this, [this] { reload(); });
    // Rows changed without a notice of which: all of them are shown again.
    source.dataChanged.connect(this, [this] { reload(); });
    auto const refresh = [this]
    {
        if (auto* table = getTableView())
            table->refresh();
    };
    source.displayChanged.connect(this, refresh);
    // A row shows its cells again (a progress that moved).
    source.rowChanged.connect(this, [refresh](IndexPath const&) { refresh(); });
    source.rowsInserted.connect(this,
                                [this](IndexPath const& first, size_t count)
                                {
                                    // Cells go before the table is told: after two rows are
                                    // inserted at row 1, the cell cached under 1 belongs to row 3,
                                    // and the table must not be given it for the new row 1.
                                    rowsShifted();
                                    if (auto* table = getTableView(); table && !first.isEmpty())
                                        table->insertRows(first[0], count);
                                });
    // The states of objects whose rows go are forgotten with them.
    source.rowsRemoving.connect(this,
                                [this](IndexPath const& first, size_t count)
                                {
                                    // The parameter hides the method of the same name, hence
                                    // this->. The keys are read now because the rows can't be
                                    // asked for theirs once they are removed.
                                    auto const data = this->source();
                                    // The range is cut at the end of the data: removing 4 rows
                                    // from row 3 of a list of 5 erases the states of rows 3 and 4.
                                    for (size_t row = first.isEmpty() ? 0 : first[0], end = row + count;
                                         data && row < end && row < data->getNumberOfRows(); ++row)
                                        mStates.erase(data->getDataObject(IndexPath(row)).mKey);
                                });
    source.rowsRemoved.connect(this,
                               [this](IndexPath const& first, size_t count)
                               {
                                   rowsShifted();
                                   if (auto* table = getTableView(); table && !first.isEmpty())
                                       table->removeRows(first[0], count);
                               });
    source.rowsMoved.connect(this,
                             [this](IndexPath const& from, IndexPath const& to, size_t count)
                             {
                                 // Thrown before anything is changed, so the cells and the table
                                 // stay as they were.
                                 if (count > 1)
                                     throw zopCore::cExceptionBase("Multiple move not supported...");
                                 rowsShifted();
                                 if (auto* table = getTableView(); table && !from.isEmpty() && !to.isEmpty())
                                     table->moveRow(from[0], to[0]);
                             });
}

// The handlers from listenTo capture this, so a signal newly connected there has to be cut off
// here as well before the peer goes.
void cNativeTableListPane::stopListening(cTableListDataSource& source)
{
    stopListeningTo(source);
    source.rowsMoved.disconnect(this);
}

void cNativeTableListPane::reload()
{
    // The caches are emptied even when there is no table, because their cells and states may
    // belong to a source that has just been replaced.
    mCells.clear();
    mStates.clear();
    auto* table = getTableView();
    if (!table)
        return;
    auto data = source();
    table->reload(data ? data->getNumberOfRows() : 0);
    // The pane may still hold a selection from before the reload; it is brought up to date just
    // when there is one.
    if (!selectedIndices().empty())
        updateSelection();
}

// Custom cells belong to rows by number: they are made again for the rows'
// new places. A selection kept in the objects' states moves with the rows.
void cNativeTableListPane::rowsShifted()
{
    mCells.clear();
    if (usesCustomCells())
        updateSelection();
}

// A missing pane or column is treated as plain text, so the toggle code gets a valid type in
// either case.
TableColumnType cNativeTableListPane::columnType(size_t column) const
{
    auto owner = pane();
    auto described = owner ? owner->column(column) : nullptr;
    return described ? described->type() : TableColumnType::Text;
}

// May make the cell, and so fire customCellCreated, if the row hasn't been shown yet.
std::shared_ptr<cCustomTableCell> cNativeTableListPane::customTableCellViewForRow(IndexPath const& row)
{
    sShownCell* shown = row.isEmpty() ? nullptr : shownCell(row[0]);
    return shown ? shown->mCell : nullptr;
}

// Returns the cached cell of a row, or makes and wires it on first use; null when the list has no
// custom cells, the row is out of range or the factory gives nothing. The pointer leads into
// mCells and is good just until the cache is cleared, so callers that run listeners first copy the
// shared pointer to the cell.
cNativeTableListPane::sShownCell* cNativeTableListPane::shownCell(size_t row)
{
    auto owner = pane();
    auto data = source();
    if (!owner || !data || !owner->customRowXibName() || !owner->customCellFactory() ||
        row >= data->getNumberOfRows())
        return nullptr;
    auto found = mCells.find(row);
    if (found == mCells.end())
    {
        IndexPath const path(row);
        auto cell = owner->customCellFactory()(owner->customRowXibName()(path));
        if (!cell)
            return nullptr;
        sDataObject const object = data->getDataObject(path);
        // A new key yields a null pointer here, which is then filled. Rows whose objects have the
        // same key share one state, and so their selection too.
        auto& state = mStates[object.mKey];
        if (!state)
            state = std::make_shared<cCustomTableCell::State>();
        cell->setStateDictionary(state);
        // A row that can't be selected can't be dragged either, even when the pane allows
        // dragging.
        bool const selectable = owner->selectionType() != SelectionType::None && data->isRowSelectable(path);
        cell->setCellDraggable(owner->dragDropEnabled() && selectable);
        cell->setCellSelectable(selectable);
        // Others may hold the cell longer than this peer lives. The observers capture this, so
        // they check the weak pointer before they use it.
        std::weak_ptr<cNativeComponent> const weakSelf = weak_from_this();
        cell->setSelectionObserver(
            [this, weakSelf](cCustomTableCell&)
            {
                if (!weakSelf.expired())
                    updateSelection();
            });
        cell->setFocusObserver(
            [this, weakSelf](cCustomTableCell& focused, bool on)
            {
                if (!weakSelf.expired())
                    cellFocused(focused, on);
            });
        // While one cell has the focus the others are disabled; a cell first made during that time
        // has to join them.
        if (!mFocused.expired())
            cell->setCellEnabled(false);
        cell->setDataObject(object.mValue);
        // Stored before customCellCreated fires, so a listener that asks for this row's cell gets
        // this one instead of having a second made.
        found = mCells.emplace(row, sShownCell{cell, nullptr, nullptr}).first;
        owner->customCellCreated.fire(cell.get());
    }
    return &found->second;
}

std::string cNativeTableListPane::text(size_t row, size_t column)
{
    auto data = source();
    return data ? data->getText(IndexPath(row), column).toStdString() : std::string();
}

std::optional<double> cNativeTableListPane::progress(size_t row, size_t column)
{
    // The temporary shared pointer lives until the call has returned, which keeps the raw pointer
    // valid throughout it.
    return progressOf(source().get(), IndexPath(row), column);
}

int cNativeTableListPane::checkValue(size_t row, size_t column)
{
    auto data = source();
    return data ? tableToggleValue(*data, columnType(column), IndexPath(row), column) : 0;
}

platform::toolkit::sCellLook cNativeTableListPane::look(size_t row, size_t column)
{
    platform::toolkit::sCellLook shown;
    auto owner = pane();
    auto data = source();
    if (!owner || !data)
        return shown;
    sTableCellLook const cell = tableCellLook(*owner, *data, IndexPath(row), column);
    shown.mEnabled = cell.mEnabled;
    shown.mHidden = cell.mHidden;
    // A clear text colour means that the cell has no colour of its own; the components are copied
    // all the same, and mHasColor tells whether they count.
    shown.mHasColor = cell.mTextColor != zopMath::Color4<float>::kClear;
    shown.mRed = cell.mTextColor.red;
    shown.mGreen = cell.mTextColor.green;
    shown.mBlue = cell.mTextColor.blue;
    shown.mAlpha = cell.mTextColor.alpha;
    platform::toolkit::sCellPictures const pictures = cellPictures(*owner, *data, IndexPath(row), column);
    shown.mPicture = pictures.mNormal;
    shown.mPressedPicture = pictures.mPressed;
    shown.mHoverPicture = pictures.mHover;
    return shown;
}

// Gathers what the table draws for one custom row. The cell is first bound to the row's current
// payload, unless it is being edited, and then asked for its parts. Without a cell the content
// stays at its defaults.
platform::toolkit::sCustomCell cNativeTableListPane::customCell(size_t row)
{
    platform::toolkit::sCustomCell content;
    sShownCell* shown = shownCell(row);
    if (!shown)
        return content;
    auto owner = pane();
    auto data = source();
    IndexPath const path(row);
    // A cell being edited keeps its fields: binding the row again brings it
    // no new payload.
    cCustomTableCell::sEditFields const before = shown->mCell->editFields();
    if (!before.mName)
        shown->mCell->setDataObject(data->getDataObject(path).mValue);
    // Read again after the binding, since the new payload may have changed what the cell reports.
    cCustomTableCell::sEditFields const fields = before.mName ? before : shown->mCell->editFields();
    if (fields.mName)
        content.mNameField = fields.mName->toStdString();
    if (fields.mDescription)
        content.mDescriptionField = fields.mDescription->toStdString();
    content.mEditControls = fields.mControlsShown;
    content.mFocusNameField = fields.mNameFocused;
    content.mReplaceVeil = fields.mReplaceShown;
    content.mAlert = fields.mAlert.toStdString();
    content.mAlertTooltip = fields.mAlertDetail.toStdString();
    content.mTitle = shown->mCell->text().toStdString();
    content.mDescription = shown->mCell->description().toStdString();
    // Either side can disable the row: the cell, for instance while another one has the focus, or
    // the data source.
    content.mEnabled = shown->mCell->isCellEnabled() && data->isRowEnabled(path);
    content.mSelectable = shown->mCell->isCellSelectable();
    content.mSelected = shown->mCell->isCellSelected();
    content.mMoreButton = shown->mCell->isMoreButtonShown();
    // Pixels are converted just when the cell hands out a different image object, because this
    // runs each time the row is bound. An image altered in place keeps its old pixels.
    if (shown->mCell->image() != shown->mImage)
    {
        shown->mImage = shown->mCell->image();
        shown->mPixels = shown->mImage ? toPixels(*shown->mImage) : nullptr;
    }
    content.mPicture = shown->mPixels;
    if (auto const& background = shown->mCell->imageBackgroundColor())
        content.mPictureBackground =
            std::array<float, 3>{background->red, background->green, background->blue};
    content.mHeight = owner->customRowHeight() ? owner->customRowHeight()(path) : owner->rowHeight();
    return content;
}

bool cNativeTableListPane::rowSelectable(size_t row, long clickedColumn)
{
    auto owner = pane();
    auto data = source();
    // The table may not select rows of custom cells, as their selection is kept in the states.
    return owner && data && !usesCustomCells() &&
           mayTableSelectRow(*owner, *data, IndexPath(row), clickedColumn);
}

void cNativeTableListPane::checkChanged(size_t row, size_t column, int value)
{
    if (auto data = source())
        setTableToggleValue(*data, columnType(column), value, IndexPath(row), column);
}

void cNativeTableListPane::textEdited(size_t row, size_t column, std::string const& text)
{
    if (auto data = source())
        data->setText(zopCore::cString(text), IndexPath(row), column);
}

void cNativeTableListPane::buttonClicked(size_t row, size_t column, unsigned modifiers, GtkWidget* anchor)
{
    auto data = source();
    if (!data)
        return;
    auto const menu = clickTableButton(*data, IndexPath(row), column, tableModifiers(modifiers));
    popUpBelow(menu.get(), anchor);
}

void cNativeTableListPane::customCellClicked(size_t row)
{
    auto owner = pane();
    sShownCell* shown = shownCell(row);
    if (!owner || !shown)
        return;
    // The listeners may replace the rows, and with them this cell.
    std::shared_ptr<cCustomTableCell> const cell = shown->mCell;
    // The reference is weak, so a cell that is already gone needs no reset. The comparison keeps a
    // second click on the same cell from switching its highlight off first.
    if (auto const highlighted = mHighlighted.lock(); highlighted && highlighted != cell)
        highlighted->setCellHighlighted(false);
    mHighlighted = cell;
    cell->setCellHighlighted(true);
    if (cell->mouseClick())
        owner->customCellClicked.fire(cell.get());
    // The table is fetched after the listeners have run, since they may have changed the view.
    if (auto* table = getTableView())
        table->refresh();
}

void cNativeTableListPane::selectAllCustomRows()
{
    auto owner = pane();
    auto data = source();
    // Selecting everything makes sense just where several rows may be selected; for other kinds
    // the call does nothing.
    if (!owner || !data || owner->selectionType() != SelectionType::Multiple)
        return;
    IndexPathSet rows;
    for (size_t row = 0, count = data->getNumberOfRows(); row < count; ++row)
        if (data->isRowSelectable(IndexPath(row)))
            rows.insert(IndexPath(row));
    // The states are written first and the pane is told afterwards. Of three rows with row 1 not
    // selectable, rows 0 and 2 are selected, and row 1 is set to unselected if it has a state.
    showSelection(rows);
    updateSelection();
}

void cNativeTableListPane::customFieldTyped(size_t row, platform::toolkit::CustomCellField field,
                                            std::string const& text)
{
    sShownCell* shown = shownCell(row);
    if (!shown)
        return;
    shown->mCell->editFieldTyped(field == platform::toolkit::CustomCellField::kName
                                     ? cCustomTableCell::EditField::kName
                                     : cCustomTableCell::EditField::kDescription,
                                 zopCore::cString(text));
    // The cell may refuse what was typed (a character a name may not hold).
    if (auto* table = getTableView())
        table->refresh();
}

void cNativeTableListPane::customEditEnded(size_t row, bool accepted)
{
    sShownCell* shown = shownCell(row);
    if (!shown)
        return;
    // The cell's owner may replace the rows, and with them this cell.
    std::shared_ptr<cCustomTableCell> const cell = shown->mCell;
    if (accepted)
        cell->acceptEdit();
    else
        cell->cancelEdit();
    if (auto* table = getTableView())
        table->refresh();
}

void cNativeTableListPane::customReplaceClicked(size_t row)
{
    sShownCell* shown = shownCell(row);
    if (!shown)
        return;
    // The update ends the edit, whose owner may replace the rows.
    std::shared_ptr<cCustomTableCell> const cell = shown->mCell;
    cell->replaceWithCurrentView();
    if (auto* table = getTableView())
        table->refresh();
}

void cNativeTableListPane::customMoreClicked(size_t row, GtkWidget* anchor)
{
    sShownCell* shown = shownCell(row);
    if (!shown || !anchor)
        return;
    // A chosen item may replace the rows, and with them this cell.
    std::shared_ptr<cCustomTableCell> const cell = shown->mCell;
    // The bounds are in the anchor's own coordinates, hence the origin at 0, 0.
    cell->moreButtonClicked(anchor,
                            Bounds{0, 0, gtk_widget_get_width(anchor), gtk_widget_get_height(anchor)});
}

void cNativeTableListPane::customContextClicked(size_t row, GtkWidget* rowWidget, double x, double y)
{
    sShownCell* shown = shownCell(row);
    auto const menu = shown ? shown->mCell->menuForEvent() : nullptr;
    // Stays null when there is no cell, no menu, or a native component of another kind; no menu
    // opens then.
    auto const peer =
        menu ? std::dynamic_pointer_cast<cNativeMenuContainer>(menu->nativeMenuComponent()) : nullptr;
    if (peer && rowWidget)
        peer->popUpContextMenu(rowWidget, Location{static_cast<int>(x), static_cast<int>(y)});
}

void cNativeTableListPane::cellFocused(cCustomTableCell& focused, bool on)
{
    auto* table = getTableView();
    if (!table)
        return;
    // Cleared first, so that after a loss of focus, or when the cell is no longer in the cache, no
    // cell counts as focused.
    mFocused.reset();
    for (auto const& [row, shown] : mCells)
        if (shown.mCell.get() == &focused)
        {
            // Scrolls to the row both when the focus comes and when it goes. On its arrival this
            // has to happen before setCellsEnabled turns scrolling off.
            table->scrollToRow(row);
            if (on)
                mFocused = shown.mCell;
        }
    // With cells 0 to 2, focus on cell 1 disables 0 and 2 and stops scrolling; its loss enables
    // both again. mFocused is set by now, so cells made during the refresh see it.
    setCellsEnabled(!on, &focused);
}

void cNativeTableListPane::setCellsEnabled(bool enabled, cCustomTableCell const* except)
{
    auto* table = getTableView();
    if (!table)
        return;
    for (auto const& [row, shown] : mCells)
        if (shown.mCell.get() != except)
            shown.mCell->setCellEnabled(enabled);
    table->setScrollingEnabled(enabled);
    table->refresh();
}

// The table, its scrolling and every cell follow the pane.
void cNativeTableListPane::setEnabled(bool enabled)
{
    cGtkTablePane::setEnabled(enabled);
    setCellsEnabled(enabled, nullptr);
}

bool cNativeTableListPane::dropAbove(std::vector<size_t> const& dragged, size_t target)
{
    auto owner = pane();
    if (!owner)
        return false;
    // Collecting the rows in a set drops duplicates and the order in which they were dragged.
    IndexPathSet rows;
    for (size_t row : dragged)
        rows.insert(IndexPath(row));
    return dropTableRowsAbove(*owner, target, rows);
}

} // namespace zopUI
