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

    // Replaces the matrix by its inverse (the adjugate divided by the
    // determinant) and returns the determinant. When the determinant is exactly
    // 0 the matrix becomes all zeros.
    T invert();

private:
    std::array<T, 16> mElements;
};

template <typename T>
const Matrix4<T> Matrix4<T>::identity{};

template <typename T>
T Matrix4<T>::invert()
{
    std::array<T, 16> const& m = mElements;
    std::array<T, 16> inv;
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];

    T const determinant = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (determinant == 0)
    {
        mElements.fill(0);
        return determinant;
    }
    for (int i = 0; i < 16; ++i)
        mElements[i] = inv[i] / determinant;
    return determinant;
}

} // namespace zopMath
