/*
 * Checks that a raw hit on a slice becomes a plane hit carrying the label stored in the slice's
 * label image at that place, and that no hit results on label 0, beside the slice or without a raw
 * hit, slice or label image. The fixture ties one validator to one slice, and pick() hands it a
 * ray with a ready-made hit. The last test installs the validator on the slice's node and goes
 * through a renderer instead.
 */
#include "PickingRenderer.h"
#include "graphics/HitRecords.h"
#include "graphics/HitTesting.h"
#include "graphics/cRenderer.h"
#include "graphics/cSeparator.h"
#include "graphics/cSliceVisualization.h"
#include "graphics/cTexture.h"
#include "imaging/cImage.h"
#include "volumeapp/PlaneHit.h"
#include "volumeapp/cCrossSectionPlaneHitValidator.h"

#include <gtest/gtest.h>

#include <memory>

using zopMath::Vector3;
using zopVolumeApp::cCrossSectionPlaneHitValidator;
using zopVolumeApp::PlaneHit;

namespace
{

constexpr uint16_t kLabel = 1234;

// A coronal slice, the unit square at z = 0, whose 4 x 4 label image holds
// kLabel in its left half and background in its right half.
class CrossSectionPlaneHitValidator : public testing::Test
{
protected:
    CrossSectionPlaneHitValidator()
    {
        mValidator.setSliceVisualization(mSlice);
        auto mask = std::make_shared<zopImaging::cImage>(
            zopImaging::cImage::Size{4, 4}, zopImaging::kColorSpaceG, zopImaging::kComponentUInt16);
        // Fills columns 0 and 1 of 4. The slice spans -0.5 to 0.5, so x = -0.3 falls at 0.2 * 4 =
        // 0.8, in column 0, and x = 0.3 at 3.2, in column 3, which stays 0. All rows are alike, so
        // y does not matter.
        for (unsigned y = 0; y < 4; ++y)
            for (unsigned x = 0; x < 2; ++x)
                mask->setPixel(x, y, &kLabel);
        mSlice->getMaskImageTexture()->setImage(mask);
    }

    // A ray straight down onto the slice at (x, y) with a raw hit where it lands.
    cCrossSectionPlaneHitValidator::HitPtr pick(float x, float y, bool withRawHit = true)
    {
        // The ray starts one unit above the slice. Its direction has length 2, but the raw hit
        // states the distance as 1, in world units.
        Vector3<float> const origin{x, y, 1};
        Vector3<float> const direction{0, 0, -2};
        cCrossSectionPlaneHitValidator::HitPtr raw;
        if (withRawHit)
            raw = std::make_unique<zopGraphics::GeometryHit>(mSlice->getNode(0), Vector3<float>{x, y, 0},
                                                             Vector3<float>{0, 0, 1}, 1.0f);
        return mValidator.testRay(mSlice->getNode(0), {}, origin, direction, {origin, direction},
                                  std::move(raw));
    }

    std::shared_ptr<zopGraphics::cSliceVisualization> mSlice =
        std::make_shared<zopGraphics::cSliceVisualization>("", "coronal");
    cCrossSectionPlaneHitValidator mValidator{1};
};

} // namespace

TEST_F(CrossSectionPlaneHitValidator, HitOnALabelBecomesAPlaneHitCarryingIt)
{
    EXPECT_TRUE(mValidator.handlesHitTest());
    EXPECT_TRUE(mValidator.testsChildren());
    cCrossSectionPlaneHitValidator::HitPtr const hit = pick(-0.3f, 0.1f);
    // A null hit also casts to null, so the assertion below catches both a missing hit and one of
    // another type.
    auto const* plane = dynamic_cast<PlaneHit const*>(hit.get());
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->getObject(), 1);
    EXPECT_EQ(plane->getType(), 2);
    EXPECT_EQ(plane->getIndex(), -1);
    EXPECT_EQ(plane->getHitObject(), 1);
    EXPECT_EQ(plane->getStructureId(), kLabel);
    EXPECT_EQ(plane->getDistance(), 1.0f);
    EXPECT_EQ(plane->getLocation(), (Vector3<float>{-0.3f, 0.1f, 0}));
    EXPECT_EQ(plane->getNormal(), (Vector3<float>{0, 0, 1}));
    EXPECT_EQ(plane->getNode(), mSlice->getNode(0));

    // The clone keeps the label; a reset clears it.
    std::unique_ptr<kwrGeometry::HitInfo> copy = plane->clone();
    auto* copied = dynamic_cast<PlaneHit*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getStructureId(), kLabel);
    copied->reset();
    EXPECT_EQ(copied->getStructureId(), 0);
}

TEST_F(CrossSectionPlaneHitValidator, NoHitOnBackgroundOutsideTheSliceOrWithoutAnything)
{
    EXPECT_EQ(pick(0.3f, 0.1f), nullptr) << "label 0";
    // 0.7 lies past the slice's edge at 0.5, so the raw hit passed in is not enough to give a
    // result.
    EXPECT_EQ(pick(0.7f, 0.1f), nullptr) << "beside the slice";
    EXPECT_EQ(pick(-0.3f, 0.1f, false), nullptr) << "no raw hit";

    mValidator.setSliceVisualization(nullptr);
    EXPECT_EQ(pick(-0.3f, 0.1f), nullptr) << "no slice";
}

TEST_F(CrossSectionPlaneHitValidator, NoHitBeforeALabelImageExists)
{
    // Exchanges the validator's slice for one whose label texture was given no image. The raw hit
    // still comes from mSlice.
    mValidator.setSliceVisualization(std::make_shared<zopGraphics::cSliceVisualization>("", "coronal"));
    EXPECT_EQ(pick(-0.3f, 0.1f), nullptr);
}

TEST_F(CrossSectionPlaneHitValidator, RendererPicksReachTheLabelThroughTheSliceNode)
{
    std::shared_ptr<zopGraphics::cNode> const slice = mSlice->getNode(0);
    // The copy keeps the slice that the fixture's constructor set on mValidator.
    slice->setHitTester(std::make_shared<cCrossSectionPlaneHitValidator>(mValidator));
    slice->setHitInfo(1, 2, 0);
    auto root = std::make_shared<zopGraphics::cSeparator>("Root");
    root->addNode(slice);
    cPickingRenderer renderer;
    // Both flags are needed: the shape test yields the raw hit, without which the validator
    // returns nothing, and the other flag lets the node's own tester turn it into a plane hit.
    int32_t const flags = zopGraphics::kHitTestShapes | zopGraphics::kHitTestOwnTesters;

    auto const hit = renderer.hitTest(root, {-0.3f, 0.1f, 1}, {0, 0, -2}, flags);
    auto const* plane = dynamic_cast<PlaneHit const*>(hit.get());
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->getStructureId(), kLabel);
    EXPECT_EQ(plane->getObject(), 1);
    EXPECT_EQ(renderer.hitTest(root, {0.3f, 0.1f, 1}, {0, 0, -2}, flags), nullptr);
    // The tester holds the slice that holds the node.
    slice->setHitTester(nullptr);
}
