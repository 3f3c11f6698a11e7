#include "ui/cToolbarButton.h"

#include "ui/SetterPatterns.h"
#include "ui/cPopupWindow.h"
#include "ui/cWindow.h"
#include "uibase/cImageButtonImageSet.h"

namespace zopUI
{

void cToolbarButton::setText(zopCore::cString const& text)
{
    if (text == mText)
        return;
    mText = text;
    textChanged.fire(mText, std::dynamic_pointer_cast<cToolbarButton>(shared_from_this()));
}

void cToolbarButton::setToggleState(bool checked)
{
    if (checked == mChecked || !proposeChange(checkedWillChange, checked, mChecked))
        return;
    mChecked = checked;
    checkedChanged.fire(mChecked);
}

void cToolbarButton::setBehavior(int behavior)
{
    changeProperty(mBehavior, behavior, behaviorChanged);
}

void cToolbarButton::toggle(bool force)
{
    bool const old = mChecked;
    bool const allowed = old ? (mBehavior & 2) != 0 : (mBehavior & 1) != 0;
    if (force || allowed)
    {
        setToggleState(!old);
        if (mChecked == old)
            return;
    }
    action.fire();
}

void cToolbarButton::setImageSet(ImageSetPtr const& images, bool bordered)
{
    if (images == mImageSet && bordered == mBordered)
        return;
    mImageSet = images;
    mBordered = bordered;
    imageSetChanged.fire(mImageSet);
}

zopCore::cString cToolbarButton::imageName() const
{
    return mImageSet ? mImageSet->getImageName(0) : zopCore::cString();
}

cToolbarPopupWindowButton::cToolbarPopupWindowButton(zopCore::cString const& label)
    : cToolbarButton(label, kToolbarPushButton)
{
    action.connect(this, [this] { doPopup(); });
}

// The popup belongs to the window that shows the toolbar and points at the
// item from the side of the window the toolbar sits on.
void cToolbarPopupWindowButton::doPopup()
{
    if (!mPopupWindow)
        return;
    auto const bar = toolbar();
    auto const window = bar ? bar->window() : nullptr;
    mPopupWindow->setParentWindow(window);
    mPopupWindow->setAttachComponent(window, boundsInWindowCoords());
    mPopupWindow->setPreferredAlignment(bar && bar->location() == 0 ? kPopupBelow : kPopupAbove);
    mPopupWindow->setVisible(true);
    mPopupWindow->setDisplayable(true);
}

} // namespace zopUI
