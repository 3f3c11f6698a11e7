#pragma once

#include "ui/cNativeComponent.h"

#include <memory>

namespace platform::toolkit
{
class Button;
}

namespace zopUI
{

class cButton;
class cDialogButton;
class cImageButton;
class cImageSet;
class cToggleButton;

// The peer of a push button (and of the stop button): a GTK button whose
// clicks fire the button's action event; it follows the title. An image
// button shows the picture of its image set for the control's state, with its
// title placed beside it as the button asks, and a frame only when it draws a
// background.
// A button whose preferred size nobody set prefers the control's natural size;
// none is smaller than the control's minimum size.
class cNativeButton : public cNativeComponent
{
public:
    explicit cNativeButton(cComponent& component);
    ~cNativeButton() override;

protected:
    std::unique_ptr<cNativeView> createView() override;
    // A new font changes the room the title needs.
    void updateFont() override;
    virtual std::unique_ptr<platform::toolkit::Button> makeButton() const;
    virtual void clicked();
    platform::toolkit::Button* button() const;
    std::shared_ptr<cButton> model() const { return mButton.lock(); }
    // The state of the image set to show: the pressed picture while pressed,
    // the disabled one while disabled (both while a disabled one exists), else
    // the normal one; a template set shows its normal picture alone.
    virtual int pictureState(cImageSet const& images, bool enabled, bool pressed) const;
    // Shows the picture of the control's state in the image the button holds.
    void showPicture() const;
    // The control's fixed height; 0 lets it take its natural height.
    virtual int fixedHeight() const { return 0; }

private:
    void textChanged(zopCore::cString const& text);
    // The title in the button's title colour; the desktop's with a clear one.
    void showTitleColour(platform::toolkit::Button& control) const;
    // Shows the title, or the image with the title for an image button.
    void showContent(platform::toolkit::Button& control) const;
    int shownState(cImageSet const& images, platform::toolkit::Button const& control) const;
    // Presses and the enabled state change the picture, never the widget under
    // the pointer.
    void followControlState(platform::toolkit::Button& control) const;
    void contentChanged();
    void applyNaturalSize(platform::toolkit::Button& control);

    std::weak_ptr<cButton> mButton;
    std::weak_ptr<cImageButton> mImageButton;
    // The preferred size this peer gave the model last; another one was set by
    // someone else and is kept.
    Size mNaturalSize;
};

// The peer of a toggle button, check box, radio button or image toggle button:
// a click goes to the model's toggle, and the control then
// shows the model's selection, so a refused change snaps back. A radio button
// is 22 high.
class cNativeToggleButton : public cNativeButton
{
public:
    static constexpr int kRadioHeight = 22;

    explicit cNativeToggleButton(cComponent& component);
    ~cNativeToggleButton() override;

protected:
    std::unique_ptr<platform::toolkit::Button> makeButton() const override;
    void clicked() override;
    // Unchecked shows the unchecked picture, checked the checked one; a press
    // shows the down picture, or the checked one without it. A template set
    // shows its unchecked picture alone.
    int pictureState(cImageSet const& images, bool enabled, bool pressed) const override;
    int fixedHeight() const override;

private:
    void toggleStateChanged(bool selected);
    void showState(bool selected);

    std::weak_ptr<cToggleButton> mToggle;
    // A radio shows as one of a group, so that a click cannot turn it off on
    // screen behind the model's back; the model's group does the rest.
    mutable std::unique_ptr<platform::toolkit::Button> mRadioAnchor;
    bool mUpdating = false;
};

// The peer of a dialog's push button (OK, Cancel and the dialogs' own): a GTK
// button showing the title; a click is the model's click, which acts only while
// the button is enabled.
class cNativeDialogButton : public cNativeComponent
{
public:
    explicit cNativeDialogButton(cComponent& component);
    ~cNativeDialogButton() override;

protected:
    std::unique_ptr<cNativeView> createView() override;

private:
    void titleChanged(zopCore::cString const& title);

    std::weak_ptr<cDialogButton> mButton;
};

} // namespace zopUI
