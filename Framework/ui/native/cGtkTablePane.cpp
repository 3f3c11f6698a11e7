/*
 * Keeps a table pane's stored selection and the rows selected on screen in step, and gives the
 * derived table peers their shared conversions for menus, edit actions, progress and cell
 * pictures. A selection set by the program is stored, shown on screen while reading back is held
 * off, then read back once and announced. The mSelecting flag makes updateSelection() ignore the
 * steps in between. Derived classes supply the widget side through the virtual methods.
 */
#include "ui/native/cGtkTablePane.h"

#include "imaging/cImage.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/Menus.h"
#include "ui/TableListRules.h"
#include "ui/cMenu.h"
#include "ui/cNativeMenuComponent.h"
#include "ui/cNativeView.h"
#include "ui/cTablePane.h"
#include "ui/native/cNativeMenuItem.h"

#include <gtk/gtk.h>

#include <cstring>

namespace zopUI
{

cGtkTablePane::cGtkTablePane(cTablePane& pane) : cNativeTablePane(pane)
{
    pane.selectionTypeChanged.connect(this,
                                      [this](SelectionType type)
                                      {
                                          if (!showsRows())
                                              return;
                                          // The change of kind leaves nothing selected on screen,
                                          // so the selection is read back to bring the pane's
                                          // stored rows into line.
                                          setRowSelection(rowSelectionOf(type));
                                          updateSelection();
                                      });
}

cGtkTablePane::~cGtkTablePane()
{
    if (auto pane = getPane())
        pane->selectionTypeChanged.disconnect(this);
}

int cGtkTablePane::tableModifiers(unsigned flags)
{
    using namespace platform::toolkit;
    // The bits add up: Shift and Control held together give both table bits.
    return (flags & kOptionKey ? kTableModifierOption : 0) |
           (flags & kCommandKey ? kTableModifierCommand : 0) |
           (flags & kControlKey ? kTableModifierControl : 0) | (flags & kShiftKey ? kTableModifierShift : 0);
}

Bounds cGtkTablePane::toBounds(platform::toolkit::sRect const& frame)
{
    // The casts cut fractions off toward zero, so a width of 10.9 becomes 10.
    return {static_cast<int>(frame.mX), static_cast<int>(frame.mY), static_cast<int>(frame.mWidth),
            static_cast<int>(frame.mHeight)};
}

bool cGtkTablePane::popUpBelow(cMenu const* menu, GtkWidget* cell)
{
    auto const peer =
        menu ? std::dynamic_pointer_cast<cNativeMenuContainer>(menu->nativeMenuComponent()) : nullptr;
    if (!peer || !cell)
        return false;
    // For a cell 80 wide and 24 high the menu opens at (40, 24), in the cell's own coordinates.
    peer->popUpContextMenu(cell, Location{gtk_widget_get_width(cell) / 2, gtk_widget_get_height(cell)});
    return true;
}

void cGtkTablePane::handleEditActions(GtkWidget* table, GtkWidget* columnView) const
{
    // The handler stays with the widget and must not keep the pane alive; once the pane is gone it
    // answers false.
    std::weak_ptr<cTablePane> const weak = getPane();
    platform::toolkit::setEditActionHandler(
        table,
        [weak, columnView](std::string const& name, bool run)
        {
            auto const pane = weak.lock();
            if (!pane)
                return false;
            EditAction action = EditAction::kNone;
            for (EditAction each : {EditAction::kCut, EditAction::kCopy, EditAction::kPaste,
                                    EditAction::kDelete, EditAction::kSelectAll})
                if (name == focusActionOf(each))
                    action = each;
            // Without run the caller only asks whether the action is available, so nothing may
            // change here.
            if (!run)
                return tableEditActionEnabled(*pane, action);
            if (action != EditAction::kSelectAll)
                return runTableEditAction(*pane, action);
            // Select All goes to the column view's inner list, which selects its own rows; the
            // other actions work through the pane.
            GtkWidget* const list = platform::toolkit::columnViewList(columnView);
            return list && gtk_widget_activate_action(list, "list.select-all", nullptr);
        });
}

platform::toolkit::RowSelection cGtkTablePane::rowSelectionOf(SelectionType type)
{
    switch (type)
    {
    case SelectionType::Single:
        return platform::toolkit::RowSelection::kSingle;
    case SelectionType::Multiple:
        return platform::toolkit::RowSelection::kMultiple;
    default:
        return platform::toolkit::RowSelection::kNone;
    }
}

void cGtkTablePane::stopListeningTo(cTableDataSource& source)
{
    // A braced list in a range-for needs one element type, so the events are grouped by signature.
    // An event that a derived peer connects to on the source must be listed here as well.
    for (auto* event :
         {&source.dataReplaced, &source.dataChanged, &source.displayChanged, &source.selectableChanged})
        event->disconnect(this);
    for (auto* event :
         {&source.rowsInserting, &source.rowsInserted, &source.rowsRemoving, &source.rowsRemoved})
        event->disconnect(this);
    source.rowShifting.disconnect(this);
    source.rowShifted.disconnect(this);
    source.rowChanged.disconnect(this);
}

void cGtkTablePane::dropView()
{
    if (!getView())
        return;
    getView()->removeFromSuperview();
    destroyView();
}

void cGtkTablePane::setSelectedIndices(IndexPathSet const& rows)
{
    // The caller may pass the stored set itself to have it shown again; comparing addresses avoids
    // storing the set from itself.
    if (&rows != &selectedIndices())
        storeSelection(rows);
    // Without rows on screen the selection is just stored, and not announced here.
    if (!showsRows())
        return;
    // The stored set is shown first and the screen read afterwards, so the pane ends with the rows
    // the widget really took.
    withoutReadingBack([this] { showSelection(selectedIndices()); });
    updateSelection();
}

void cGtkTablePane::clearSelection()
{
    if (showsRows())
        withoutReadingBack([this] { showSelection({}); });
    // Without rows on screen this stores and announces an empty selection.
    updateSelection();
}

void cGtkTablePane::updateSelection()
{
    // The widget may report changes while showSelection() is still at work; storing one of those
    // would overwrite the pane's selection with a half-made one.
    if (mSelecting)
        return;
    storeSelection(showsRows() ? shownSelection() : IndexPathSet());
    announceSelection();
}

std::optional<double> cGtkTablePane::progressOf(cTableDataSource* source, IndexPath const& row, size_t column)
{
    auto const fraction = source ? source->getProgress(row, column) : std::nullopt;
    return fraction ? std::optional<double>(*fraction) : std::nullopt;
}

std::shared_ptr<platform::toolkit::sPixels const> cGtkTablePane::toPixels(zopImaging::cImage const& image)
{
    if (image.getWidth() == 0 || image.getHeight() == 0)
        return nullptr;
    zopImaging::cImage rgba(zopImaging::cImage::kTopDown, image.getSize(), zopImaging::kColorSpaceRGBA,
                            zopImaging::kComponentUInt8);
    rgba.copyPixels(image, 255);
    auto pixels = std::make_shared<platform::toolkit::sPixels>();
    pixels->mWidth = static_cast<int>(image.getWidth());
    pixels->mHeight = static_cast<int>(image.getHeight());
    size_t const rowBytes = size_t(pixels->mWidth) * 4;
    pixels->mRGBA.resize(rowBytes * size_t(pixels->mHeight));
    // Rows are copied one at a time because the source's row length may include padding, while the
    // target is packed: a picture 5 wide takes 20 bytes a row.
    for (int y = 0; y < pixels->mHeight; ++y)
        std::memcpy(pixels->mRGBA.data() + size_t(y) * rowBytes,
                    rgba.getConstData() + size_t(y) * rgba.getRowBytes(), rowBytes);
    return pixels;
}

platform::toolkit::sCellPictures cGtkTablePane::cellPictures(cTablePane const& pane, cTableDataSource& source,
                                                             IndexPath const& row, size_t column)
{
    auto const pixels = [&](bool mouseOver, bool pressed) -> std::shared_ptr<platform::toolkit::sPixels const>
    {
        auto const picture = tableCellPicture(pane, source, row, column, mouseOver, pressed);
        return picture ? toPixels(*picture) : nullptr;
    };
    platform::toolkit::sCellPictures shown;
    shown.mNormal = pixels(false, false);
    // A cell without a picture or a disabled one needs no pressed or hover state.
    if (!shown.mNormal || !tableCellLook(pane, source, row, column).mEnabled)
        return shown;
    shown.mPressed = pixels(false, true);
    auto const described = pane.column(column);
    if (described && described->type() == TableColumnType::Button)
        shown.mHover = pixels(true, false);
    return shown;
}

} // namespace zopUI
