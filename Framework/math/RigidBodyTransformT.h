#pragma once

#include "core/EventBase.h"
#include "math/Matrix4.h"
#include "math/QuaternionT.h"
#include "math/Vector3.h"

namespace zopMath
{

// A pose: a rotation followed by a translation. A new transform is the identity
// with change tolerance 0.
//
// The setters store a new value only when it really differs from the stored
// one and then fire the change event with the transform:
// - a translation differs when a component differs from the current one by
//   more than the change tolerance;
// - a rotation differs unless isNegligibleRotationChange says otherwise (the
//   relative rotation's vector part stays below 1e-4).
// Copies take the values and the tolerance, never the listeners.
template <typename T>
class RigidBodyTransformT
{
public:
    using ChangeEvent = zopCore::EventBase<RigidBodyTransformT const&>;

    // Frames of rotate, translate and rotateAboutPoint.
    static constexpr int kLocalFrame = 0;
    static constexpr int kParentFrame = 1;

    RigidBodyTransformT() = default;
    RigidBodyTransformT(Vector3<T> const& translation, QuaternionT<T> const& rotation);
    RigidBodyTransformT(RigidBodyTransformT const& other) = default;
    // Copies the values and the tolerance; fires once when a value changed.
    RigidBodyTransformT& operator=(RigidBodyTransformT const& other);
    virtual ~RigidBodyTransformT() = default;

    virtual void setIdentity();
    virtual void setTranslation(Vector3<T> const& translation);
    virtual void setTranslation(T x, T y, T z);
    virtual void setRotation(QuaternionT<T> const& rotation);
    // angle in radians; the axis is normalised (a zero axis gives the identity).
    virtual void setRotation(Vector3<T> const& axis, T angle);
    // Moves by v, given in local coordinates (frame 0) or in the parent's.
    virtual void translate(Vector3<T> const& v, int frame);
    // Frame 0: rotation := R * q (q in local coordinates); frame 1: q * R. The
    // result goes through setRotation, so a step below the 1e-4 rule is lost:
    // callers that turn in tiny increments accumulate them and set the rotation.
    virtual void rotate(QuaternionT<T> const& q, int frame);
    // Turns by q about a point: frame 0 makes pose o T(point) o Rot(q) o
    // T(-point) (point and q local), frame 1 T(point) o Rot(q) o T(-point) o pose.
    virtual void rotateAboutPoint(Vector3<T> const& point, QuaternionT<T> const& q, int frame);
    // Replaces the pose by its inverse; fires once when it changed.
    virtual void invert();
    virtual Matrix4<T> getMatrix() const;
    // A direction: rotated only.
    virtual Vector3<T> transformVector(Vector3<T> const& v) const;
    // A position: rotated, then translated.
    virtual Vector3<T> transformPoint(Vector3<T> const& p) const;

    RigidBodyTransformT inverse() const;

    Vector3<T> const& getTranslation() const { return mTranslation; }
    QuaternionT<T> const& getRotation() const { return mRotation; }
    T getChangeTolerance() const { return mChangeTolerance; }
    void setChangeTolerance(T tolerance) { mChangeTolerance = tolerance; }
    ChangeEvent& getChangeEvent() { return mChangeEvent; }

protected:
    // Store the value when the change rule lets it through; answer whether it did.
    bool storeTranslation(Vector3<T> const& translation);
    bool storeRotation(QuaternionT<T> const& rotation);
    // Copies translation, rotation and tolerance; answers whether a value changed.
    bool copyPose(RigidBodyTransformT const& other);
    void fireChanged() const { mChangeEvent.fire(*this); }

    Vector3<T> mTranslation;
    QuaternionT<T> mRotation;
    T mChangeTolerance = 0;

private:
    ChangeEvent mChangeEvent;
};

// Composition a o b: b applied first.
template <typename T>
RigidBodyTransformT<T> operator*(RigidBodyTransformT<T> const& a, RigidBodyTransformT<T> const& b)
{
    return {a.getTranslation() + a.getRotation().rotateVector(b.getTranslation()),
            a.getRotation() * b.getRotation()};
}

extern template class RigidBodyTransformT<float>;

} // namespace zopMath
