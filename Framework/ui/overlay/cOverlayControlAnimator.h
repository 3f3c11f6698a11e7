#pragma once

#include "core/EventBase.h"
#include "math/Rectangle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zopUtilities
{
class cTimer;
}

namespace zopUI
{

class cOverlayControl;

// Fades overlay controls to a target alpha (and moves their height) over 0.2 s,
// driven by one repeating 100 ms timer shared by all its animations. Times come
// from the main loop's clock. At progress 1 the target itself is stored, so an
// animation always completes.
class cOverlayControlAnimator
{
public:
    using Completion = std::function<void()>;

    class cOCAnimation
    {
    public:
        cOCAnimation(std::shared_ptr<cOverlayControl> control, Completion completion);
        virtual ~cOCAnimation() = default;

        zopCore::EventBase<> mFinished;

        void update();
        bool isComplete() const;
        void restart();
        void setTargetAlpha(float alpha);
        void setTargetBounds(zopMath::Rectangle<int> const& bounds);
        void setCompletion(Completion completion) { mCompletion = std::move(completion); }
        float getElapsedTime() const;
        std::shared_ptr<cOverlayControl> const& getControl() const { return mControl; }

    private:
        float progress() const;
        void updateAlpha(float t);
        void updateBounds(float t);

        std::shared_ptr<cOverlayControl> mControl;
        uint8_t mFlags = 0;
        float mStartTime;
        float mStartAlpha;
        float mTargetAlpha = 0;
        zopMath::Rectangle<int> mStartBounds;
        zopMath::Rectangle<int> mTargetBounds;
        Completion mCompletion;
    };

    static constexpr float kDuration = 0.2f;

    cOverlayControlAnimator();
    virtual ~cOverlayControlAnimator();
    cOverlayControlAnimator(cOverlayControlAnimator const&) = delete;
    cOverlayControlAnimator& operator=(cOverlayControlAnimator const&) = delete;

    void animateAlpha(std::shared_ptr<cOverlayControl> const& control, Completion const& completion,
                      float alpha);
    // Moves the height; the other values are set at once when the animation ends.
    void animateBounds(std::shared_ptr<cOverlayControl> const& control, zopMath::Rectangle<int> const& bounds,
                       Completion const& completion);
    void cancelAnimation(std::shared_ptr<cOverlayControl> const& control);
    std::shared_ptr<cOCAnimation> findAnimation(std::shared_ptr<cOverlayControl> const& control) const;
    bool isRunning() const;

    // Seconds on the main loop's clock.
    static float now();

private:
    void timerFired();
    std::shared_ptr<cOCAnimation> animationFor(std::shared_ptr<cOverlayControl> const& control,
                                               Completion const& completion);

    std::unique_ptr<zopUtilities::cTimer> mTimer;
    std::vector<std::shared_ptr<cOCAnimation>> mAnimations;
};

} // namespace zopUI
