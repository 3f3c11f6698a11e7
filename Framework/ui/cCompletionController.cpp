#include "ui/cCompletionController.h"

#include "ui/cKeyEvent.h"
#include "ui/cKeyType.h"
#include "ui/cTextField.h"

namespace zopUI
{
namespace
{
constexpr int kListHeight = 300;
} // namespace

cCompletionController::cCompletionController(std::shared_ptr<cTextField> const& field, cCompletionView& view)
    : mField(field), mView(view)
{
}

Bounds cCompletionController::listFrame(int fieldWidth, Insets const& insets)
{
    return {-(insets.left + 7), 0, fieldWidth + 12 - (insets.left + insets.right),
            kListHeight - (insets.top + insets.bottom)};
}

void cCompletionController::fillRows(zopCore::cString const& text)
{
    auto const field = mField.lock();
    mView.setRows(field ? field->completionsFor(text) : std::vector<zopCore::cString>{});
}

void cCompletionController::textEdited()
{
    auto const field = mField.lock();
    zopCore::cString const typed = mView.viewText();
    if (field)
    {
        field->setText(typed);
        if (field->text() != typed)
        {
            mView.setViewText(field->text());
            return;
        }
    }
    fillRows(typed);
    showList();
}

void cCompletionController::showList()
{
    auto const field = mField.lock();
    if (!field || !field->popupItemsDataSource() || mView.isListVisible() || !mView.isEditing())
        return;
    fillRows(mView.viewText());
    mView.showList(listFrame(field->getBounds().width, field->popupListInsets()));
    mView.listInPopup(true, false);
    mView.selectRow(-1);
}

void cCompletionController::hideList(bool hidePopup)
{
    if (!mView.isListVisible())
        return;
    mView.hideList();
    mView.listInPopup(false, hidePopup);
}

void cCompletionController::rowSelected(int row)
{
    if (row < 0 || static_cast<size_t>(row) >= mView.rowCount())
        return;
    auto const field = mField.lock();
    zopCore::cString const entry = mView.rowText(static_cast<size_t>(row));
    int const behavior = field ? field->popupBehavior() : 0;
    if (behavior & kPopupClosesList)
        hideList();
    if (behavior & kPopupPutsEntryIntoField)
    {
        if (field)
        {
            field->setText(entry);
            if (field->text() != entry)
            {
                // Refused or rewritten: the field's text stands, and nothing was picked.
                mView.setViewText(field->text());
                return;
            }
        }
        mView.setViewText(entry);
        mView.selectViewText();
        fillRows(entry);
    }
    if (field)
        field->completionSelected.fire(static_cast<uint64_t>(row), entry);
}

bool cCompletionController::sendKey(int key)
{
    auto const field = mField.lock();
    if (!field)
        return false;
    cKeyEvent const event(kKeyTyped, cKeyType::getCharacter(key), key, 0, false, field);
    return field->fireKeyEvent(event, field) != kKeyPassOn;
}

bool cCompletionController::command(Command command)
{
    bool const visible = mView.isListVisible();
    switch (command)
    {
    case Command::kEscape:
        // Without a list, an Escape nobody consumed is the platform's: it closes
        // the popover that holds the field.
        if (!visible)
            return sendKey(kKeyEscape);
        hideList();
        return true;
    case Command::kReturn:
        if (!visible)
            return sendKey(kKeyEnter);
        if (mView.selectedRow() < 0)
            hideList();
        else
            rowSelected(mView.selectedRow());
        return true;
    case Command::kUp:
    {
        if (!visible)
            return false;
        int row = mView.selectedRow();
        if (row == 0)
            row = static_cast<int>(mView.rowCount());
        mView.selectRow(row - 1);
        return true;
    }
    case Command::kDown:
    {
        if (!visible)
        {
            showList();
            return true;
        }
        int const row = mView.selectedRow();
        int const count = static_cast<int>(mView.rowCount());
        mView.selectRow(row < count - 1 ? row + 1 : 0);
        return true;
    }
    }
    return false;
}

void cCompletionController::setEditing(bool editing)
{
    if (editing == mEditing)
        return;
    mEditing = editing;
    auto const field = mField.lock();
    if (!field)
        return;
    if (editing)
        field->editingBegan.fire();
    else
        field->editingEnded.fire();
}

} // namespace zopUI
