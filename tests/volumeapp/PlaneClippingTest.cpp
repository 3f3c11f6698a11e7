/*
 * Checks the values cPlaneClipping computes and hands to its shader program, without drawing
 * anything. computePlanes turns the planes into packed positions and normals; prepareCollection
 * and prepareSkin then write to the program and the material found in a render state. The tests
 * read the results back from the program's arguments through argumentFloat and clipCount. The
 * states are filled by hand with raw pointers to objects the fixture owns.
 */
#include "graphics/AppearanceNodes.h"
#include "graphics/RenderState.h"
#include "graphics/cShaderProgram.h"
#include "volumeapp/cMeshModel.h"
#include "volumeapp/cPlane.h"
#include "volumeapp/cPlaneClipping.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace zopVolumeApp;
using zopMath::Vector3;

namespace
{

// Argument values are kept as raw words, so the bits are copied into a float rather than converted
// as a number. The index counts single components, so 2 is the z of the first entry; an index past
// the end throws.
float argumentFloat(zopGraphics::cShaderProgram const& program, char const* name, size_t index)
{
    float value = 0;
    std::memcpy(&value, &program.getArgument(name).values.at(index), sizeof value);
    return value;
}

int32_t clipCount(zopGraphics::cShaderProgram const& program)
{
    return int32_t(program.getArgument("clipPlaneCount").values.at(0));
}

std::shared_ptr<cPlane> makePlane(uint32_t axis, float z, PlaneClipState clip)
{
    auto plane = std::make_shared<cPlane>(axis, zopMath::Color4<float>(1, 1, 1, 1), "p", zopCore::cString());
    zopMath::TransformT<float> placement;
    placement.setTranslation({0, 0, z});
    plane->setTransform(placement);
    plane->setDrawState(kPlaneSliceImage);
    plane->setClipState(clip);
    return plane;
}

struct PlaneClippingFixture : ::testing::Test
{
    std::shared_ptr<zopGraphics::cMaterial> mMaterial = std::make_shared<zopGraphics::cMaterial>();
    cPlaneClipping mClipping{false, mMaterial};
    std::shared_ptr<cVolumeAppDataset> mDataset = std::make_shared<cVolumeAppDataset>();
};

} // namespace

TEST_F(PlaneClippingFixture, ProgramDeclaresItsArgumentsAndLoadsItsText)
{
    auto const& program = *mClipping.getProgram();
    EXPECT_EQ(program.getName().toStdString(), "planeClipping");
    EXPECT_TRUE(program.getPixelShaderSource().contains("clipPlanePositions"));
    EXPECT_EQ(program.getArgument("clipPlanePositions").elementCount, 5);
    // The constructor's flag doubles the room in the program from five entries to ten.
    EXPECT_EQ(cPlaneClipping(true, mMaterial).getProgram()->getArgument("clipPlaneNormals").elementCount, 10);
}

TEST_F(PlaneClippingFixture, OnlyClippingPlanesAmongTheFirstFiveFillTheEntries)
{
    // Clipping planes stand at indices 1, 3 and 5. The first two are packed into entries 0 and 1
    // without gaps for the others, and index 5 lies beyond the first five.
    std::vector<std::shared_ptr<cPlane>> planes{
        makePlane(2, 0, kPlaneNoClip),  makePlane(2, 10, kPlaneClipFront),
        makePlane(2, 20, kPlaneNoClip), makePlane(2, 30, kPlaneClipBack),
        makePlane(2, 40, kPlaneNoClip), makePlane(2, 50, kPlaneClipFront)};
    mClipping.computePlanes(planes, mDataset.get());
    ASSERT_EQ(mClipping.getCount(), 2) << "the sixth plane is never looked at";
    EXPECT_EQ(mClipping.getPosition(0).z, 10);
    EXPECT_EQ(mClipping.getPosition(1).z, 30);
    // Clip state 2 stores the reversed normal of clip state 1.
    Vector3<float> const front = mClipping.getNormal(0);
    Vector3<float> const back = mClipping.getNormal(1);
    EXPECT_NEAR(front.length(), 1, 1e-5);
    EXPECT_NEAR((front + back).length(), 0, 1e-5);

    // The earlier two entries must not survive: computing without a dataset resets the count.
    mClipping.computePlanes(planes, nullptr);
    EXPECT_EQ(mClipping.getCount(), 0) << "without a dataset nothing clips";
}

TEST_F(PlaneClippingFixture, NormalsFollowTheDrawnSlice)
{
    struct sCase
    {
        zopMath::QuaternionT<float> rotation;
        Vector3<float> removed;
    };
    // Clip state 1 removes the side opposite the slice's z axis.
    for (sCase const& c :
         {sCase{{0, 0, 0, 1}, {0, 0, -1}}, sCase{{0, 0.70710677f, 0, 0.70710677f}, {-1, 0, 0}},
          sCase{{-0.70710677f, 0, 0, 0.70710677f}, {0, -1, 0}}})
    {
        auto plane = makePlane(2, 0, kPlaneClipFront);
        zopMath::TransformT<float> placement = plane->getTransform();
        placement.setRotation(c.rotation);
        plane->setTransform(placement);
        mClipping.computePlanes({plane}, mDataset.get());
        EXPECT_NEAR((mClipping.getNormal(0) - c.removed).length(), 0, 1e-5) << c.removed.x << c.removed.y;
    }
}

TEST_F(PlaneClippingFixture, CollectionStepWritesEyeSpaceEntriesAndDrawsUnclipped)
{
    mClipping.computePlanes({makePlane(2, 5, kPlaneClipFront)}, mDataset.get());
    zopGraphics::RenderState state;
    // The plane's point at z 5 is moved by -100 to -95 in eye space. The normal is only rotated by
    // this matrix, so its z stays -1.
    state.mModelViewMatrix.setTranslation({0, 0, -100});
    state.mShaderProgram = mClipping.getProgram().get();
    state.mMaterial = mMaterial.get();
    mMaterial->setTransparency(0.5f);
    // A count of 3 and a transparency of 0.5 are set beforehand, so the zeros checked below can
    // only come from prepareCollection.
    mClipping.getProgram()->setArgumentValue("clipPlaneCount", int32_t(3));

    mClipping.prepareCollection(state);
    auto const& program = *mClipping.getProgram();
    EXPECT_EQ(argumentFloat(program, "clipPlanePositions", 2), -95.0f) << "the point moves with the view";
    EXPECT_EQ(argumentFloat(program, "clipPlaneNormals", 2), -1.0f) << "a direction does not move";
    EXPECT_EQ(clipCount(program), 0);
    EXPECT_EQ(mMaterial->getTransparency(), 0.0f);
}

TEST_F(PlaneClippingFixture, SkinStepAppliesThePlanesAndAsksForAFrameWhenNeverDrawnInvisible)
{
    mClipping.computePlanes({makePlane(2, 5, kPlaneClipFront)}, mDataset.get());
    auto mesh = std::make_shared<kwrGeometry::cTriangleMesh>();
    cMeshModel skin("skin", 1, mesh);
    zopGraphics::RenderState state;
    state.mShaderProgram = mClipping.getProgram().get();
    state.mMaterial = mMaterial.get();

    // Transparency is one minus opacity, 1 - 0.25 = 0.75, and the false result means that no
    // further frame is needed.
    skin.setOpacity(0.25f);
    EXPECT_FALSE(mClipping.prepareSkin(state, skin));
    EXPECT_FLOAT_EQ(mMaterial->getTransparency(), 0.75f);
    EXPECT_EQ(clipCount(*mClipping.getProgram()), 1);

    // An opacity of zero is not passed on as full transparency: it stops at 0.95, and the true
    // result asks for another frame.
    skin.setOpacity(0);
    EXPECT_TRUE(mClipping.prepareSkin(state, skin));
    EXPECT_FLOAT_EQ(mMaterial->getTransparency(), 0.95f);

    // Each time the program becomes current it starts unclipped.
    zopGraphics::RenderState next;
    // setShaderProgram makes the program current and thereby resets its count, which prepareSkin
    // had left at 1. The states above assign the member directly and so skip that reset.
    next.setShaderProgram(mClipping.getProgram().get());
    EXPECT_EQ(clipCount(*mClipping.getProgram()), 0);
}
