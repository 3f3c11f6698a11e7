#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "math/Color4.h"
#include "math/Point2.h"
#include "ui/IndexPath.h"

#include <boost/any.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>

namespace zopUI
{

class cMenu;

using IndexPathSet = std::set<IndexPath>;

enum class SelectionType : int
{
    None = 0,
    Single = 1,
    Multiple = 2
};

// Why the selection changed; the native tables report 2 after reading the
// selection back from the screen.
enum class SelectionSource : int
{
    Code = 0,
    Overlay = 1,
    Native = 2
};

enum class ShiftDirection : int
{
    Up = 0,
    Down = 1
};

// The tri-state cell values.
enum TriState : int
{
    kUnchecked = 0,
    kChecked = 1,
    kMixed = 2
};

// Modifier bits of button clicks in tables.
enum TableModifier : int
{
    kTableModifierOption = 1,
    kTableModifierCommand = 2,
    kTableModifierControl = 4,
    kTableModifierShift = 8
};

// The object a row shows in a custom cell view, and the key that identifies
// it: equal objects give equal keys, so per-object cell state follows the
// object when rows move.
struct sDataObject
{
    boost::any mValue;
    uint64_t mKey = 0;
};

// The model side of a table: the tables ask it for every cell and tell it of
// edits, clicks and drops; it announces its changes through the events. Every
// operation but the cell text and the row counts has a default. Main thread.
class cTableDataSource
{
public:
    virtual ~cTableDataSource() = default;

    zopCore::EventBase<> dataReplaced;
    zopCore::EventBase<> dataChanged;
    zopCore::EventBase<IndexPath const&, size_t> rowsInserting;
    zopCore::EventBase<IndexPath const&, size_t> rowsInserted;
    zopCore::EventBase<IndexPath const&, ShiftDirection> rowShifting;
    zopCore::EventBase<IndexPath const&, ShiftDirection> rowShifted;
    zopCore::EventBase<IndexPath const&, size_t> rowsRemoving;
    zopCore::EventBase<IndexPath const&, size_t> rowsRemoved;
    zopCore::EventBase<IndexPath const&> rowChanged;
    zopCore::EventBase<> displayChanged;
    zopCore::EventBase<> selectableChanged;

    virtual zopCore::cString getText(IndexPath const& row, size_t column) = 0;
    virtual void setText(zopCore::cString const& text, IndexPath const& row, size_t column) {}
    virtual bool getCheckState(IndexPath const& row, size_t column) { return false; }
    virtual void setCheckState(bool checked, IndexPath const& row, size_t column) {}
    virtual int getTriState(IndexPath const& row, size_t column) { return kUnchecked; }
    virtual void setTriState(int state, IndexPath const& row, size_t column) {}
    virtual bool isRowEnabled(IndexPath const& row) { return true; }
    virtual bool isRowSelectable(IndexPath const& row) { return true; }
    virtual bool isCellEnabled(IndexPath const& row, size_t column) { return true; }
    // kClear: the table's normal colour.
    virtual zopMath::Color4<float> getTextColor(IndexPath const& row, size_t column)
    {
        return zopMath::Color4<float>::kClear;
    }
    virtual int getImageSetIndex(IndexPath const& row, size_t column) { return 0; }
    // A fraction (0..1) makes a text cell show a progress bar in place of its
    // text; none shows the text. A change is announced with rowChanged.
    virtual std::optional<float> getProgress(IndexPath const& row, size_t column) { return std::nullopt; }
    // A result of 2 asks the table to show the cell's context menu.
    virtual int buttonClicked(IndexPath const& row, size_t column, int modifiers) { return 1; }
    virtual int buttonClickedInTable(IndexPath const& row, size_t column, int modifiers)
    {
        return buttonClicked(row, column, modifiers);
    }
    virtual int buttonTapped(IndexPath const& row, size_t column, int tapFlags,
                             zopMath::Point2<int> const& where)
    {
        return buttonClicked(row, column, tapFlags);
    }
    virtual std::shared_ptr<cMenu> getContextMenu(IndexPath const& row, size_t column) { return nullptr; }
    virtual bool canDropAbove(size_t row, IndexPathSet const& dragged) { return false; }
    virtual bool canDropOn(size_t row, IndexPathSet const& dragged) { return false; }
    virtual bool dropAbove(size_t row, IndexPathSet const& dragged) { return false; }
    virtual bool dropOn(size_t row, IndexPathSet const& dragged) { return false; }
    virtual sDataObject getDataObject(IndexPath const& row) { return {}; }
};

// A flat list: rows are one-index paths. Lists move one row at a time.
class cTableListDataSource : public cTableDataSource
{
public:
    zopCore::EventBase<IndexPath const&, IndexPath const&, size_t> rowsMoving;
    zopCore::EventBase<IndexPath const&, IndexPath const&, size_t> rowsMoved;

    virtual size_t getNumberOfRows() = 0;
};

// A tree: the top-level rows are the children of kRootPath.
class cTableTreeDataSource : public cTableDataSource
{
public:
    // True when the tree has no root item.
    virtual bool isEmpty() = 0;
    virtual size_t getNumberOfChildren(IndexPath const& row) = 0;
};

} // namespace zopUI
