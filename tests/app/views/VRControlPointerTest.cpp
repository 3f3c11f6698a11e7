/*
 * Checks the ray pointer through the scene nodes it exposes: the root node's enabled flag and
 * render phase, the ray transform's scale and translation, and the pixels of the ray's texture.
 * Each test builds its own pointer, calls its setters and reads the nodes back. The two helpers
 * read the texture image and take its list of changed rows.
 */
#include "app/views/VRControlPointer.h"

#include "graphics/cTexture.h"
#include "imaging/cImage.h"

#include <gtest/gtest.h>

#include <array>

using Quoravex::VRControlPointer;

namespace
{
std::array<unsigned char, 4> texel(VRControlPointer const& pointer, unsigned x)
{
    std::array<unsigned char, 4> pixel{};
    pointer.getRayNode()->getColorTexture()->getImage()->getPixel(x, 0, pixel.data());
    return pixel;
}

// Whether the texture has rows to upload since the last call.
bool takeChanged(VRControlPointer const& pointer)
{
    // The call takes the pending range, so a second call without a write in between finds kNoRow
    // and gives false.
    uint32_t first = 0;
    uint32_t last = 0;
    pointer.getRayNode()->getColorTexture()->takeChangedRows(first, last);
    return first != zopGraphics::cTexture::kNoRow;
}
} // namespace

TEST(VRControlPointer, StartsHiddenWithoutRayAndAllWhite)
{
    VRControlPointer pointer;
    EXPECT_FALSE(pointer.getRootNode()->isEnabled());
    EXPECT_EQ(pointer.getRootNode()->getName(), zopCore::cString("VRControlPointer"));
    pointer.setIdentifier(7);
    EXPECT_EQ(pointer.getIdentifier(), 0u) << "a hidden pointer names nobody";
    pointer.setEnabled(true);
    EXPECT_EQ(pointer.getIdentifier(), 7u);
    EXPECT_FLOAT_EQ(pointer.getRayTransform()->getScaleFactor().z, 0.0f);
    EXPECT_FLOAT_EQ(pointer.getRayTransform()->getScaleFactor().x, VRControlPointer::kRayRadius);
    // Columns 7 and 8 lie on either side of the border between the start and end colours.
    for (unsigned x : {0u, 7u, 8u, 15u})
        EXPECT_EQ(texel(pointer, x), (std::array<unsigned char, 4>{255, 255, 255, 255})) << x;
}

TEST(VRControlPointer, RayLengthScalesTheTubeAndItsTexture)
{
    VRControlPointer pointer;
    zopMath::RigidBodyTransformT<float> pose;
    pose.setTranslation({1, 2, 3});
    pointer.setRay(pose, 2.0f);
    // The repeat length is one over the ray length: 1 / 2.0 = 0.5. A zero length has no such
    // value, so only the z scale follows it.
    EXPECT_FLOAT_EQ(pointer.getRayNode()->getTextureRepeatLength(), 0.5f);
    EXPECT_FLOAT_EQ(pointer.getRayTransform()->getScaleFactor().z, 2.0f);
    EXPECT_FLOAT_EQ(pointer.getRayTransform()->getTranslation().y, 2.0f);
    pointer.setRay(pose, 0.0f);
    EXPECT_FLOAT_EQ(pointer.getRayNode()->getTextureRepeatLength(), 0.5f)
        << "a zero length keeps the last scale";
    EXPECT_FLOAT_EQ(pointer.getRayTransform()->getScaleFactor().z, 0.0f);
}

TEST(VRControlPointer, ColoursFillTheTwoHalvesAndPickThePass)
{
    VRControlPointer pointer;
    // Takes the rows pending since construction, so that the next answer depends on setStartColor
    // alone.
    takeChanged(pointer);
    pointer.setStartColor({1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(takeChanged(pointer));
    pointer.setStartColor({1.0f, 0.0f, 0.0f});
    EXPECT_FALSE(takeChanged(pointer)) << "the same colour writes nothing";
    pointer.setEndColor({0.0f, 0.0f, 1.0f, 0.5f});
    EXPECT_EQ(texel(pointer, 7), (std::array<unsigned char, 4>{255, 0, 0, 255}));
    EXPECT_EQ(texel(pointer, 8)[2], 255);
    EXPECT_EQ(texel(pointer, 8)[0], 0);
    EXPECT_LT(texel(pointer, 15)[3], 255);
    // An end alpha of 0.5 moves the root node to the transparent phase, and an alpha of 1 brings
    // it back to all phases.
    EXPECT_EQ(pointer.getRootNode()->getRenderPhase(), zopGraphics::kRenderPhaseTransparent);
    pointer.setEndColor({0.0f, 0.0f, 1.0f, 1.0f});
    EXPECT_EQ(pointer.getRootNode()->getRenderPhase(), zopGraphics::kRenderPhaseAll);
}
