#pragma once

#include "ui/cToolbar.h"

#include <memory>

namespace zopUI
{

class cImageButtonImageSet;
class cPopupWindow;

enum ToolbarButtonType : int
{
    kToolbarPushButton = 0,
    kToolbarToggleButton = 1
};

// A push or toggle button of a toolbar. The toggle behaviour is a bit mask:
// bit 0 lets a click check an unchecked button, bit 1 lets it uncheck a
// checked one.
class cToolbarButton : public cToolbarItem
{
public:
    using ImageSetPtr = std::shared_ptr<cImageButtonImageSet>;

    explicit cToolbarButton(int type) : cToolbarButton({}, type) {}
    cToolbarButton(zopCore::cString const& label, int type) : cToolbarItem(label), mType(type), mText(label)
    {
    }

    zopCore::EventBase<> action;
    zopCore::EventBase<ImageSetPtr const&> imageSetChanged;
    zopCore::EventBase<zopCore::cString const&, std::shared_ptr<cToolbarButton> const&> textChanged;
    zopCore::EventBase<bool> checkedChanged;
    zopCore::EventBase<bool&> checkedWillChange;
    zopCore::EventBase<int> behaviorChanged;

    int buttonType() const { return mType; }
    zopCore::cString text() const { return mText; }
    void setText(zopCore::cString const& text);
    bool toggleState() const { return mChecked; }
    void setToggleState(bool checked);
    int behavior() const { return mBehavior; }
    void setBehavior(int behavior);
    // The user's click: toggles as the behaviour allows (always when forced)
    // and fires the action unless a listener vetoed the toggle.
    void toggle(bool force);
    ImageSetPtr imageSet() const { return mImageSet; }
    void setImageSet(ImageSetPtr const& images, bool bordered);
    bool drawBackground() const { return mBordered; }
    // The image name of the normal state; empty without images.
    zopCore::cString imageName() const;

private:
    int mType;
    zopCore::cString mText;
    bool mChecked = false;
    int mBehavior = 1;
    ImageSetPtr mImageSet;
    bool mBordered = true;
};

// A push button that shows its popup window below itself when clicked.
class cToolbarPopupWindowButton : public cToolbarButton
{
public:
    explicit cToolbarPopupWindowButton(zopCore::cString const& label = {});

    std::shared_ptr<cPopupWindow> popupWindow() const { return mPopupWindow; }
    void setPopupWindow(std::shared_ptr<cPopupWindow> popup) { mPopupWindow = std::move(popup); }
    void doPopup();

private:
    std::shared_ptr<cPopupWindow> mPopupWindow;
};

enum ToolbarSpacerType : int
{
    kToolbarFixedSpace = 0,
    kToolbarFlexibleSpace = 1,
    kToolbarSeparator = 2
};

class cToolbarSpacer : public cToolbarItem
{
public:
    explicit cToolbarSpacer(int type) : mType(type) {}
    int spacerType() const { return mType; }

private:
    int mType;
};

} // namespace zopUI
