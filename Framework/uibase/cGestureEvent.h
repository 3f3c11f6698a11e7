/*
 * Carries one step of touch input as a value that can be passed on and copied. The factories and
 * the short constructors fill in only type, finger count and location; the long constructor fills
 * in the motion fields as well, so in other events those keep their defaults. Both copy
 * constructors and the assignment go through copyValues, which leaves the identifier out. The
 * consumed flag can be set through a const reference and belongs to the one object it was set on.
 */
#pragma once

#include "math/Point2.h"
#include "math/Vector2.h"

#include <cstdint>

namespace zopUI
{

// The event stores its type as a plain int32_t and the constructors do not check it, so code that
// branches on getType can meet values outside this list.
enum GestureEventType : int32_t
{
    kGestureTap = 0,
    kGestureDoubleTap = 1,
    kGestureNoTap = 2,
    kGestureHold = 3,
    kGestureMove = 4,
    kGestureTouchDown = 5,
    kGestureTouchUp = 6
};

// One step of touch input. Copies keep every field, consumed included, except
// the identifier, which becomes -1.
class cGestureEvent
{
public:
    cGestureEvent(int32_t type, int32_t fingerCount) : mType(type), mFingerCount(fingerCount) {}
    cGestureEvent(int32_t type, zopMath::Point2<float> const& location, int32_t fingerCount)
        : mType(type), mFingerCount(fingerCount), mLocation(location)
    {
    }
    // A move (type 4).
    cGestureEvent(int32_t fingerCount, int64_t reference, int64_t timeStamp,
                  zopMath::Point2<float> const& location, float scale, float deltaRotateAngle,
                  float netRotateAngle, zopMath::Vector2<float> const& deltaTranslation,
                  zopMath::Vector2<float> const& netTranslation, int32_t extra)
        : mType(kGestureMove), mFingerCount(fingerCount), mReference(reference), mTimeStamp(timeStamp),
          mScale(scale), mExtra(extra), mDeltaTranslation(deltaTranslation), mNetTranslation(netTranslation),
          mDeltaRotateAngle(deltaRotateAngle), mNetRotateAngle(netRotateAngle), mLocation(location)
    {
    }
    // mIdentifier is not touched here, so its member initialiser gives the copy -1 even when the
    // source holds, say, 7.
    cGestureEvent(cGestureEvent const& other) { copyValues(other); }
    cGestureEvent(cGestureEvent const& other, zopMath::Point2<float> const& location)
    {
        // Copying comes first because copyValues also writes mLocation and would otherwise
        // overwrite the new one.
        copyValues(other);
        mLocation = location;
    }
    cGestureEvent& operator=(cGestureEvent const& other)
    {
        copyValues(other);
        // Unlike a freshly constructed copy, the target may already hold an identifier, so the
        // reset has to be explicit.
        mIdentifier = -1;
        return *this;
    }
    virtual ~cGestureEvent() = default;

    static cGestureEvent touchDown(zopMath::Point2<float> const& location, int32_t fingerCount)
    {
        return {kGestureTouchDown, location, fingerCount};
    }
    static cGestureEvent touchUp(zopMath::Point2<float> const& location, int32_t fingerCount)
    {
        return {kGestureTouchUp, location, fingerCount};
    }
    static cGestureEvent tap(zopMath::Point2<float> const& location) { return {kGestureTap, location, 1}; }
    static cGestureEvent doubleTap(zopMath::Point2<float> const& location)
    {
        return {kGestureDoubleTap, location, 1};
    }
    static cGestureEvent noTap(zopMath::Point2<float> const& location)
    {
        return {kGestureNoTap, location, 1};
    }
    static cGestureEvent hold(zopMath::Point2<float> const& location) { return {kGestureHold, location, 1}; }

    int32_t getType() const { return mType; }
    int32_t getFingerCount() const { return mFingerCount; }
    int64_t getReference() const { return mReference; }
    int64_t getTimeStamp() const { return mTimeStamp; }
    float getScale() const { return mScale; }
    int32_t getExtra() const { return mExtra; }
    zopMath::Vector2<float> const& getDeltaTranslation() const { return mDeltaTranslation; }
    zopMath::Vector2<float> const& getNetTranslation() const { return mNetTranslation; }
    float getDeltaRotateAngle() const { return mDeltaRotateAngle; }
    float getNetRotateAngle() const { return mNetRotateAngle; }
    zopMath::Point2<float> const& getLocation() const { return mLocation; }
    bool isConsumed() const { return mConsumed; }
    // Const with a mutable flag, so a handler given only a const reference can mark the event.
    // Marking a copy leaves the source unmarked.
    void consume() const { mConsumed = true; }
    int32_t getIdentifier() const { return mIdentifier; }
    // Set this after copying, not before, since a copy starts again at -1.
    void setIdentifier(int32_t identifier) { mIdentifier = identifier; }

private:
    // A new field must be added here too: otherwise copy construction leaves it at its default and
    // assignment keeps the target's old value.
    void copyValues(cGestureEvent const& other)
    {
        mType = other.mType;
        mFingerCount = other.mFingerCount;
        mReference = other.mReference;
        mTimeStamp = other.mTimeStamp;
        mScale = other.mScale;
        mExtra = other.mExtra;
        mDeltaTranslation = other.mDeltaTranslation;
        mNetTranslation = other.mNetTranslation;
        mDeltaRotateAngle = other.mDeltaRotateAngle;
        mNetRotateAngle = other.mNetRotateAngle;
        mLocation = other.mLocation;
        mConsumed = other.mConsumed;
    }

    int32_t mType = kGestureTap;
    int32_t mFingerCount = 0;
    int64_t mReference = 0;
    int64_t mTimeStamp = 0;
    // The neutral factor is 1, so an event without scaling can still be multiplied through.
    float mScale = 1;
    int32_t mExtra = 0;
    zopMath::Vector2<float> mDeltaTranslation;
    zopMath::Vector2<float> mNetTranslation;
    float mDeltaRotateAngle = 0;
    float mNetRotateAngle = 0;
    zopMath::Point2<float> mLocation;
    mutable bool mConsumed = false;
    int32_t mIdentifier = -1;
};

} // namespace zopUI
