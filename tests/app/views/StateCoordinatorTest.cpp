#include "SceneCoordinator.h"
#include "graphics/TransformNodes.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using Vec3 = Quoravex::cApplicationStateCoordinator::Vec3;
using Quat = Quoravex::cApplicationStateCoordinator::Quat;

// The three scales go to the sagittal, coronal and axial areas, in that order.
TEST(StateCoordinatorTest, TheViewScalesGoToTheAreasOfTheirAxes)
{
    viewsTest::cSceneCoordinator coordinator;
    coordinator.setCrossSectionViewScales({2, 3, 4});
    EXPECT_EQ(coordinator.mScales, (std::array<float, 3>{2, 3, 4}));
    EXPECT_EQ(coordinator.getCrossSectionViewScales(), Vec3(2, 3, 4));
}

// Without placement nodes nothing is read or changed; with them the scale is
// kept within [1, 3] on every axis, and the reset puts the prosection beside the
// body only when asked and tells the scene's listeners.
TEST(StateCoordinatorTest, AProsectionIsPlacedOnlyThroughTheScenesPlacementNodes)
{
    viewsTest::cSceneCoordinator coordinator;
    Vec3 translation(7, 8, 9);
    Quat rotation(0, 0, 0, 1);
    float scale = 5;
    coordinator.setProsectionPlacement({1, 2, 3}, Quat(0, 1, 0, 0), 2);
    coordinator.getProsectionPlacement(translation, rotation, scale);
    EXPECT_EQ(translation, Vec3(7, 8, 9)) << "no placement node: unchanged";
    EXPECT_FLOAT_EQ(scale, 5);

    auto const placement = std::make_shared<zopGraphics::cTransform>();
    auto const scaling = std::make_shared<zopGraphics::cTransform>();
    coordinator.mScene->setProsectionNodes(placement, scaling);
    int told = 0;
    coordinator.mScene->getPinsChangedEvent().connect(&told, [&](bool) { ++told; });

    coordinator.setProsectionPlacement({1, 2, 3}, Quat(0, 1, 0, 0), 7);
    coordinator.getProsectionPlacement(translation, rotation, scale);
    EXPECT_EQ(translation, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(rotation.y, 1.0f);
    EXPECT_FLOAT_EQ(scale, 3.0f) << "kept within [1, 3]";
    EXPECT_EQ(scaling->getScaleFactor(), Vec3(3, 3, 3));
    coordinator.setProsectionPlacement({1, 2, 3}, Quat(0, 1, 0, 0), 0.2f);
    EXPECT_EQ(scaling->getScaleFactor(), Vec3(1, 1, 1));

    coordinator.resetProsectionView(false);
    EXPECT_EQ(placement->getTranslation(), Vec3(1, 2, 3)) << "without the flag the placement stays";
    EXPECT_EQ(told, 0);
    coordinator.resetProsectionView(true);
    EXPECT_EQ(placement->getTranslation(), Vec3(1000, 0, 750));
    EXPECT_NEAR(placement->getRotation().x, -0.70710677f, 1e-6);
    EXPECT_NEAR(placement->getRotation().w, 0.70710677f, 1e-6);
    EXPECT_EQ(told, 1);
    coordinator.mScene->getPinsChangedEvent().disconnect(&told);
}

} // namespace
