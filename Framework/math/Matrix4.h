#pragma once

#include "math/Vector4.h"

#include <array>

namespace zopMath
{

template <typename T>
struct QuaternionT;

// A 4x4 matrix stored row by row (row r, column c at index 4r + c) and applied
// to column vectors, so the translation of an affine matrix sits in elements 3,
// 7 and 11. A new matrix is the identity.
template <typename T>
class Matrix4
{
public:
    static const Matrix4 identity;

    constexpr Matrix4() : mElements{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}
    constexpr explicit Matrix4(std::array<T, 16> const& rowByRow) : mElements(rowByRow) {}

    static constexpr Matrix4 translation(Vector3<T> const& t)
    {
        Matrix4 m;
        m.setTranslation(t);
        return m;
    }
    static constexpr Matrix4 scale(Vector3<T> const& s)
    {
        Matrix4 m;
        m(0, 0) = s.x;
        m(1, 1) = s.y;
        m(2, 2) = s.z;
        return m;
    }

    constexpr T& operator[](int index) { return mElements[index]; }
    constexpr T const& operator[](int index) const { return mElements[index]; }
    constexpr T& operator()(int row, int column) { return mElements[4 * row + column]; }
    constexpr T const& operator()(int row, int column) const { return mElements[4 * row + column]; }
    constexpr T* data() { return mElements.data(); }
    constexpr T const* data() const { return mElements.data(); }

    constexpr bool operator==(Matrix4 const&) const = default;

    constexpr Matrix4 operator*(Matrix4 const& b) const
    {
        Matrix4 product(std::array<T, 16>{});
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                for (int k = 0; k < 4; ++k)
                    product(r, c) += (*this)(r, k) * b(k, c);
        return product;
    }

    constexpr Vector4<T> operator*(Vector4<T> const& v) const
    {
        Vector4<T> result;
        for (int r = 0; r < 4; ++r)
            result[r] = (*this)(r, 0) * v.x + (*this)(r, 1) * v.y + (*this)(r, 2) * v.z + (*this)(r, 3) * v.w;
        return result;
    }

    // this := this * b.
    constexpr void multiply(Matrix4 const& b) { *this = *this * b; }

    constexpr void setTranslation(Vector3<T> const& t)
    {
        mElements[3] = t.x;
        mElements[7] = t.y;
        mElements[11] = t.z;
    }

    // Writes the rotation of q into the upper-left 3x3 block and leaves the other
    // elements unchanged; q need not be normalised. Defined in QuaternionT.h.
    void setRotation(QuaternionT<T> const& q);

    // Replaces the matrix by its inverse (the adjugate times the reciprocal of
    // the determinant) and returns the determinant. When the determinant is exactly
    // 0 the matrix becomes all zeros.
    T invert();

private:
    std::array<T, 16> mElements;
};

template <typename T>
const Matrix4<T> Matrix4<T>::identity{};

// Cofactor expansion over the 2x2 minors of the lower two rows and of the upper
// two rows, each computed once; one division for the whole matrix.
template <typename T>
T Matrix4<T>::invert()
{
    std::array<T, 16> const& m = mElements;
    // Minors of rows 2 and 3 (columns ij: m2i m3j - m2j m3i).
    T const b01 = m[8] * m[13] - m[9] * m[12];
    T const b02 = m[8] * m[14] - m[10] * m[12];
    T const b03 = m[8] * m[15] - m[11] * m[12];
    T const b12 = m[9] * m[14] - m[10] * m[13];
    T const b13 = m[9] * m[15] - m[11] * m[13];
    T const b23 = m[10] * m[15] - m[11] * m[14];
    // Minors of rows 0 and 1.
    T const a01 = m[0] * m[5] - m[1] * m[4];
    T const a02 = m[0] * m[6] - m[2] * m[4];
    T const a03 = m[0] * m[7] - m[3] * m[4];
    T const a12 = m[1] * m[6] - m[2] * m[5];
    T const a13 = m[1] * m[7] - m[3] * m[5];
    T const a23 = m[2] * m[7] - m[3] * m[6];

    T const determinant = a01 * b23 - a02 * b13 + a03 * b12 + a12 * b03 - a13 * b02 + a23 * b01;
    if (determinant == 0)
    {
        mElements.fill(0);
        return determinant;
    }
    T const r = 1 / determinant;
    std::array<T, 16> const inv{
        (m[5] * b23 - m[6] * b13 + m[7] * b12) * r,     (-m[1] * b23 + m[2] * b13 - m[3] * b12) * r,
        (m[13] * a23 - m[14] * a13 + m[15] * a12) * r,  (-m[9] * a23 + m[10] * a13 - m[11] * a12) * r,
        (-m[4] * b23 + m[6] * b03 - m[7] * b02) * r,    (m[0] * b23 - m[2] * b03 + m[3] * b02) * r,
        (-m[12] * a23 + m[14] * a03 - m[15] * a02) * r, (m[8] * a23 - m[10] * a03 + m[11] * a02) * r,
        (m[4] * b13 - m[5] * b03 + m[7] * b01) * r,     (-m[0] * b13 + m[1] * b03 - m[3] * b01) * r,
        (m[12] * a13 - m[13] * a03 + m[15] * a01) * r,  (-m[8] * a13 + m[9] * a03 - m[11] * a01) * r,
        (-m[4] * b12 + m[5] * b02 - m[6] * b01) * r,    (m[0] * b12 - m[1] * b02 + m[2] * b01) * r,
        (-m[12] * a12 + m[13] * a02 - m[14] * a01) * r, (m[8] * a12 - m[9] * a02 + m[10] * a01) * r,
    };
    mElements = inv;
    return determinant;
}

} // namespace zopMath
