#pragma once

#include "ui/overlay/cOverlayControl.h"

#include <functional>
#include <map>
#include <memory>

namespace zopGraphics
{
class cTextRegion;
}
namespace zopUtilities
{
class cTimer;
}

namespace zopUI
{

class cOverlayControlToggleButtonGroup;

// A text button of the overlay toolkit: push (kind 0), toggle (1, drawn as a
// check box above its text) or three-state (2, values 0, 1, 2). It follows
// touches, hover and the Return key, and keeps a look state: 0 normal, 1 mouse
// over, 2 pressed; with tap feedback a touch tap keeps the pressed look for
// 300 ms.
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

    virtual bool containsPoint(zopMath::Point2<float> const& point) const;
    virtual void getStateColors(Color& fill, Color& border) const;
    virtual Color getTextColor(int32_t state, bool enabled) const;
    virtual void setVisualState(int32_t state);
    // The click action: fires clicked, after switching a toggle or three-state value.
    virtual void onClicked();
    virtual bool wantsDoubleTap() const;
    virtual void doubleTapped();
    virtual bool wantsLongPress() const { return false; }
    virtual void longPressed() {}

    int32_t getKind() const { return mKind; }
    void setKind(int32_t kind);
    zopCore::cString const& getText() const { return mText; }
    void setText(zopCore::cString const& text);
    zopGraphics::cTextRegion& getTextRegion() const { return *mTextRegion; }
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

    int32_t mKind;
    zopCore::cString mText;
    std::shared_ptr<zopGraphics::cTextRegion> mTextRegion;
    std::map<int32_t, bool> mOptions;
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
