#pragma once

#include "math/Matrix4.h"
#include "math/QuaternionT.h"
#include "math/RigidBodyTransformT.h"
#include "math/Vector3.h"

#include <array>
#include <span>

namespace zopMath
{

// A rigid-body transform with a centre C, a per-component scale factor S, a
// scale orientation O and an operations order. With translation T and rotation
// R a point p maps to
//   "RotateScale" (order 0):     T + O S O^-1 (C + R (p - C))
//   "ScaleRotate" (other value): T + C + R O S O^-1 (p - C)
// Identity flags record which of rotation (bit 0), scale (bit 1) and scale
// orientation (bit 2) are the identity. Every setter fires the change event
// (inherited) once when it changes a value.
template <typename T>
class TransformT : public RigidBodyTransformT<T>
{
public:
    static constexpr int kRotateScale = 0;
    static constexpr int kScaleRotate = 1;

    static constexpr int kRotationIdentity = 1;
    static constexpr int kScaleIdentity = 2;
    static constexpr int kScaleOrientationIdentity = 4;

    // Changes below this are ignored by the scale setter; it is also the
    // margin of the identity flags.
    static constexpr T kScaleEpsilon = T(1.1920929e-7);

    static const TransformT identity;

    TransformT() = default;
    // The pose's translation and rotation, scale (1, 1, 1), no orientation, no centre.
    explicit TransformT(RigidBodyTransformT<T> const& pose);
    TransformT(TransformT const& other) = default;
    // Copies every value; fires once when a value changed.
    TransformT& operator=(TransformT const& other);

    using RigidBodyTransformT<T>::setRotation;
    void setIdentity() override;
    void setRotation(QuaternionT<T> const& rotation) override;

    // Replaces the transform by its inverse: the centre becomes 0, the rotation
    // its inverse, the scale its reciprocal (taking the scale orientation along)
    // and the translation the image of the old origin's negated image. Fires
    // once. A zero scale component gives infinities.
    void invert() override;
    // The 4x4 matrix of the point mapping: T O S O^-1 C R C^-1 ("RotateScale") or
    // T C R O S O^-1 C^-1 ("ScaleRotate"), with C the translation by the centre.
    Matrix4<T> getMatrix() const override;
    // Translation and rotation from the matrix; centre 0, scale 1 and no
    // orientation (a scale in the matrix is not taken over).
    virtual void setFromMatrix(Matrix4<T> const& m);
    // The linear part of the point mapping: scale (with its orientation) and
    // rotation in the operations order, no translation, no centre.
    Vector3<T> transformVector(Vector3<T> const& v) const override;
    Vector3<T> transformPoint(Vector3<T> const& p) const override;
    virtual void setCenter(Vector3<T> const& center);
    virtual void setScaleFactor(Vector3<T> const& scale);
    virtual void setScaleOrientation(QuaternionT<T> const& orientation);
    // angle in radians; the axis is normalised (a zero axis gives the identity).
    virtual void setScaleOrientation(Vector3<T> const& axis, T angle);
    // this := combine(this, other): other applied first.
    virtual void postMultiply(TransformT const& other);
    // this := combine(other, this): this applied first.
    virtual void preMultiply(TransformT const& other);

    // The point whose image is p.
    Vector3<T> inverseTransformPoint(Vector3<T> const& p) const;
    // Maps every point of `points` into the element of `out` at the same index
    // (the two may be the same span) through the affine matrix of the point
    // mapping, built once for the whole batch. Spans of different sizes throw
    // zopCore::cExceptionBase.
    void transformPoints(std::span<Vector3<T> const> points, std::span<Vector3<T>> out) const;

    void setOperationsOrder(int order);
    int getOperationsOrder() const { return mOperationsOrder; }
    Vector3<T> const& getCenter() const { return mCenter; }
    Vector3<T> const& getScaleFactor() const { return mScaleFactor; }
    QuaternionT<T> const& getScaleOrientation() const { return mScaleOrientation; }
    int getIdentityFlags() const { return mIdentityFlags; }

    // Copies the operations order, then sets scale factor, centre, scale
    // orientation, translation and rotation through the setters, in this order.
    void assign(TransformT const& other);

    // a after b (b applied first): translation where the origin lands, rotation
    // Ra * Rb, scale Sa * Sb. Centre, orientation and order are not taken over,
    // so with centres, orientations or non-uniform scale under a rotation the
    // result approximates the composition.
    static TransformT combine(TransformT const& a, TransformT const& b);
    // A copy (without listeners) that is inverted.
    static TransformT getInverse(TransformT const& t);

private:
    bool storeScaleOrientation(QuaternionT<T> const& orientation);
    void setFlag(int flag, bool set);
    bool isRotateScale() const { return mOperationsOrder == kRotateScale; }
    // O S O^-1 v (through the matrix kept up to date by the setters) and its
    // inverse O S^-1 O^-1 v.
    Vector3<T> orientedScale(Vector3<T> const& v) const;
    void updateOrientedScale();
    Vector3<T> inverseOrientedScale(Vector3<T> const& v) const;
    Vector3<T> inverseTransformVector(Vector3<T> const& v) const;

    int mOperationsOrder = kRotateScale;
    Vector3<T> mCenter;
    Vector3<T> mScaleFactor{1, 1, 1};
    QuaternionT<T> mScaleOrientation;
    // O S O^-1 row by row, so that mapping a point costs one rotation.
    std::array<T, 9> mOrientedScale{1, 0, 0, 0, 1, 0, 0, 0, 1};
    int mIdentityFlags = kRotationIdentity | kScaleIdentity | kScaleOrientationIdentity;
};

extern template class TransformT<float>;

} // namespace zopMath
