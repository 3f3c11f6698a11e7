/*
 * Checks the small value types with exact numbers: vectors, insets, colours and bounding boxes.
 * The emphasis is on edge cases that callers depend on, such as normalising a zero vector,
 * rounding and clamping colour channels, and the corner values of an empty box.
 */
#include "math/Color3.h"
#include "math/Color4.h"
#include "math/Inset.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "math/cBoundingBox.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zopMath;

TEST(Vector3Test, ArithmeticCrossAndLength)
{
    Vector3<float> const a(1, 2, 3);
    Vector3<float> const b(4, 5, 6);
    EXPECT_EQ(a + b, Vector3<float>(5, 7, 9));
    EXPECT_EQ(b - a, Vector3<float>(3, 3, 3));
    EXPECT_EQ(2.0f * a, Vector3<float>(2, 4, 6));
    EXPECT_FLOAT_EQ(a.dot(b), 32);
    EXPECT_EQ(Vector3<float>(1, 0, 0).cross({0, 1, 0}), Vector3<float>(0, 0, 1));
    EXPECT_FLOAT_EQ(Vector3<float>(3, 4, 12).length(), 13);
}

TEST(Vector3Test, NormalizeKeepsZeroVectorZero)
{
    Vector3<float> zero = Vector3<float>::zero;
    // normalize() returns the length the vector had before. For a zero vector that is 0, and the
    // division has to be skipped, since NaN components would fail the next comparison.
    EXPECT_EQ(zero.normalize(), 0);
    EXPECT_EQ(zero, Vector3<float>(0, 0, 0));
    Vector3<float> v(0, 3, 4);
    EXPECT_FLOAT_EQ(v.normalize(), 5);
    EXPECT_FLOAT_EQ(v.length(), 1);
}

TEST(Vector2Test, IntegerAndUnsignedForms)
{
    EXPECT_EQ(Vector2<unsigned int>::zero, Vector2<unsigned int>(0, 0));
    EXPECT_EQ(Vector2<int>(-2, 3) + Vector2<int>(2, 1), Vector2<int>(0, 4));
    EXPECT_FLOAT_EQ(Vector2<float>(3, 4).length(), 5);
}

TEST(InsetTest, InnerAreaTakesMarginsOff)
{
    // The margins are left, top, right and bottom: the width is 200 - 10 - 30 = 160 and the height
    // 100 - 20 - 40 = 40.
    Inset<int> const inset{10, 20, 30, 40};
    EXPECT_EQ(inset.innerArea({200, 100}), (Rectangle<int>{10, 20, 160, 40}));
}

TEST(ColorTest, NamedConstants)
{
    EXPECT_EQ(Color4<float>::kClear, Color4<float>(0, 0, 0, 0));
    EXPECT_EQ(Color4<float>::kBlack, Color4<float>(0, 0, 0, 1));
    EXPECT_EQ(Color4<float>::kMagenta, Color4<float>(1, 0, 1, 1));
    EXPECT_EQ(Color4<float>::kGray, Color4<float>(127 / 255.0f, 127 / 255.0f, 127 / 255.0f, 1));
    EXPECT_EQ(Color4<unsigned char>::kCyan, Color4<unsigned char>(0, 255, 255, 255));
    EXPECT_EQ(Color4<unsigned char>::kYellow, Color4<unsigned char>(255, 255, 0, 255));
    EXPECT_EQ(Color4<unsigned char>::kClear, Color4<unsigned char>(0, 0, 0, 0));
    EXPECT_EQ(Color3<float>::kRed, Color3<float>(1, 0, 0));
    EXPECT_EQ(Color3<unsigned char>::kWhite, Color3<unsigned char>(255, 255, 255));
}

TEST(ColorTest, ByteFloatConversionRoundsAndClamps)
{
    // Channels are scaled by 255, rounded and clamped: 0.5 gives 127.5 and so 128, 0.998 gives
    // 254.49 and so 254, while 1.2 and -0.3 end at 255 and 0.
    Color4<unsigned char> const bytes(Color4<float>(0.5f, 1.2f, -0.3f, 0.998f));
    EXPECT_EQ(bytes, Color4<unsigned char>(128, 255, 0, 254));
    EXPECT_EQ(Color4<float>(Color4<unsigned char>::kMagenta), Color4<float>::kMagenta);
    EXPECT_EQ(Color4<unsigned char>(Color4<float>::kGray), Color4<unsigned char>(127, 127, 127, 255));
    EXPECT_EQ(Color3<unsigned char>(Color3<float>(0.2f, 0.4f, 0.6f)), Color3<unsigned char>(51, 102, 153));
}

TEST(BoundingBoxTest, EmptyConventionsAndGrowth)
{
    // An empty box has its corners reversed, minimum at the type's highest value and maximum at
    // its lowest. For unsigned types the lowest is 0, for float it is the negative of the largest
    // value.
    cBoundingBox<unsigned int> box;
    EXPECT_TRUE(box.isEmpty());
    EXPECT_EQ(box.minimum.x, 4294967295u);
    EXPECT_EQ(box.maximum.z, 0u);

    cBoundingBox<float> floatBox;
    EXPECT_EQ(floatBox.minimum.y, 3.4028235e38f);
    EXPECT_EQ(floatBox.maximum.y, -3.4028235e38f);
    // Because of the reversed corners, the first point becomes both minimum and maximum without a
    // special case.
    floatBox.extend({1, -2, 3});
    floatBox.extend({-1, 2, 0});
    EXPECT_FALSE(floatBox.isEmpty());
    EXPECT_EQ(floatBox.minimum, Vector3<float>(-1, -2, 0));
    EXPECT_EQ(floatBox.maximum, Vector3<float>(1, 2, 3));
}
