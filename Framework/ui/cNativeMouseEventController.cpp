#include "ui/cNativeMouseEventController.h"

#include "platform/foundation/MainLoop.h"
#include "ui/cNativeMouseEventProducer.h"

#include <chrono>

namespace zopUI
{

namespace
{
constexpr std::chrono::milliseconds kScrollEndDelay{100};

bool gModalDialogDisplayed = false;

bool isMoving(unsigned phase)
{
    return phase == kNativePhaseBegan || phase == kNativePhaseStationary || phase == kNativePhaseChanged;
}
} // namespace

cNativeMouseEventController& cNativeMouseEventController::getInstance()
{
    // Made on first use and kept to the end of the process.
    static auto* const instance = new cNativeMouseEventController();
    return *instance;
}

void cNativeMouseEventController::setModalDialogDisplayed(bool displayed)
{
    gModalDialogDisplayed = displayed;
}

bool cNativeMouseEventController::isModalDialogDisplayed()
{
    return gModalDialogDisplayed;
}

void cNativeMouseEventController::reset()
{
    mCurrent.reset();
    mPending.reset();
    mDragging = mExitedDuringDrag = mScrolling = false;
    mPendingScrollEnd.reset();
}

void cNativeMouseEventController::enter(ProducerPtr const& producer, sNativeEvent const& event)
{
    mCurrent = producer;
    mCurrent->mouseEntered(event);
}

void cNativeMouseEventController::exitCurrent(sNativeEvent const& event)
{
    ProducerPtr const current = std::move(mCurrent);
    mCurrent.reset();
    current->mouseExited(event);
}

void cNativeMouseEventController::mouseDown(sNativeEvent const& event, ProducerPtr const& producer,
                                            int32_t button)
{
    if (mCurrent && mCurrent != producer)
        exitCurrent(event);
    if (!mCurrent)
        enter(producer, event);
    mCurrent->mouseDown(event, button);
}

void cNativeMouseEventController::mouseDragged(sNativeEvent const& event, ProducerPtr const&, int32_t button)
{
    mDragging = true;
    if (mCurrent)
        mCurrent->mouseDragged(event, button);
}

void cNativeMouseEventController::mouseUp(sNativeEvent const& event, ProducerPtr const&, int32_t button)
{
    if (!mDragging)
    {
        if (mCurrent)
            mCurrent->mouseUp(event, button);
        return;
    }
    mDragging = false;
    if (ProducerPtr const current = mCurrent)
    {
        current->mouseUp(event, button);
        if (mExitedDuringDrag)
        {
            mExitedDuringDrag = false;
            if (mCurrent == current)
                exitCurrent(event);
        }
    }
    if (ProducerPtr const pending = std::move(mPending))
    {
        mPending.reset();
        enter(pending, event);
    }
}

void cNativeMouseEventController::mouseEntered(sNativeEvent const& event, ProducerPtr const& producer)
{
    if (gModalDialogDisplayed)
        return;
    if (mDragging)
    {
        if (producer != mCurrent)
            mPending = producer;
        else
        {
            mExitedDuringDrag = false;
            mPending.reset();
        }
        return;
    }
    if (mCurrent && mCurrent != producer)
        exitCurrent(event);
    enter(producer, event);
}

void cNativeMouseEventController::mouseMoved(sNativeEvent const& event, ProducerPtr const& producer)
{
    if (mCurrent != producer)
    {
        if (mCurrent)
            exitCurrent(event);
        enter(producer, event);
    }
    if (!mDragging && !mScrolling)
        mCurrent->mouseMoved(event);
}

void cNativeMouseEventController::mouseExited(sNativeEvent const& event, ProducerPtr const& producer)
{
    if (gModalDialogDisplayed)
        return;
    if (!mCurrent)
        producer->mouseExited(event);
    else if (!mDragging)
        exitCurrent(event);
    else if (producer == mCurrent)
        mExitedDuringDrag = true;
}

void cNativeMouseEventController::scrollWheel(sNativeEvent const& event, ProducerPtr const& producer)
{
    if (mDragging)
        return;
    if (event.mPhase == kNativePhaseNone && event.mMomentumPhase == kNativePhaseNone)
    {
        producer->scrollWheel(event, kScrollBegan);
        producer->scrollWheel(event, kScrollChanged);
        producer->scrollWheel(event, kScrollEnded);
        return;
    }
    int32_t phase = kScrollNone;
    if (event.mPhase == kNativePhaseBegan)
        phase = kScrollBegan;
    else if (event.mPhase == kNativePhaseStationary || event.mPhase == kNativePhaseChanged)
        phase = kScrollChanged;
    else if (event.mPhase == kNativePhaseEnded)
    {
        // Held back: momentum scrolling that follows at once ends the gesture instead.
        mPendingScrollEnd = event;
        platform::foundation::MainLoop::main().postAfter(kScrollEndDelay, [this, producer]
                                                         { deliverPendingScrollEnd(producer); });
        return;
    }
    else if (event.mPhase == kNativePhaseNone)
    {
        if (event.mMomentumPhase == kNativePhaseBegan)
            mPendingScrollEnd.reset();
        if (isMoving(event.mMomentumPhase))
            phase = kScrollChanged;
        else if (event.mMomentumPhase == kNativePhaseEnded)
            phase = kScrollEnded;
    }
    mScrolling = isMoving(event.mPhase) || isMoving(event.mMomentumPhase);
    producer->scrollWheel(event, phase);
}

void cNativeMouseEventController::deliverPendingScrollEnd(ProducerPtr const& producer)
{
    if (!mPendingScrollEnd)
        return;
    sNativeEvent const end = *mPendingScrollEnd;
    mPendingScrollEnd.reset();
    mScrolling = false;
    producer->scrollWheel(end, kScrollEnded);
}

} // namespace zopUI
