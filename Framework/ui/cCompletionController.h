#pragma once

#include "core/cString.h"
#include "ui/UITypes.h"

#include <memory>
#include <vector>

namespace zopUI
{

class cTextField;

// What the completion controller drives: the platform field showing the text
// and its list of entries.
class cCompletionView
{
public:
    virtual ~cCompletionView() = default;
    virtual zopCore::cString viewText() const = 0;
    virtual void setViewText(zopCore::cString const& text) = 0;
    virtual void selectViewText() = 0;
    virtual void setRows(std::vector<zopCore::cString> const& rows) = 0;
    virtual size_t rowCount() const = 0;
    virtual zopCore::cString rowText(size_t row) const = 0;
    virtual int selectedRow() const = 0;
    // -1 clears the selection and scrolls to the top.
    virtual void selectRow(int row) = 0;
    virtual bool isListVisible() const = 0;
    // Shows the list at the frame, relative to the field's bottom-left corner.
    virtual void showList(Bounds const& frame) = 0;
    virtual void hideList() = 0;
    // Whether the field's editor is active (the list shows only then).
    virtual bool isEditing() const = 0;
    // The list of a field inside a popup must not close the popup; false
    // restores the popup's own behaviour. With hidePopup the popup also goes.
    virtual void listInPopup(bool shown, bool hidePopup) {}
};

// The behaviour of a text field with a completion list, apart from the
// platform: edits go to the field first (its listeners may rewrite or refuse
// them), keys move through the list with wrapping, and picking an entry does
// what the field's popup behaviour says.
class cCompletionController
{
public:
    enum class Command
    {
        kEscape,
        kReturn,
        kUp,
        kDown
    };

    cCompletionController(std::shared_ptr<cTextField> const& field, cCompletionView& view);

    // The user edited the text.
    void textEdited();
    // Answers whether the key was handled.
    bool command(Command command);
    // The user picked the row (with the keys or a click).
    void rowSelected(int row);
    void showList();
    void hideList(bool hidePopup = false);
    void setEditing(bool editing);
    bool isEditing() const { return mEditing; }

    // Where the list goes for a field of that width, relative to the field's
    // bottom-left corner: 7 points further left and 5 further right than the
    // field, 300 high, each less the insets.
    static Bounds listFrame(int fieldWidth, Insets const& insets);

private:
    void fillRows(zopCore::cString const& text);
    // A key typed while no list is open goes to the field's key listeners;
    // answers whether one consumed it.
    bool sendKey(int key);

    std::weak_ptr<cTextField> mField;
    cCompletionView& mView;
    bool mEditing = false;
};

} // namespace zopUI
