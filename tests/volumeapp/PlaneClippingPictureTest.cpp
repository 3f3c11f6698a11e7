/*
 * Renders a sphere through the plane clipping shader and counts lit pixels to see which half the
 * plane cut away. The fixture builds the scene once and prepares the clipping each time the skin
 * starts drawing. renderWith sets a clip state, recomputes the planes, renders and returns the
 * counts for the two halves. The test compares both clip states with the unclipped picture.
 */
#include "BuiltinScenes.h"
#include "SceneRendering.h"
#include "graphics/AppearanceNodes.h"
#include "graphics/cSeparator.h"
#include "volumeapp/cMeshModel.h"
#include "volumeapp/cPlane.h"
#include "volumeapp/cPlaneClipping.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zopVolumeApp;

namespace
{

// Lit pixels above and below the middle row.
struct sHalves
{
    uint32_t upper = 0;
    uint32_t lower = 0;
};

sHalves litHalves(zopImaging::cImage const& image)
{
    sHalves halves;
    for (uint32_t y = 0; y < image.getHeight(); ++y)
        for (uint32_t x = 0; x < image.getWidth(); ++x)
        {
            // Rows are stepped by getRowBytes because they may be padded; a pixel takes four
            // bytes, of which the first three are summed.
            uint8_t const* pixel = image.getConstData() + size_t(y) * image.getRowBytes() + 4 * x;
            if (pixel[0] + pixel[1] + pixel[2] < 30)
                continue;
            (y < image.getHeight() / 2 ? halves.upper : halves.lower) += 1;
        }
    return halves;
}

// A sphere drawn as the skin under the clipping program, cut by one plane
// through its centre whose slice normal points up the screen.
struct PlaneClippingPicture : ::testing::Test
{
    PlaneClippingPicture()
    {
        mSettings.width = 64;
        mSettings.height = 64;
        mSettings.camera.eye = zopMath::Vector3<float>{0, 0, 5};
        mMaterial->setColor({0.8f, 0.6f, 0.5f});
        // Order matters: the program and the material must come before the skin, so that they are
        // in effect when it is drawn.
        mRoot->addNodes({mClipping.getProgram(), mMaterial, mSkin});
        mSkin->renderBegin.connect(this,
                                   [this](zopGraphics::cNode&, zopGraphics::RenderState& state)
                                   {
                                       // prepareCollection sets the plane count to zero and
                                       // prepareSkin sets it to the computed number, so swapping
                                       // the two calls would draw the sphere unclipped.
                                       mClipping.prepareCollection(state);
                                       mClipping.prepareSkin(state, *mSkin);
                                   });
        zopMath::TransformT<float> placement;
        // A turn of -90 degrees about x, which takes the slice's z axis (0, 0, 1) to (0, 1, 0).
        placement.setRotation({-0.70710677f, 0, 0, 0.70710677f});
        mPlane->setTransform(placement);
        mPlane->setDrawState(kPlaneSliceImage);
    }

    sHalves renderWith(PlaneClipState state)
    {
        mPlane->setClipState(state);
        // The clip state is read here, so it must be set before this call and the planes computed
        // before rendering.
        mClipping.computePlanes({mPlane}, mDataset.get());
        return litHalves(*mRenderer.render(mRoot, mSettings));
    }

    zopRenderTool::cHeadlessRenderer mRenderer;
    zopRenderTool::sRenderSettings mSettings;
    std::shared_ptr<zopGraphics::cMaterial> mMaterial = std::make_shared<zopGraphics::cMaterial>();
    // Takes mMaterial, so it must be declared after it.
    cPlaneClipping mClipping{false, mMaterial};
    std::shared_ptr<cMeshModel> mSkin =
        std::make_shared<cMeshModel>("skin", 1, zopRenderTool::makeSphereMesh(800));
    std::shared_ptr<zopGraphics::cSeparator> mRoot = std::make_shared<zopGraphics::cSeparator>();
    std::shared_ptr<cPlane> mPlane =
        std::make_shared<cPlane>(2, zopMath::Color4<float>(1, 1, 1, 1), "T", zopCore::cString());
    std::shared_ptr<cVolumeAppDataset> mDataset = std::make_shared<cVolumeAppDataset>();
};

} // namespace

TEST_F(PlaneClippingPicture, ClipStatesRemoveOppositeHalvesOfTheSkin)
{
    sHalves const whole = renderWith(kPlaneNoClip);
    // Guards the ratios below: with an empty picture the limits would be meaningless.
    ASSERT_GT(whole.upper, 200u);
    ASSERT_GT(whole.lower, 200u);

    sHalves const front = renderWith(kPlaneClipFront);
    // Integer arithmetic, so the multiplication comes first: 201 * 9 / 10 is 180, while 9 / 10
    // alone would be 0.
    EXPECT_GT(front.upper, whole.upper * 9 / 10) << "the side the slice normal points to stays";
    EXPECT_LT(front.lower, whole.lower / 20);

    sHalves const back = renderWith(kPlaneClipBack);
    EXPECT_LT(back.upper, whole.upper / 20);
    EXPECT_GT(back.lower, whole.lower * 9 / 10);
}
