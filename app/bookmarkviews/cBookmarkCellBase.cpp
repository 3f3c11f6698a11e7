#include "app/bookmarkviews/cBookmarkCellBase.h"

#include "app/bookmarkviews/BookmarkCellTexts.h"
#include "core/cNativeLocalization.h"
#include "ui/cMenu.h"
#include "ui/cMenuItem.h"
#include "ui/cNativeMenuComponent.h"
#include "ui/cOptionPane.h"

namespace Quoravex
{

cBookmarkCellBase::cBookmarkCellBase(int draggableState, int selectableState)
    : mDraggableState(draggableState), mSelectableState(selectableState),
      mMoreMenu(std::make_shared<zopUI::cMenu>())
{
}

cBookmarkCellBase::~cBookmarkCellBase() = default;

void cBookmarkCellBase::setUIState(int state)
{
    mUIState = state;
    updateUI();
}

bool cBookmarkCellBase::isCellSelected() const
{
    return stateDictionary() ? zopUI::cCustomTableCell::isCellSelected() : mSelected;
}

void cBookmarkCellBase::setCellSelected(bool selected)
{
    mSelected = selected;
    zopUI::cCustomTableCell::setCellSelected(selected);
}

bool cBookmarkCellBase::isCellDraggable() const
{
    return mUIState == mDraggableState || mUIState == kDraggableSelectableState;
}

bool cBookmarkCellBase::isCellSelectable() const
{
    return mUIState == mSelectableState || mUIState == kDraggableSelectableState;
}

namespace
{

int selectingState(bool draggable, bool selectable, int draggableState, int selectableState)
{
    if (draggable && selectable)
        return cBookmarkCellBase::kDraggableSelectableState;
    if (draggable)
        return draggableState;
    return selectable ? selectableState : cBookmarkCellBase::kNormalState;
}

} // namespace

// Both flags set the state outright, also out of an edit or the error state.
void cBookmarkCellBase::setCellDraggable(bool draggable)
{
    setUIState(selectingState(draggable, isCellSelectable(), mDraggableState, mSelectableState));
}

void cBookmarkCellBase::setCellSelectable(bool selectable)
{
    setUIState(selectingState(isCellDraggable(), selectable, mDraggableState, mSelectableState));
}

bool cBookmarkCellBase::mouseClick()
{
    if (!isCellEnabled())
        return false;
    if (!isCellSelectable())
        return true;
    setCellSelected(!isCellSelected());
    return false;
}

void cBookmarkCellBase::setCellFocused(bool focused)
{
    mFocused = focused;
    if (mFocusHandler)
        mFocusHandler(*this, focused);
}

void cBookmarkCellBase::addMenuItem(int titleId, std::function<void()> action)
{
    auto item = std::make_shared<zopUI::cMenuItem>(zopCore::cNativeLocalization::getString(titleId),
                                                   zopUI::kMenuItemNormal);
    mItemConnections.emplace_back(item, item->selected,
                                  [action = std::move(action)](zopUI::cMenuItem const&) { action(); });
    mMoreMenu->addMenuComponent(item);
}

void cBookmarkCellBase::onMoreButton(void* buttonView, zopUI::Bounds const& buttonBounds)
{
    popUpMenu(*mMoreMenu, buttonView, buttonBounds);
}

void cBookmarkCellBase::popUpMenu(zopUI::cMenu& menu, void* view, zopUI::Bounds const& bounds)
{
    menu.initialize();
    if (auto const peer = std::dynamic_pointer_cast<zopUI::cNativeMenuContainer>(menu.nativeMenuComponent()))
        peer->popUpContextMenu(view, {bounds.width / 2, bounds.height / 2});
}

std::shared_ptr<zopUI::cMenu> cBookmarkCellBase::menuForEvent()
{
    if (!isEditable())
        return nullptr;
    mMoreMenu->initialize();
    return mMoreMenu;
}

void cBookmarkCellBase::showAlert(zopCore::cString const& message, zopCore::cString const& information,
                                  int optionSet, std::function<void(cBookmarkCellBase&, bool accepted)> done)
{
    // The list may make its rows' cells again while the question is open (the
    // popup's popover is off the screen under the alert): the answer still
    // reaches this cell, which knows its bookmark, so that a confirmed
    // deletion is carried out. The message is the box's heading, the
    // information the text under it.
    auto const cell = shared_from_this();
    zopUI::cOptionPane::showOptionPane(nullptr, message, information, zopUI::kMessageWarning, optionSet,
                                       [cell, done = std::move(done)](zopUI::UserOption answer)
                                       { done(*cell, zopUI::isPositiveOption(answer)); });
}

void cBookmarkCellBase::endEdit()
{
    mNameFieldFocused = false;
    setUIState(kNormalState);
    setCellFocused(false);
}

void cBookmarkCellBase::refuseName(zopCore::cString const& message)
{
    mNameFieldFocused = false;
    showAlert(message, {}, kOKOptions, [](cBookmarkCellBase& cell, bool) { cell.mNameFieldFocused = true; });
}

zopUI::cCustomTableCell::sEditFields cBookmarkCellBase::editFields() const
{
    sEditFields fields;
    if (mLook.mNameFieldShown)
        fields.mName = mNameField;
    fields.mControlsShown = mLook.mEditButtonsShown;
    fields.mNameFocused = mLook.mNameFieldShown && mNameFieldFocused;
    return fields;
}

void cBookmarkCellBase::editFieldTyped(EditField field, zopCore::cString const& text)
{
    if (field == EditField::kName)
        setNameFieldText(text);
}

sBookmarkCellLook cBookmarkCellBase::commonLook(int state)
{
    sBookmarkCellLook look;
    if (state == kNormalState)
        look.mButtonsShown = isEditable();
    else if (state == kEditState)
    {
        look.mTextsShown = false;
        look.mNameFieldShown = true;
        look.mEditButtonsShown = true;
        mNameField = text();
        mNameFieldFocused = true;
    }
    else
    {
        look.mCheckBoxShown = isCellSelectable();
        look.mCheckBoxChecked = isCellSelectable() && isCellSelected();
        look.mDragHandleShown = isCellDraggable();
    }
    return look;
}

} // namespace Quoravex
