#pragma once

#include "platform/toolkit/ColumnViewSupport.h"
#include "platform/toolkit/Geometry.h"
#include "platform/toolkit/PictureCells.h"
#include "ui/cNativeTablePane.h"

#include <memory>
#include <optional>
#include <utility>

typedef struct _GtkWidget GtkWidget;

namespace zopImaging
{
class cImage;
}

namespace zopUI
{

class cMenu;

// What the desktop table peers share: the pane's selection is copied onto the
// screen and read back from it. A change the peer makes itself is read back
// once, after it is complete, and announced with SelectionSource 2.
class cGtkTablePane : public cNativeTablePane
{
public:
    // Follows the pane's selection type while the rows are on screen.
    explicit cGtkTablePane(cTablePane& pane);
    ~cGtkTablePane() override;

    void setSelectedIndices(IndexPathSet const& rows) override;
    void clearSelection() override;
    // Reads the selection on screen back into the pane and announces it.
    void updateSelection();

protected:
    static platform::toolkit::RowSelection rowSelectionOf(SelectionType type);
    // The table's modifier bits (TableModifier) of the toolkit's modifier flags.
    static int tableModifiers(unsigned flags);
    static Bounds toBounds(platform::toolkit::sRect const& frame);
    // Pops the menu up below the middle of the cell; false without a menu peer.
    static bool popUpBelow(cMenu const* menu, GtkWidget* cell);
    // The fraction a text cell shows as a progress bar; none without a source.
    static std::optional<double> progressOf(cTableDataSource* source, IndexPath const& row, size_t column);
    // The image as 8-bit RGBA, top row first; none for an empty image.
    static std::shared_ptr<platform::toolkit::sPixels const> toPixels(zopImaging::cImage const& image);
    // The pictures of a button or toggle cell whose column has image sets, in
    // its states (TableListRules); an enabled button also under the pointer.
    static platform::toolkit::sCellPictures cellPictures(cTablePane const& pane, cTableDataSource& source,
                                                         IndexPath const& row, size_t column);
    // The Edit menu's actions while the focus is in the table widget: its
    // column view's rows are selected by Select All.
    void handleEditActions(GtkWidget* table, GtkWidget* columnView) const;
    // Drops the view: a derived peer's destructor calls it, since the view asks
    // the peer for its rows.
    void dropView();
    // Removes this peer's listeners from every event of the data source.
    void stopListeningTo(cTableDataSource& source);

    // Whether the rows are on screen (the view exists).
    virtual bool showsRows() const = 0;
    // Selects exactly these rows on screen.
    virtual void showSelection(IndexPathSet const& rows) = 0;
    // The rows selected on screen.
    virtual IndexPathSet shownSelection() const = 0;
    // Changes the kind of selection on screen; nothing stays selected.
    virtual void setRowSelection(platform::toolkit::RowSelection kind) = 0;
    // Runs the change of the rows on screen without reading the selection back.
    template <typename Change>
    void withoutReadingBack(Change&& change)
    {
        bool const was = std::exchange(mSelecting, true);
        change();
        mSelecting = was;
    }

private:
    bool mSelecting = false;
};

} // namespace zopUI
