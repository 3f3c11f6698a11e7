#pragma once

#include "math/Matrix4.h"
#include "math/Vector3.h"

#include <cmath>

namespace zopMath
{

// A rotation stored as x, y, z, w (vector part first). A new quaternion is the
// identity (0, 0, 0, 1).
template <typename T>
struct QuaternionT
{
    T x{};
    T y{};
    T z{};
    T w{1};

    static const QuaternionT identity;

    constexpr QuaternionT() = default;
    constexpr QuaternionT(T xValue, T yValue, T zValue, T wValue) : x(xValue), y(yValue), z(zValue), w(wValue)
    {
    }
    constexpr QuaternionT(Vector3<T> const& v, T wValue) : x(v.x), y(v.y), z(v.z), w(wValue) {}

    constexpr bool operator==(QuaternionT const&) const = default;

    constexpr Vector3<T> vectorPart() const { return {x, y, z}; }
    constexpr T squaredNorm() const { return x * x + y * y + z * z + w * w; }
    constexpr QuaternionT conjugate() const { return {-x, -y, -z, w}; }

    // The conjugate divided by the squared norm; (0, 0, 0, 0) when that is 0.
    constexpr QuaternionT inverse() const
    {
        T const n = squaredNorm();
        if (n == 0)
            return {0, 0, 0, 0};
        return {-x / n, -y / n, -z / n, w / n};
    }

    // Hamilton product, this on the left: (this * b) rotates by b first.
    constexpr QuaternionT operator*(QuaternionT const& b) const
    {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
                w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
    }

    // v' = v (2w^2 - 1) + 2 (u.v) u + 2w (u x v) with u the vector part.
    constexpr Vector3<T> rotateVector(Vector3<T> const& v) const
    {
        Vector3<T> const u = vectorPart();
        return v * (2 * w * w - 1) + u * (2 * u.dot(v)) + u.cross(v) * (2 * w);
    }

    // The rotation by angle (radians) about the axis; the axis is normalised. A
    // zero axis gives the identity: (0, 0, 0, cos(angle / 2)) alone would not be
    // a rotation but a scaling by cos(angle).
    static QuaternionT fromAxisAngle(Vector3<T> axis, T angle)
    {
        if (axis.normalize() == 0)
            return identity;
        return {axis * std::sin(angle / 2), std::cos(angle / 2)};
    }

    // The axis (unit, or zero for no rotation) and angle (radians) of the
    // normalised quaternion.
    void toAxisAngle(Vector3<T>& axis, T& angle) const
    {
        axis = vectorPart();
        T const vectorLength = axis.normalize();
        angle = 2 * std::atan2(vectorLength, w);
    }

    // The rotation of the upper-left 3x3 block of m (trace method; the branch of
    // the largest diagonal element when the trace is not positive). The block is
    // not normalised first: a block that also scales gives no unit quaternion.
    static QuaternionT fromMatrix(Matrix4<T> const& m)
    {
        T const rows[3][3] = {
            {m(0, 0), m(1, 0), m(2, 0)}, {m(0, 1), m(1, 1), m(2, 1)}, {m(0, 2), m(1, 2), m(2, 2)}};
        return fromRows(rows);
    }

    // The rotation that turns the x axis onto X, the y axis onto Y and the z axis
    // onto the forward direction, where X and Y follow from the up direction (or
    // from the fallback when forward and up are parallel within 1e-5). Degenerate
    // directions give the identity.
    static QuaternionT fromDirections(Vector3<T> const& forward, Vector3<T> const& up,
                                      Vector3<T> const& fallback)
    {
        constexpr T kParallel = T(1e-5);
        Vector3<T> xAxis = up.cross(forward);
        Vector3<T> yAxis;
        if (xAxis.normalize() >= kParallel)
        {
            yAxis = forward.cross(xAxis);
            yAxis.normalize();
        }
        else
        {
            yAxis = forward.cross(fallback);
            if (yAxis.normalize() < kParallel)
                return identity;
            xAxis = yAxis.cross(forward);
            xAxis.normalize();
        }
        T const rows[3][3] = {
            {xAxis.x, xAxis.y, xAxis.z}, {yAxis.x, yAxis.y, yAxis.z}, {forward.x, forward.y, forward.z}};
        return fromRows(rows);
    }

    // The shortest rotation that turns one direction onto another. Opposite
    // directions (cosine at most -0.9999988) give a half turn about an axis
    // perpendicular to the first; a zero direction gives the identity.
    static QuaternionT rotationBetween(Vector3<T> from, Vector3<T> to)
    {
        if (from.normalize() == 0 || to.normalize() == 0)
            return identity;
        T const cosine = from.dot(to);
        if (cosine <= T(-0.9999988))
        {
            Vector3<T> axis = from.cross({1, 0, 0});
            if (axis.normalize() < T(1e-3))
            {
                axis = from.cross({0, 1, 0});
                axis.normalize();
            }
            return {axis, 0};
        }
        QuaternionT q(from.cross(to), 1 + cosine);
        T const n = std::sqrt(q.squaredNorm());
        return {q.x / n, q.y / n, q.z / n, q.w / n};
    }

private:
    // The quaternion of the rotation whose matrix has the given rows transposed,
    // i.e. whose rows are the images of the x, y and z axes.
    static QuaternionT fromRows(T const (&m)[3][3])
    {
        T const trace = m[0][0] + m[1][1] + m[2][2];
        if (trace > 0)
        {
            T const s = std::sqrt(trace + 1);
            T const k = T(0.5) / s;
            return {(m[1][2] - m[2][1]) * k, (m[2][0] - m[0][2]) * k, (m[0][1] - m[1][0]) * k, s / 2};
        }
        int i = m[0][0] < m[1][1] ? 1 : 0;
        if (m[2][2] > m[i][i])
            i = 2;
        int const j = (i + 1) % 3;
        int const k = (j + 1) % 3;
        T const s = std::sqrt(m[i][i] - (m[j][j] + m[k][k]) + 1);
        T const t = T(0.5) / s;
        T components[3];
        components[i] = s / 2;
        components[j] = (m[i][j] + m[j][i]) * t;
        components[k] = (m[i][k] + m[k][i]) * t;
        return {components[0], components[1], components[2], (m[j][k] - m[k][j]) * t};
    }
};

template <typename T>
const QuaternionT<T> QuaternionT<T>::identity{};

template <typename T>
QuaternionT<T> inverseQuaternion(QuaternionT<T> const& q)
{
    return q.inverse();
}

// Rotates v in place by q.
template <typename T>
void rotateVector(QuaternionT<T> const& q, Vector3<T>& v)
{
    v = q.rotateVector(v);
}

// Whether replacing the rotation current by proposed changes it only
// negligibly: of the vector part of current * conjugate(proposed), the
// component with the largest binary exponent (the last of x, y, z on a tie) is
// below 1e-4 in magnitude.
template <typename T>
bool isNegligibleRotationChange(QuaternionT<T> const& current, QuaternionT<T> const& proposed)
{
    Vector3<T> const d = (current * proposed.conjugate()).vectorPart();
    int chosen = 0;
    for (int i = 1; i < 3; ++i)
        if (std::ilogb(d[i]) >= std::ilogb(d[chosen]))
            chosen = i;
    return std::fabs(d[chosen]) < T(1e-4);
}

template <typename T>
void Matrix4<T>::setRotation(QuaternionT<T> const& q)
{
    T const s = 2 / q.squaredNorm();
    Matrix4& m = *this;
    m(0, 0) = 1 - s * (q.y * q.y + q.z * q.z);
    m(0, 1) = s * (q.x * q.y - q.z * q.w);
    m(0, 2) = s * (q.x * q.z + q.y * q.w);
    m(1, 0) = s * (q.x * q.y + q.z * q.w);
    m(1, 1) = 1 - s * (q.x * q.x + q.z * q.z);
    m(1, 2) = s * (q.y * q.z - q.x * q.w);
    m(2, 0) = s * (q.x * q.z - q.y * q.w);
    m(2, 1) = s * (q.y * q.z + q.x * q.w);
    m(2, 2) = 1 - s * (q.x * q.x + q.y * q.y);
}

} // namespace zopMath
