#pragma once

#include "core/cString.h"
#include "math/Color3.h"
#include "ui/UITypes.h"

#include "boost/any.hpp"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace zopImaging
{
class cImage;
}

namespace zopUI
{

class cMenu;

// The model of one custom row view of a list table: the row's payload, the
// title, description and image the row shows (filled in by updateUI from the
// payload) and the row's state. The table's peer makes a cell per shown row
// through the pane's cell factory, hands it the row's payload, its flags and
// the state of the row's object, calls updateUI and draws what it holds.
//
// The state belongs to the row's object, not to the cell: the peer keeps one
// per object (shared with the cells that show it), so what a cell stores there
// ("selected" among it) follows the object when rows move and cells are made
// again. Lists of custom cells keep their selection in it. The base cell is
// neither draggable nor selectable; derived cells that are say so.
class cCustomTableCell
{
public:
    using ImagePtr = std::shared_ptr<zopImaging::cImage>;
    using State = std::map<std::string, std::variant<bool, int, std::string>>;
    using StatePtr = std::shared_ptr<State>;

    // What a cell shows while it is edited in place: the texts of its name
    // and description fields (absent: not shown), its accept and cancel
    // controls, whether the name field holds the keyboard focus, whether the
    // picture carries a veil offering to update the item from the current
    // view, and a notice (empty: none), which may show outside an edit too,
    // with what the pointer shows over it (empty: nothing more).
    struct sEditFields
    {
        std::optional<zopCore::cString> mName;
        std::optional<zopCore::cString> mDescription;
        bool mControlsShown = false;
        bool mNameFocused = false;
        bool mReplaceShown = false;
        zopCore::cString mAlert;
        zopCore::cString mAlertDetail;
    };
    enum class EditField
    {
        kName,
        kDescription,
    };

    virtual ~cCustomTableCell();

    boost::any const& dataObject() const { return mDataObject; }
    // Stores the payload (an empty one clears it) and refreshes the cell.
    void setDataObject(boost::any dataObject);

    // Reads the payload into the shown texts and image.
    virtual void updateUI() {}
    // A click on the cell: a selectable cell toggles its selection and
    // answers false; other cells answer true, the table then reports the
    // click to its listeners.
    virtual bool mouseClick();

    virtual bool isCellSelectable() const { return false; }
    virtual void setCellSelectable(bool) {}
    virtual bool isCellDraggable() const { return false; }
    virtual void setCellDraggable(bool) {}
    // The row under the last press shows highlighted.
    virtual void setCellHighlighted(bool) {}
    bool isCellSelected() const { return boolStateForKey("selected"); }
    // Stores the selection in the state, refreshes the cell and tells the
    // table.
    void setCellSelected(bool selected);
    // Whom a change of the selection is told (the table's peer).
    void setSelectionObserver(std::function<void(cCustomTableCell&)> observer)
    {
        mSelectionObserver = std::move(observer);
    }

    // Takes or gives up the focus (while the cell is edited): the table then
    // keeps the cell's row in view, disables every other cell and stops
    // scrolling; giving it up undoes both.
    void setCellFocused(bool focused);
    void setFocusObserver(std::function<void(cCustomTableCell&, bool focused)> observer)
    {
        mFocusObserver = std::move(observer);
    }

    // The state of the row's object; a cell without one reads nothing and
    // stores nothing.
    void setStateDictionary(StatePtr state) { mState = std::move(state); }
    StatePtr const& stateDictionary() const { return mState; }
    bool boolStateForKey(std::string const& key) const;
    void setBoolState(bool value, std::string const& key);
    int intStateForKey(std::string const& key) const;
    void setIntState(int value, std::string const& key);
    // The empty text when absent.
    std::string stringStateForKey(std::string const& key) const;
    void setStringState(std::string const& value, std::string const& key);

    // The base cell is never edited.
    virtual sEditFields editFields() const { return {}; }
    // The user typed into a field: its whole text.
    virtual void editFieldTyped(EditField, zopCore::cString const&) {}
    // Return or the accept control; Escape or the cancel control.
    virtual void acceptEdit() {}
    virtual void cancelEdit() {}
    // The button on the picture's veil.
    virtual void replaceWithCurrentView() {}

    // Whether the row shows its more button; the base cell has none.
    virtual bool isMoreButtonShown() const { return false; }
    // A click on the more button: its native view and bounds, where the menu
    // it opens pops up.
    virtual void moreButtonClicked(void* buttonView, Bounds const& buttonBounds) {}
    // The menu of a secondary click on the row; none offers no menu.
    virtual std::shared_ptr<cMenu> menuForEvent() { return nullptr; }

    bool isCellEnabled() const { return mEnabled; }
    // A disabled cell draws its texts dimmed.
    void setCellEnabled(bool enabled) { mEnabled = enabled; }

    zopCore::cString const& text() const { return mText; }
    zopCore::cString const& description() const { return mDescription; }
    ImagePtr const& image() const { return mImage; }
    // The colour behind the image, where it is see-through and beside it;
    // none: the table's own.
    std::optional<zopMath::Color3<float>> const& imageBackgroundColor() const { return mImageBackground; }
    void setImageBackgroundColor(std::optional<zopMath::Color3<float>> color) { mImageBackground = color; }

protected:
    void setText(zopCore::cString text) { mText = std::move(text); }
    void setDescription(zopCore::cString description) { mDescription = std::move(description); }
    void setImage(ImagePtr image) { mImage = std::move(image); }

private:
    template <typename T>
    T stateOf(std::string const& key, T absent) const;
    template <typename T>
    void store(std::string const& key, T value);

    boost::any mDataObject;
    StatePtr mState;
    std::function<void(cCustomTableCell&)> mSelectionObserver;
    std::function<void(cCustomTableCell&, bool)> mFocusObserver;
    zopCore::cString mText;
    zopCore::cString mDescription;
    ImagePtr mImage;
    std::optional<zopMath::Color3<float>> mImageBackground;
    bool mEnabled = true;
};

} // namespace zopUI
