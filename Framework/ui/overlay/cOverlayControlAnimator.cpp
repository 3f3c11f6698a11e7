/*
 * Runs timed changes of alpha and height on overlay controls. A request finds or creates the one
 * animation of its control and gives it a target, and the first animation in the list starts the
 * shared timer. Each tick updates the animations from the clock, so a late tick skips ahead rather
 * than slowing the motion. Finished animations leave the list, and a tick that finds it empty
 * stops the timer.
 */
#include "ui/overlay/cOverlayControlAnimator.h"

#include "platform/foundation/MainLoop.h"
#include "ui/overlay/cOverlayControl.h"
#include "utilities/cTimer.h"

#include <algorithm>
#include <chrono>

namespace zopUI
{

float cOverlayControlAnimator::now()
{
    auto const since = platform::foundation::MainLoop::main().now().time_since_epoch();
    return std::chrono::duration<float>(since).count();
}

// mControl is declared before the start values, so it is initialised first and they can read from
// it after the parameter has been moved away. The control must not be null.
cOverlayControlAnimator::cOCAnimation::cOCAnimation(std::shared_ptr<cOverlayControl> control,
                                                    Completion completion)
    : mControl(std::move(control)), mStartTime(cOverlayControlAnimator::now()),
      mStartAlpha(mControl->getAlpha()), mStartBounds(mControl->getBounds()),
      mCompletion(std::move(completion))
{
}

float cOverlayControlAnimator::cOCAnimation::getElapsedTime() const
{
    return cOverlayControlAnimator::now() - mStartTime;
}

// The clamp keeps late ticks at 1: 0.05 s gives 0.25, and 0.3 s gives 1.
float cOverlayControlAnimator::cOCAnimation::progress() const
{
    return std::clamp(getElapsedTime() / kDuration, 0.0f, 1.0f);
}

void cOverlayControlAnimator::cOCAnimation::updateAlpha(float t)
{
    // Bit 1 of mFlags marks an alpha target and bit 2 a bounds target, so one animation can carry
    // both. From alpha 1 to 0, progress 0.25 sets 0.75.
    if (mFlags & 1)
        mControl->setAlpha(t >= 1 ? mTargetAlpha : mStartAlpha + (mTargetAlpha - mStartAlpha) * t);
}

void cOverlayControlAnimator::cOCAnimation::updateBounds(float t)
{
    if (!(mFlags & 2))
        return;
    // The exact target is stored at the end because isComplete compares for equality, which
    // interpolated and truncated values might miss.
    if (t >= 1)
    {
        mControl->setBounds(mTargetBounds);
        return;
    }
    // Before the end just the height moves: from 100 to 200 it is 150 at half way, while position
    // and width stay as the control has them.
    zopMath::Rectangle<int> b = mControl->getBounds();
    b.height = mStartBounds.height +
               static_cast<int>(static_cast<float>(mTargetBounds.height - mStartBounds.height) * t);
    mControl->setBounds(b);
}

void cOverlayControlAnimator::cOCAnimation::update()
{
    float const t = progress();
    updateAlpha(t);
    updateBounds(t);
    if (!isComplete())
        return;
    // Listeners of mFinished run before the completion, and both run while the animation is still
    // in the animator's list.
    mFinished.fire();
    if (mCompletion)
        mCompletion();
}

// A part without a target counts as done, so an animation with no target at all is complete. That
// is why callers of animationFor set one straight away.
bool cOverlayControlAnimator::cOCAnimation::isComplete() const
{
    bool const alphaDone = !(mFlags & 1) || mControl->getAlpha() == mTargetAlpha;
    bool const boundsDone = !(mFlags & 2) || mControl->getBounds() == mTargetBounds;
    return alphaDone && boundsDone;
}

// The start is re-dated so that the time left equals the time already run: 0.05 s into the
// animation, its age becomes 0.15 s and 0.05 s remain. An animation past its duration keeps its
// start time.
void cOverlayControlAnimator::cOCAnimation::restart()
{
    float const elapsed = getElapsedTime();
    if (elapsed < kDuration)
        mStartTime = cOverlayControlAnimator::now() - kDuration + elapsed;
}

void cOverlayControlAnimator::cOCAnimation::setTargetAlpha(float alpha)
{
    mStartAlpha = mControl->getAlpha();
    mTargetAlpha = alpha;
    mFlags |= 1;
}

void cOverlayControlAnimator::cOCAnimation::setTargetBounds(zopMath::Rectangle<int> const& bounds)
{
    mStartBounds = mControl->getBounds();
    mTargetBounds = bounds;
    mFlags |= 2;
}

cOverlayControlAnimator::cOverlayControlAnimator()
    : mTimer(std::make_unique<zopUtilities::cTimer>(0, 100, false, zopCore::cString("overlayAnimatorTimer")))
{
    mTimer->getFireEvent().connect(this, [this](zopUtilities::cTimer&) { timerFired(); });
}

cOverlayControlAnimator::~cOverlayControlAnimator()
{
    mTimer->stop();
}

bool cOverlayControlAnimator::isRunning() const
{
    return mTimer->isRunning();
}

// Keeps the rule of one animation per control: a running one gets the new completion, and its
// former completion is dropped without a call.
std::shared_ptr<cOverlayControlAnimator::cOCAnimation>
cOverlayControlAnimator::animationFor(std::shared_ptr<cOverlayControl> const& control,
                                      Completion const& completion)
{
    if (auto found = findAnimation(control))
    {
        found->setCompletion(completion);
        found->restart();
        return found;
    }
    mAnimations.push_back(std::make_shared<cOCAnimation>(control, completion));
    // A size of 1 means the list was empty, the one case in which the timer may have stopped.
    if (mAnimations.size() == 1)
        mTimer->start();
    return mAnimations.back();
}

// If there is nothing to fade, the completion runs at once, before this call returns, so callers
// must be ready for it.
void cOverlayControlAnimator::animateAlpha(std::shared_ptr<cOverlayControl> const& control,
                                           Completion const& completion, float alpha)
{
    if (!control || control->getAlpha() == alpha)
    {
        if (completion)
            completion();
        return;
    }
    animationFor(control, completion)->setTargetAlpha(alpha);
}

void cOverlayControlAnimator::animateBounds(std::shared_ptr<cOverlayControl> const& control,
                                            zopMath::Rectangle<int> const& bounds,
                                            Completion const& completion)
{
    if (!control || control->getBounds() == bounds)
        return;
    animationFor(control, completion)->setTargetBounds(bounds);
}

// The control stays at the value it has reached and the completion isn't called. The timer runs on
// until a tick finds the list empty.
void cOverlayControlAnimator::cancelAnimation(std::shared_ptr<cOverlayControl> const& control)
{
    if (auto found = findAnimation(control))
        std::erase(mAnimations, found);
}

std::shared_ptr<cOverlayControlAnimator::cOCAnimation>
cOverlayControlAnimator::findAnimation(std::shared_ptr<cOverlayControl> const& control) const
{
    auto found =
        std::find_if(mAnimations.begin(), mAnimations.end(),
                     [&control](auto const& animation) { return animation->getControl() == control; });
    return found == mAnimations.end() ? nullptr : *found;
}

void cOverlayControlAnimator::timerFired()
{
    if (mAnimations.empty())
    {
        mTimer->stop();
        return;
    }
    // The copy is walked because completions may start or cancel animations and so change
    // mAnimations. It also keeps each animation alive while it updates.
    auto const running = mAnimations;
    for (auto it = running.rbegin(); it != running.rend(); ++it)
    {
        std::shared_ptr<cOCAnimation> const animation = *it;
        animation->update();
        if (animation->isComplete())
            std::erase(mAnimations, animation);
    }
}

} // namespace zopUI
