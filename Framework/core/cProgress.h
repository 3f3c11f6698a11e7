#pragma once

#include "core/EventBase.h"
#include "core/cString.h"

#include <mutex>

namespace zopCore
{

// Progress of a piece of work: a fraction clamped to 0..1, a message, and the
// indeterminate, cancellable and cancelled flags. Each value has its change
// event, fired (on the thread that changes the value) only when the value
// really changes. A new progress is at 0 with an empty message.
class cProgress
{
public:
    // The base fires the cancelled event with the current flag; working classes
    // stop their work.
    virtual void cancel();
    // The kind of progress; 1 in the base.
    virtual int getKind() const { return 1; }
    virtual ~cProgress() = default;

    void setProgress(float fraction);
    // Adds the step to the fraction (clamped).
    void addProgress(float step);
    float getProgress() const;

    void setMessage(cString const& message);
    cString getMessage() const;

    void setIndeterminate(bool indeterminate);
    bool isIndeterminate() const;

    void setCancellable(bool cancellable);
    bool cancelable() const;
    bool isCancelled() const;

    // Not indeterminate and the fraction at 1.
    bool isFinished() const;
    bool isComplete() const { return isFinished(); }

    // Copies fraction, indeterminate, cancellable, message and cancelled from the
    // other progress, each firing its event only when it changes.
    void sync(cProgress const& other);

    EventBase<float>& getProgressEvent() { return mProgressEvent; }
    EventBase<cString const&>& getMessageEvent() { return mMessageEvent; }
    EventBase<bool>& getIndeterminateEvent() { return mIndeterminateEvent; }
    EventBase<bool>& getCancellableEvent() { return mCancellableEvent; }
    EventBase<bool>& getCancelledEvent() { return mCancelledEvent; }

protected:
    void setCancelled(bool cancelled);

private:
    template <typename T>
    void change(T& field, T value, EventBase<T>& event);

    mutable std::mutex mMutex;
    float mFraction = 0.0f;
    cString mMessage;
    bool mIndeterminate = false;
    bool mCancellable = false;
    bool mCancelled = false;
    EventBase<float> mProgressEvent;
    EventBase<cString const&> mMessageEvent;
    EventBase<bool> mIndeterminateEvent;
    EventBase<bool> mCancellableEvent;
    EventBase<bool> mCancelledEvent;
};

} // namespace zopCore
