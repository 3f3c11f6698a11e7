#pragma once

#include "ui/overlay/cOverlayControl.h"

#include <functional>
#include <map>
#include <memory>

namespace zopGraphics
{
class cFont;
class cTextRegion;
} // namespace zopGraphics
namespace zopImaging
{
class cImage;
}
namespace zopUtilities
{
class cTimer;
}

namespace zopUI
{

class cImageSet;
class cOverlayControlToggleButtonGroup;

// A button of the overlay toolkit: push (kind 0), toggle (1) or three-state
// (2, values 0, 1, 2), showing a text and an optional image chosen by state
// (without an image a toggle is drawn as a check box above its text). It
// follows touches, hover and the Return key, and keeps a look state: 0 normal,
// 1 mouse over, 2 pressed; with tap feedback a touch tap keeps the pressed
// look for 300 ms.
class cOverlayControlButton : public cOverlayControl
{
public:
    enum Kind : int32_t
    {
        kPush = 0,
        kToggle = 1,
        kThreeState = 2
    };
    enum VisualState : int32_t
    {
        kNormal = 0,
        kMouseOver = 1,
        kPressed = 2
    };
    enum Option : int32_t
    {
        kOptionFitImage = 0,
        kOptionAlwaysDrawBackground = 1,
        kOptionNotFocusable = 2
    };
    static constexpr int kTapFeedbackMilliseconds = 300;

    cOverlayControlButton(Rect const& bounds, int32_t kind, bool tapFeedback);
    cOverlayControlButton(int32_t kind, bool tapFeedback);
    ~cOverlayControlButton() override;

    zopCore::EventBase<> clicked;
    zopCore::EventBase<zopCore::cString const&> textChanged;
    zopCore::EventBase<int32_t> clickTogglesChanged;
    zopCore::EventBase<bool> toggled;
    zopCore::EventBase<bool&> toggleChanging;
    zopCore::EventBase<int32_t> threeStateChanged;
    zopCore::EventBase<int32_t, bool&> threeStateChanging;

    void setMouseOver(bool over) override;
    bool isFocusable() const override { return !getOption(kOptionNotFocusable); }
    void layout(cOverlayControlRenderer& renderer) override;
    void draw(cOverlayControlRenderer& renderer) override;
    void enabledChanged() override;
    void showingChanged() override;
    int32_t keyEvent(cKeyEvent const& event) override;
    void manipulationEnded() override { setVisualState(kNormal); }
    void hitTest(HitTestEventArg const& arg) override;
    void touch(TouchEventArg const& arg) override;
    void tapBehaviorRequest(TapBehaviorRequestArg& arg) override;
    bool keepsFocusOnTouch() const override { return true; }

    using ImagePtr = std::shared_ptr<zopImaging::cImage>;

    // Inside the image's rectangle (edges included) when imageArea is asked,
    // the button shows an image and no text; else inside the bounds.
    virtual bool containsPoint(zopMath::Point2<float> const& point, bool imageArea) const;
    virtual void getStateColors(Color& fill, Color& border) const;
    virtual Color getTextColor(int32_t state, bool enabled) const;
    // The image for a look state: a push set for kind 0, a toggle set for the
    // other kinds; none for a set of the other class.
    virtual ImagePtr getStateImage(int32_t state, bool enabled) const;
    virtual void setVisualState(int32_t state);
    // The click action: fires clicked, after switching a toggle or three-state value.
    virtual void onClicked();
    virtual bool wantsDoubleTap() const;
    virtual void doubleTapped();
    virtual bool wantsLongPress() const { return false; }
    virtual void longPressed() {}

    bool hasImage() const { return mImageSet != nullptr; }
    std::shared_ptr<cImageSet> const& getImageSet() const { return mImageSet; }
    void setImageSet(std::shared_ptr<cImageSet> imageSet);
    float getImageScale() const { return mImageScale; }
    void setImageScale(float scale);
    int32_t getImageAlignment() const { return mImageAlignment; }
    void setImageAlignment(int32_t alignment);
    // The image of the current look, else of the normal look.
    ImagePtr getCurrentImage() const;
    // The image that sizes the button: the normal push image, or the unchecked toggle image.
    ImagePtr getBaseImage() const;
    Rect getImageRect(zopImaging::cImage const* image) const;

    int32_t getKind() const { return mKind; }
    void setKind(int32_t kind);
    zopCore::cString const& getText() const { return mText; }
    void setText(zopCore::cString const& text);
    zopGraphics::cTextRegion& getTextRegion() const { return *mTextRegion; }
    // Without a font the text takes the theme's point size (theme integer 4).
    std::shared_ptr<zopGraphics::cFont> const& getFont() const { return mFont; }
    void setFont(std::shared_ptr<zopGraphics::cFont> font);
    bool getOption(int32_t key) const;
    void setOption(int32_t key, bool on) { mOptions[key] = on; }
    int32_t getClickToggles() const { return mClickToggles; }
    void setClickToggles(int32_t mask);
    bool isToggled() const { return mToggled; }
    void setToggled(bool toggled);
    int32_t getThreeState() const { return mThreeState; }
    void setThreeState(int32_t value);
    bool getMixedToggled() const { return mMixedToggled; }
    void setMixedToggled(bool on) { mMixedToggled = on; }
    std::shared_ptr<cOverlayControlToggleButtonGroup> const& getToggleGroup() const { return mToggleGroup; }
    void setToggleGroup(std::shared_ptr<cOverlayControlToggleButtonGroup> group);
    bool isInClick() const { return mInClick; }
    void setDoubleTapHandler(std::function<bool(cOverlayControlButton*)> handler)
    {
        mDoubleTapHandler = std::move(handler);
    }
    int32_t getVisualState() const { return mVisualState; }
    bool getTapFeedback() const { return mTapFeedback; }
    void setTapFeedback(bool on) { mTapFeedback = on; }
    static bool isTouchOnly();
    static void setTouchOnly(bool on);
    // Takes the focus, then runs the click action.
    void click();
    void startTimer();
    void stopTimer();

private:
    zopMath::Dimension2<int> measureText(cOverlayControlRenderer& renderer);
    void prepareText();
    void drawText(cOverlayControlRenderer& renderer, int32_t alignment);
    void clickToggle();
    void drawBackground(cOverlayControlRenderer& renderer);
    void drawCheckBox(cOverlayControlRenderer& renderer);
    void drawDebugBounds(cOverlayControlRenderer& renderer);

    int32_t mKind;
    zopCore::cString mText;
    std::shared_ptr<zopGraphics::cTextRegion> mTextRegion;
    std::shared_ptr<zopGraphics::cFont> mFont;
    std::map<int32_t, bool> mOptions;
    std::shared_ptr<cImageSet> mImageSet;
    float mImageScale = 1.0f;
    int32_t mImageAlignment = 18;
    int32_t mClickToggles = 3;
    bool mToggled = false;
    bool mTogglingGuard = false;
    std::shared_ptr<cOverlayControlToggleButtonGroup> mToggleGroup;
    bool mInClick = false;
    int32_t mThreeState = 0;
    bool mMixedToggled = true;
    int32_t mThreeStateWhenToggled[2] = {1, 0};
    bool mInThreeStateChange = false;
    std::function<bool(cOverlayControlButton*)> mDoubleTapHandler;
    int32_t mVisualState = kNormal;
    bool mTapFeedback;
    std::unique_ptr<zopUtilities::cTimer> mTapTimer;
};

// Makes toggle and three-state buttons mutually exclusive; holds them weakly.
class cOverlayControlToggleButtonGroup
{
public:
    cOverlayControlToggleButtonGroup() = default;
    virtual ~cOverlayControlToggleButtonGroup();
    cOverlayControlToggleButtonGroup(cOverlayControlToggleButtonGroup const&) = delete;
    cOverlayControlToggleButtonGroup& operator=(cOverlayControlToggleButtonGroup const&) = delete;

    void addButton(std::shared_ptr<cOverlayControlButton> const& button);
    void removeButton(std::shared_ptr<cOverlayControlButton> const& button);
    void switchAllOff();

private:
    void purge();

    std::vector<std::weak_ptr<cOverlayControlButton>> mButtons;
};

} // namespace zopUI
