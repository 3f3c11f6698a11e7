#include "core/cProgress.h"

#include <algorithm>

namespace zopCore
{

namespace
{
float clampFraction(float fraction)
{
    return std::clamp(fraction, 0.0f, 1.0f);
}
} // namespace

template <typename T>
void cProgress::change(T& field, T value, EventBase<T>& event)
{
    {
        std::lock_guard lock(mMutex);
        if (field == value)
            return;
        field = value;
    }
    event.fire(value);
}

void cProgress::cancel()
{
    mCancelledEvent.fire(isCancelled());
}

void cProgress::setProgress(float fraction)
{
    change(mFraction, clampFraction(fraction), mProgressEvent);
}

void cProgress::addProgress(float step)
{
    float fraction;
    {
        std::lock_guard lock(mMutex);
        fraction = clampFraction(mFraction + step);
        if (fraction == mFraction)
            return;
        mFraction = fraction;
    }
    mProgressEvent.fire(fraction);
}

float cProgress::getProgress() const
{
    std::lock_guard lock(mMutex);
    return mFraction;
}

void cProgress::setMessage(cString const& message)
{
    {
        std::lock_guard lock(mMutex);
        if (mMessage == message)
            return;
        mMessage = message;
    }
    mMessageEvent.fire(message);
}

cString cProgress::getMessage() const
{
    std::lock_guard lock(mMutex);
    return mMessage;
}

void cProgress::setIndeterminate(bool indeterminate)
{
    change(mIndeterminate, indeterminate, mIndeterminateEvent);
}

bool cProgress::isIndeterminate() const
{
    std::lock_guard lock(mMutex);
    return mIndeterminate;
}

void cProgress::setCancellable(bool cancellable)
{
    change(mCancellable, cancellable, mCancellableEvent);
}

bool cProgress::cancelable() const
{
    std::lock_guard lock(mMutex);
    return mCancellable;
}

bool cProgress::isCancelled() const
{
    std::lock_guard lock(mMutex);
    return mCancelled;
}

void cProgress::setCancelled(bool cancelled)
{
    change(mCancelled, cancelled, mCancelledEvent);
}

bool cProgress::isFinished() const
{
    std::lock_guard lock(mMutex);
    return !mIndeterminate && mFraction >= 1.0f;
}

void cProgress::sync(cProgress const& other)
{
    setProgress(other.getProgress());
    setIndeterminate(other.isIndeterminate());
    setCancellable(other.cancelable());
    setMessage(other.getMessage());
    setCancelled(other.isCancelled());
}

} // namespace zopCore
