/*
 * Maps points and directions through rotation, scale and translation, and keeps the data derived
 * from them in step. A setter compares with the stored value, stores, refreshes the oriented-scale
 * matrix or identity flag that depends on it, and only then fires, so listeners see a consistent
 * transform. Single points go through that matrix, while the batch mapping builds one full 4x4
 * matrix. Inversion writes the fields itself to fire a single event, whereas assign, and with it
 * both multiply methods, runs the setters and can fire several.
 */
#include "math/TransformT.h"

#include "core/cExceptionBase.h"

#include <cmath>

namespace zopMath
{

namespace
{

template <typename T>
Matrix4<T> rotationMatrix(QuaternionT<T> const& q)
{
    Matrix4<T> m;
    m.setRotation(q);
    return m;
}

template <typename T>
bool isIdentityRotation(QuaternionT<T> const& q)
{
    // For a unit quaternion w is the cosine of half the angle, so tiny angles whose cosine rounds
    // to 1 count as identity too.
    return std::fabs(q.w - 1) < TransformT<T>::kScaleEpsilon;
}

template <typename T>
bool isUnitScale(Vector3<T> const& s)
{
    return isWithin(s, Vector3<T>(1, 1, 1), TransformT<T>::kScaleEpsilon);
}

} // namespace

template <typename T>
const TransformT<T> TransformT<T>::identity{};

template <typename T>
TransformT<T>::TransformT(RigidBodyTransformT<T> const& pose)
    : RigidBodyTransformT<T>(pose.getTranslation(), pose.getRotation())
{
    // A base constructor cannot reach the setRotation override, so the flag is derived here; the
    // two scale flags keep their defaults, which already say identity.
    setFlag(kRotationIdentity, isIdentityRotation(this->mRotation));
}

template <typename T>
TransformT<T>& TransformT<T>::operator=(TransformT const& other)
{
    if (this == &other)
        return *this;
    // copyPose runs as a statement of its own because behind a short-circuiting || it could be
    // skipped, leaving the pose uncopied. The comparisons below must also precede the assignments.
    bool changed = this->copyPose(other);
    changed = changed || mOperationsOrder != other.mOperationsOrder || mCenter != other.mCenter ||
              mScaleFactor != other.mScaleFactor || mScaleOrientation != other.mScaleOrientation;
    mOperationsOrder = other.mOperationsOrder;
    mCenter = other.mCenter;
    mScaleFactor = other.mScaleFactor;
    mScaleOrientation = other.mScaleOrientation;
    // The matrix and the flags follow from the values above, so they are copied rather than
    // recomputed and take no part in the change test.
    mOrientedScale = other.mOrientedScale;
    mIdentityFlags = other.mIdentityFlags;
    if (changed)
        this->fireChanged();
    return *this;
}

template <typename T>
void TransformT<T>::setFlag(int flag, bool set)
{
    // With all flags set (7), clearing kScaleIdentity (2) leaves 5 and setting it again gives 7.
    mIdentityFlags = set ? (mIdentityFlags | flag) : (mIdentityFlags & ~flag);
}

template <typename T>
void TransformT<T>::setIdentity()
{
    RigidBodyTransformT<T>::setIdentity();
    setCenter(Vector3<T>::zero);
    setScaleFactor({1, 1, 1});
    setScaleOrientation(QuaternionT<T>::identity);
}

template <typename T>
void TransformT<T>::setRotation(QuaternionT<T> const& rotation)
{
    if (!this->storeRotation(rotation))
        return;
    setFlag(kRotationIdentity, isIdentityRotation(rotation));
    this->fireChanged();
}

template <typename T>
void TransformT<T>::setOperationsOrder(int order)
{
    // Every non-zero order maps as ScaleRotate, yet going from 1 to 2 still counts as a change and
    // fires.
    if (order == mOperationsOrder)
        return;
    mOperationsOrder = order;
    this->fireChanged();
}

template <typename T>
void TransformT<T>::setCenter(Vector3<T> const& center)
{
    // The reference is the stored centre, not the last one requested: with tolerance 0.1 and a
    // stored 0, a request for 0.06 is dropped but a following 0.12 is stored.
    if (isWithin(center, mCenter, this->mChangeTolerance))
        return;
    mCenter = center;
    this->fireChanged();
}

template <typename T>
void TransformT<T>::setScaleFactor(Vector3<T> const& scale)
{
    if (isWithin(scale, mScaleFactor, kScaleEpsilon))
        return;
    mScaleFactor = scale;
    // Reads mScaleFactor, so it has to follow the assignment; otherwise points would still be
    // mapped with the old scale.
    updateOrientedScale();
    setFlag(kScaleIdentity, isUnitScale(scale));
    this->fireChanged();
}

// Stores and refreshes the derived data without firing, which lets invert change the orientation
// inside its single event.
template <typename T>
bool TransformT<T>::storeScaleOrientation(QuaternionT<T> const& orientation)
{
    if (isNegligibleRotationChange(mScaleOrientation, orientation))
        return false;
    mScaleOrientation = orientation;
    updateOrientedScale();
    setFlag(kScaleOrientationIdentity, isIdentityRotation(orientation));
    return true;
}

template <typename T>
void TransformT<T>::setScaleOrientation(QuaternionT<T> const& orientation)
{
    if (storeScaleOrientation(orientation))
        this->fireChanged();
}

template <typename T>
void TransformT<T>::setScaleOrientation(Vector3<T> const& axis, T angle)
{
    setScaleOrientation(QuaternionT<T>::fromAxisAngle(axis, angle));
}

template <typename T>
void TransformT<T>::updateOrientedScale()
{
    QuaternionT<T> const inverseOrientation = mScaleOrientation.inverse();
    // The image of a unit axis is a column of O S O^-1. With scale (2, 1, 1) and an orientation of
    // 90 degrees about z, the y axis is turned back onto x, doubled and turned forward again to
    // (0, 2, 0): the stretch acts along y.
    auto const column = [&](Vector3<T> const& axis)
    {
        return mScaleOrientation.rotateVector(
            inverseOrientation.rotateVector(axis).multiplyComponents(mScaleFactor));
    };
    Vector3<T> const x = column({1, 0, 0});
    Vector3<T> const y = column({0, 1, 0});
    Vector3<T> const z = column({0, 0, 1});
    mOrientedScale = {x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z};
}

template <typename T>
Vector3<T> TransformT<T>::orientedScale(Vector3<T> const& v) const
{
    std::array<T, 9> const& m = mOrientedScale;
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
            m[6] * v.x + m[7] * v.y + m[8] * v.z};
}

template <typename T>
Vector3<T> TransformT<T>::inverseOrientedScale(Vector3<T> const& v) const
{
    Vector3<T> const local = mScaleOrientation.inverse().rotateVector(v);
    // Divides on the scale's own axes, hence the turn into them before and out of them after. A
    // zero scale component yields infinities or NaN.
    Vector3<T> const unscaled(local.x / mScaleFactor.x, local.y / mScaleFactor.y, local.z / mScaleFactor.z);
    return mScaleOrientation.rotateVector(unscaled);
}

template <typename T>
Vector3<T> TransformT<T>::transformVector(Vector3<T> const& v) const
{
    // The order matters for non-uniform scale. With scale (2, 1, 1) and a turn of 90 degrees about
    // z, (1, 0, 0) becomes (0, 1, 0) when rotated first, but (0, 2, 0) when scaled first.
    if (isRotateScale())
        return orientedScale(this->mRotation.rotateVector(v));
    return this->mRotation.rotateVector(orientedScale(v));
}

template <typename T>
Vector3<T> TransformT<T>::inverseTransformVector(Vector3<T> const& v) const
{
    QuaternionT<T> const inverseRotation = this->mRotation.inverse();
    if (isRotateScale())
        return inverseRotation.rotateVector(inverseOrientedScale(v));
    return inverseOrientedScale(inverseRotation.rotateVector(v));
}

template <typename T>
Vector3<T> TransformT<T>::transformPoint(Vector3<T> const& p) const
{
    // With translation (10, 0, 0), centre (1, 0, 0), uniform scale 2 and no rotation, (3, 0, 0)
    // has offset 2. RotateScale scales the centre as well, 10 + 2 * (1 + 2) = 16; ScaleRotate does
    // not, 10 + 1 + 2 * 2 = 15.
    Vector3<T> const offset = p - mCenter;
    if (isRotateScale())
        return this->mTranslation + orientedScale(mCenter + this->mRotation.rotateVector(offset));
    return this->mTranslation + mCenter + this->mRotation.rotateVector(orientedScale(offset));
}

template <typename T>
void TransformT<T>::transformPoints(std::span<Vector3<T> const> points, std::span<Vector3<T>> out) const
{
    if (points.size() != out.size())
        throw zopCore::cExceptionBase("Point spans differ in size");
    Matrix4<T> const matrix = getMatrix();
    T const* m = matrix.data();
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        // Copied because out may be the same span: writing out[i] would otherwise overwrite the
        // coordinates still being read.
        Vector3<T> const p = points[i];
        out[i] = Vector3<T>(m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3],
                            m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
                            m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]);
    }
}

template <typename T>
Vector3<T> TransformT<T>::inverseTransformPoint(Vector3<T> const& p) const
{
    // The mapping is a linear part plus the image of the origin, so subtracting that image
    // accounts for centre and translation together, in either operations order.
    return inverseTransformVector(p - transformPoint(Vector3<T>::zero));
}

template <typename T>
Matrix4<T> TransformT<T>::getMatrix() const
{
    Matrix4<T> const orientation = rotationMatrix(mScaleOrientation);
    Matrix4<T> const scale =
        orientation * Matrix4<T>::scale(mScaleFactor) * rotationMatrix(mScaleOrientation.inverse());
    Matrix4<T> const center = Matrix4<T>::translation(mCenter);
    Matrix4<T> const uncenter = Matrix4<T>::translation(-mCenter);
    Matrix4<T> const rotation = rotationMatrix(this->mRotation);
    Matrix4<T> const translation = Matrix4<T>::translation(this->mTranslation);
    // Factors act from right to left. In RotateScale the centre is added back before the scale and
    // is therefore scaled too, as in transformPoint.
    if (isRotateScale())
        return translation * scale * center * rotation * uncenter;
    return translation * center * rotation * scale * uncenter;
}

template <typename T>
void TransformT<T>::setFromMatrix(Matrix4<T> const& m)
{
    // The translation sits in the fourth column of the row-major matrix. Each setter applies its
    // own threshold and may fire its own event; the operations order stays as it was.
    this->setTranslation(Vector3<T>(m[3], m[7], m[11]));
    setRotation(QuaternionT<T>::fromMatrix(m));
    setCenter(Vector3<T>::zero);
    setScaleFactor({1, 1, 1});
    setScaleOrientation(Vector3<T>::zero, 0);
}

template <typename T>
void TransformT<T>::invert()
{
    // Taken before any field changes, since it depends on the old centre, rotation and scale.
    Vector3<T> const origin = transformPoint(Vector3<T>::zero);
    mCenter = Vector3<T>::zero;
    QuaternionT<T> const inverseRotation = this->mRotation.inverse();
    // With unit scale the scale orientation cancels out, so it is left alone and only the rigid
    // part is inverted.
    if (mIdentityFlags & kScaleIdentity)
    {
        this->mRotation = inverseRotation;
        this->mTranslation = inverseRotation.rotateVector(-origin);
    }
    else
    {
        // Needs the old mRotation, so it precedes the assignment below. Inverting swaps the
        // sequence of scale and rotation; turning the orientation along lets the result keep the
        // same operations order.
        storeScaleOrientation(isRotateScale() ? inverseRotation * mScaleOrientation
                                              : this->mRotation * mScaleOrientation);
        this->mRotation = inverseRotation;
        mScaleFactor = {1 / mScaleFactor.x, 1 / mScaleFactor.y, 1 / mScaleFactor.z};
        updateOrientedScale();
        // Uses the rotation and oriented scale just inverted. Translation (10, 0, 0) with scale 2
        // becomes scale 0.5 and translation -5, so 16 maps back to 8 - 5 = 3.
        this->mTranslation = transformVector(-origin);
    }
    setFlag(kRotationIdentity, isIdentityRotation(this->mRotation));
    setFlag(kScaleIdentity, isUnitScale(mScaleFactor));
    this->fireChanged();
}

template <typename T>
TransformT<T> TransformT<T>::combine(TransformT const& a, TransformT const& b)
{
    TransformT result;
    result.setTranslation(a.transformPoint(b.transformPoint(Vector3<T>::zero)));
    result.setRotation(a.getRotation() * b.getRotation());
    result.setScaleFactor(a.getScaleFactor().multiplyComponents(b.getScaleFactor()));
    return result;
}

template <typename T>
TransformT<T> TransformT<T>::getInverse(TransformT const& t)
{
    TransformT inverted(t);
    inverted.invert();
    return inverted;
}

template <typename T>
void TransformT<T>::assign(TransformT const& other)
{
    // Written directly, without an event of its own, so listeners called by the setters below
    // already see the new order.
    mOperationsOrder = other.mOperationsOrder;
    setScaleFactor(other.mScaleFactor);
    setCenter(other.mCenter);
    setScaleOrientation(other.mScaleOrientation);
    this->setTranslation(other.getTranslation());
    setRotation(other.getRotation());
}

template <typename T>
void TransformT<T>::postMultiply(TransformT const& other)
{
    // The combined transform is finished before assign touches this object, so other may be this
    // object itself. It carries the default order, centre and orientation, which this transform
    // takes on as well.
    assign(combine(*this, other));
}

template <typename T>
void TransformT<T>::preMultiply(TransformT const& other)
{
    assign(combine(other, *this));
}

// Matches the extern template declaration in the header; the member definitions live here, so
// another element type needs its own instantiation.
template class TransformT<float>;

} // namespace zopMath
