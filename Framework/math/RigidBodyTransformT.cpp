#include "math/RigidBodyTransformT.h"

namespace zopMath
{

template <typename T>
RigidBodyTransformT<T>::RigidBodyTransformT(Vector3<T> const& translation, QuaternionT<T> const& rotation)
    : mTranslation(translation), mRotation(rotation)
{
}

template <typename T>
RigidBodyTransformT<T>& RigidBodyTransformT<T>::operator=(RigidBodyTransformT const& other)
{
    if (this != &other && copyPose(other))
        fireChanged();
    return *this;
}

template <typename T>
bool RigidBodyTransformT<T>::copyPose(RigidBodyTransformT const& other)
{
    bool const changed = mTranslation != other.mTranslation || mRotation != other.mRotation;
    mTranslation = other.mTranslation;
    mRotation = other.mRotation;
    mChangeTolerance = other.mChangeTolerance;
    return changed;
}

template <typename T>
void RigidBodyTransformT<T>::setIdentity()
{
    setTranslation(Vector3<T>::zero);
    setRotation(QuaternionT<T>::identity);
}

template <typename T>
bool RigidBodyTransformT<T>::storeTranslation(Vector3<T> const& translation)
{
    if (isWithin(translation, mTranslation, mChangeTolerance))
        return false;
    mTranslation = translation;
    return true;
}

template <typename T>
bool RigidBodyTransformT<T>::storeRotation(QuaternionT<T> const& rotation)
{
    if (isNegligibleRotationChange(mRotation, rotation))
        return false;
    mRotation = rotation;
    return true;
}

template <typename T>
void RigidBodyTransformT<T>::setTranslation(Vector3<T> const& translation)
{
    if (storeTranslation(translation))
        fireChanged();
}

template <typename T>
void RigidBodyTransformT<T>::setTranslation(T x, T y, T z)
{
    setTranslation(Vector3<T>(x, y, z));
}

template <typename T>
void RigidBodyTransformT<T>::setRotation(QuaternionT<T> const& rotation)
{
    if (storeRotation(rotation))
        fireChanged();
}

template <typename T>
void RigidBodyTransformT<T>::setRotation(Vector3<T> const& axis, T angle)
{
    setRotation(QuaternionT<T>::fromAxisAngle(axis, angle));
}

template <typename T>
void RigidBodyTransformT<T>::translate(Vector3<T> const& v, int frame)
{
    setTranslation(mTranslation + (frame == kLocalFrame ? mRotation.rotateVector(v) : v));
}

template <typename T>
void RigidBodyTransformT<T>::rotate(QuaternionT<T> const& q, int frame)
{
    setRotation(frame == kLocalFrame ? mRotation * q : q * mRotation);
}

template <typename T>
void RigidBodyTransformT<T>::rotateAboutPoint(Vector3<T> const& point, QuaternionT<T> const& q, int frame)
{
    RigidBodyTransformT const turn(point - q.rotateVector(point), q);
    RigidBodyTransformT const pose(mTranslation, mRotation);
    RigidBodyTransformT const result = frame == kLocalFrame ? pose * turn : turn * pose;
    setTranslation(result.mTranslation);
    setRotation(result.mRotation);
}

template <typename T>
RigidBodyTransformT<T> RigidBodyTransformT<T>::inverse() const
{
    QuaternionT<T> const r = mRotation.inverse();
    return {-r.rotateVector(mTranslation), r};
}

template <typename T>
void RigidBodyTransformT<T>::invert()
{
    RigidBodyTransformT inverted = inverse();
    inverted.mChangeTolerance = mChangeTolerance;
    if (copyPose(inverted))
        fireChanged();
}

template <typename T>
Matrix4<T> RigidBodyTransformT<T>::getMatrix() const
{
    Matrix4<T> m;
    m.setRotation(mRotation);
    m.setTranslation(mTranslation);
    return m;
}

template <typename T>
Vector3<T> RigidBodyTransformT<T>::transformVector(Vector3<T> const& v) const
{
    return mRotation.rotateVector(v);
}

template <typename T>
Vector3<T> RigidBodyTransformT<T>::transformPoint(Vector3<T> const& p) const
{
    return mRotation.rotateVector(p) + mTranslation;
}

template class RigidBodyTransformT<float>;

} // namespace zopMath
