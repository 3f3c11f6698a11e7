/*
 * Tests quaternion and matrix arithmetic with hand-computed values and by checking the two types
 * against each other. The quaternion tests settle product order, the half-angle form and the
 * results for degenerate input. The matrix tests build on them, turning quaternions into matrices
 * and back, then multiplying and inverting the results. Comparisons go through two helpers, one of
 * which accepts a quaternion and its negation as equal.
 */
#include "math/Matrix4.h"
#include "math/QuaternionT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace zopMath;

using Quaternion = QuaternionT<float>;
using Vec3 = Vector3<float>;

namespace
{

constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

// The tolerance is absolute and applies to each component separately, so the default suits vectors
// with a length of a few units.
void expectVectorNear(Vec3 const& actual, Vec3 const& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Equal up to the sign, which does not change the rotation.
void expectSameRotation(Quaternion const& actual, Quaternion const& expected)
{
    // The four-component dot product is negative when the two quaternions have opposite signs. For
    // (0, 0, 0, -1) against the identity it is -1, so expected is negated before the comparison.
    float const sign =
        actual.w * expected.w + actual.x * expected.x + actual.y * expected.y + actual.z * expected.z < 0
            ? -1.0f
            : 1.0f;
    EXPECT_NEAR(actual.x, sign * expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, sign * expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, sign * expected.z, 1e-5f);
    EXPECT_NEAR(actual.w, sign * expected.w, 1e-5f);
}

} // namespace

TEST(QuaternionTest, HamiltonProductRotatesRightOperandFirst)
{
    Quaternion const aboutZ = Quaternion::fromAxisAngle({0, 0, 1}, kHalfPi);
    Quaternion const aboutX = Quaternion::fromAxisAngle({1, 0, 0}, kHalfPi);
    Vec3 const v(0, 1, 0);
    // The turn about X takes (0, 1, 0) to (0, 0, 1), which the turn about Z leaves alone. In the
    // opposite order the result would be (-1, 0, 0), so this vector tells the two orders apart.
    expectVectorNear((aboutZ * aboutX).rotateVector(v), aboutZ.rotateVector(aboutX.rotateVector(v)));
    expectVectorNear(aboutZ.rotateVector({1, 0, 0}), {0, 1, 0});
    expectVectorNear((aboutZ * aboutX).rotateVector(v), {0, 0, 1});
}

TEST(QuaternionTest, InverseDividesConjugateBySquaredNorm)
{
    EXPECT_EQ(inverseQuaternion(Quaternion(0, 0, 0, 0)), Quaternion(0, 0, 0, 0));
    // A quaternion that is not of unit length separates the inverse from the conjugate: w = 2
    // divided by the squared norm 4 gives 0.5.
    EXPECT_EQ(inverseQuaternion(Quaternion(0, 0, 0, 2)), Quaternion(0, 0, 0, 0.5f));
    EXPECT_EQ(Quaternion(1, 2, 3, 4).conjugate(), Quaternion(-1, -2, -3, 4));
    Quaternion const q = Quaternion::fromAxisAngle({1, 2, 3}, 0.7f);
    expectSameRotation(q * q.inverse(), Quaternion::identity);
}

TEST(QuaternionTest, AxisAngleNormalisesTheAxisAndAZeroAxisDoesNotTurn)
{
    // A quarter turn stores the sine and cosine of 45 degrees, both sqrt(0.5). Without
    // normalising, the axis of length 3 would make z three times too large.
    float const half = std::sqrt(0.5f);
    expectSameRotation(Quaternion::fromAxisAngle({0, 0, 3}, kHalfPi), Quaternion(0, 0, half, half));
    // Without the identity here, (0, 0, 0, cos 45 degrees) would shrink every vector to nothing.
    EXPECT_EQ(Quaternion::fromAxisAngle(Vec3::zero, kHalfPi), Quaternion::identity);
}

TEST(QuaternionTest, FromDirectionsTestVector)
{
    expectSameRotation(Quaternion::fromDirections({0, 1, 0}, {0, 0, -1}, {1, 0, 0}),
                       Quaternion(-0.70710677f, 0, 0, 0.70710677f));
    // expectSameRotation would also accept the negated quaternion, so x and w are compared
    // directly to settle the sign.
    Quaternion const q = Quaternion::fromDirections({0, 1, 0}, {0, 0, -1}, {1, 0, 0});
    EXPECT_NEAR(q.x, -0.70710677f, 1e-6f);
    EXPECT_NEAR(q.w, 0.70710677f, 1e-6f);
    EXPECT_EQ(Quaternion::fromDirections({0, 0, 0}, {0, 0, -1}, {1, 0, 0}), Quaternion::identity);
}

TEST(QuaternionTest, FromDirectionsUsesFallbackWhenForwardAndUpAreParallel)
{
    // Up is parallel to forward: the fallback gives Y = F x R.
    Quaternion const q = Quaternion::fromDirections({0, 0, 1}, {0, 0, 2}, {1, 0, 0});
    expectVectorNear(q.rotateVector({0, 0, 1}), {0, 0, 1});
    expectVectorNear(q.rotateVector({0, 1, 0}), {0, 1, 0});
    // Fallback parallel as well: identity.
    EXPECT_EQ(Quaternion::fromDirections({0, 0, 1}, {0, 0, 1}, {0, 0, -1}), Quaternion::identity);
}

TEST(QuaternionTest, FromMatrixInvertsSetRotationInEveryBranch)
{
    // Trace positive, then each diagonal element the largest (half turns about x, y, z).
    Quaternion const cases[] = {
        Quaternion::fromAxisAngle({1, 2, 3}, 0.5f),
        Quaternion::fromAxisAngle({1, 0.1f, 0.2f}, 3.0f),
        Quaternion::fromAxisAngle({0.1f, 1, -0.2f}, 3.0f),
        Quaternion::fromAxisAngle({-0.2f, 0.1f, 1}, 3.0f),
    };
    // The trace of a rotation is 1 + 2 cos(angle): about 2.76 at 0.5 radians, but about -0.98 at 3
    // radians, which forces the last three cases past the positive-trace path.
    for (Quaternion const& q : cases)
    {
        Matrix4<float> m;
        m.setRotation(q);
        expectSameRotation(Quaternion::fromMatrix(m), q);
    }
}

TEST(QuaternionTest, RotationBetweenDirections)
{
    Vec3 const from(1, 0, 0);
    Vec3 const to(0, 2, 2);
    expectVectorNear(Quaternion::rotationBetween(from, to).rotateVector(from),
                     Vec3(0, 1, 1) / std::sqrt(2.0f));
    // Opposite directions have a zero cross product and leave the axis open. Only the image is
    // checked, so any perpendicular axis passes.
    expectVectorNear(Quaternion::rotationBetween(from, -from).rotateVector(from), -from);
    EXPECT_EQ(Quaternion::rotationBetween(Vec3::zero, to), Quaternion::identity);
}

TEST(QuaternionTest, NegligibleChangeUsesComponentWithLargestExponent)
{
    Quaternion const current = Quaternion::identity;
    EXPECT_TRUE(isNegligibleRotationChange(current, Quaternion(0.00005f, 0, 0, 1)));
    // The negated identity is the same rotation and must count as no change.
    EXPECT_TRUE(isNegligibleRotationChange(current, Quaternion(0, 0, 0, -1)));
    EXPECT_FALSE(isNegligibleRotationChange(current, Quaternion(0, 0.0002f, 0, 1)));
    // 1.5e-4 and 0.9e-4 lie in different binades: the larger counts.
    EXPECT_FALSE(isNegligibleRotationChange(current, Quaternion(0.00015f, 0, 0.00009f, 1)));
    // 1.1e-4 and 0.7e-4 share an exponent: the later one (z) counts.
    EXPECT_TRUE(isNegligibleRotationChange(current, Quaternion(0.00011f, 0, 0.00007f, 1)));
}

TEST(Matrix4Test, LayoutProductAndInverse)
{
    Matrix4<float> translation;
    translation.setTranslation({1, 2, 3});
    EXPECT_EQ(translation[3], 1);
    EXPECT_EQ(translation[7], 2);
    EXPECT_EQ(translation[11], 3);
    Vector4<float> const moved = translation * Vector4<float>(1, 1, 1, 1);
    EXPECT_EQ(moved, Vector4<float>(2, 3, 4, 1));

    Matrix4<float> rotation;
    rotation.setRotation(Quaternion::fromAxisAngle({0, 0, 1}, kHalfPi));
    Matrix4<float> m = translation * rotation;
    // The right factor acts first: (1, 0, 0) turns to (0, 1, 0), then moves by (1, 2, 3) to (1, 3,
    // 3).
    Vector4<float> const p = m * Vector4<float>(1, 0, 0, 1);
    expectVectorNear(p.xyz(), {1, 3, 3});

    Matrix4<float> inverse = m;
    // invert() returns the determinant, which is 1 for a rotation with a translation.
    EXPECT_NEAR(inverse.invert(), 1, 1e-6f);
    Matrix4<float> const product = m * inverse;
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product[i], Matrix4<float>::identity[i], 1e-6f);

    Matrix4<float> copy = m;
    copy.multiply(inverse);
    EXPECT_EQ(copy, product);
}

TEST(Matrix4Test, InvertsAGeneralMatrix)
{
    // The bottom row is not (0, 0, 0, 1), so an inversion that handles affine matrices alone would
    // fail here.
    Matrix4<double> const m(std::array<double, 16>{2, -1, 0, 3, 1, 4, -2, 0, 0, 5, 1, -1, 3, 0, 2, 1});
    Matrix4<double> inverse = m;
    EXPECT_NEAR(inverse.invert(), -103, 1e-9);
    for (Matrix4<double> const& product : {m * inverse, inverse * m})
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(product[i], Matrix4<double>::identity[i], 1e-12) << i;
}

TEST(Matrix4Test, SingularMatrixBecomesZero)
{
    Matrix4<float> m;
    // One zero on the diagonal makes the determinant 0. The elements that were not zero must be
    // cleared as well.
    m(2, 2) = 0;
    EXPECT_EQ(m.invert(), 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], 0);
}
