/*
 * Drives a UI manager with real views and checks what reaches them: arrow keys, standard views,
 * the stereo window, paired cross sections and the colour volume of the auxiliary areas. The key
 * tests share a fixture with three areas side by side, where the position passed with a key
 * decides which camera turns. Results are read from the cameras and scenes themselves. The later
 * tests build their own managers with only the panes they need, and listen to events to count how
 * often a change is reported.
 */
#include "../state/StateServicesScope.h"
#include "app/base/QRXProperty.h"
#include "app/datasets/cDatasetManager.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/uimanager/cUIManager.h"
#include "app/views/cCrossSectionArea.h"
#include "app/views/cCrossSectionView.h"
#include "app/views/cModelSceneView.h"
#include "app/views/cProsectionArea.h"
#include "app/views/cProsectionSceneView.h"
#include "graphics/cCamera.h"
#include "ui/cContainer.h"
#include "ui/cGraphicsView3D.h"
#include "ui/cKeyEvent.h"
#include "ui/cKeyType.h"
#include "ui/cWindow.h"
#include "volumeapp/cCrossSectionScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

using namespace Quoravex;

namespace
{

// The 3D view, the axial cross section and the prosection area side by side,
// 400 x 600 each, in a 1200 x 600 main window; a dataset is current.
class UIManagerKeysTest : public ::testing::Test
{
protected:
    // Creates and initializes in one expression, so that the area can be made in a member
    // initializer.
    static std::shared_ptr<cProsectionArea> makeProsectionArea()
    {
        auto area = cProsectionArea::create();
        area->initialize();
        return area;
    }

    UIManagerKeysTest()
    {
        sUIManagerPanes panes;
        panes.mAreas[1] = mView;
        panes.mAreas[2] = mCrossSection;
        panes.mAreas[8] = mProsection;
        // The dataset manager is in place before the UI manager is constructed, and its change
        // event is fired at the end of the constructor.
        mServices->mDatasetManager = mDatasets;
        mManager = std::make_shared<cUIManager>(mWindow, nullptr, panes);
        auto const background = mManager->getBackgroundPanel();
        background->setBounds({0, 0, 1200, 600});
        std::pair<std::shared_ptr<zopUI::cComponent>, int> const columns[] = {
            {mView, 0}, {mCrossSection, 400}, {mProsection, 800}};
        for (auto const& [area, x] : columns)
            background->addComponent(area);
        // Placed once all are in: adding a component lays the panel out again.
        for (auto const& [area, x] : columns)
            area->setBounds({x, 0, 400, 600});
        // Both cameras start 100 from the origin on the z axis with y up, the pose from which
        // turnedDegrees measures.
        for (auto* camera : {mView->getCamera().get(), prosectionCamera()})
        {
            camera->setPosition({0, 0, 100});
            camera->lookAt({0, 0, 0}, {0, 1, 0});
        }
        // The current dataset is kept in two places, the services and the property store, and
        // listeners learn of it only through the event. The three steps belong together, and the
        // test without a dataset undoes them in the same way.
        mServices.setCurrentDataset(mDataset);
        QRXPropertyStore::setProperty(QRXProperty::kCurrentDataset, mDataset);
        mDatasets->mDatasetChangedEvent.fire(mDataset, nullptr);
    }
    ~UIManagerKeysTest() override { QRXPropertyStore::removeProperty(QRXProperty::kCurrentDataset); }

    // Sends a key press straight to the manager. The position is in window coordinates and stands
    // for the pointer, so its x selects the column.
    bool press(int key, int modifiers, zopUI::Location position)
    {
        return mManager->handleViewKey(
            zopUI::cKeyEvent(zopUI::kKeyPressed, 0, key, modifiers, false, nullptr), position);
    }
    // A borrowed pointer, valid as long as the prosection view keeps this camera.
    zopGraphics::cCamera* prosectionCamera() const
    {
        return mProsection->getProsectionSceneView()->getCamera().get();
    }
    // The camera's turn about the view's centre since the start, in degrees.
    static float turnedDegrees(zopGraphics::cCamera const& camera)
    {
        // Measures the angle between the camera's position and the z axis, so it holds only for
        // turns about the origin from the start pose. It has no sign, which is why the direction
        // of a turn is checked on x and y.
        zopMath::Vector3<float> const position = camera.getPosition();
        float const length =
            std::sqrt(position.x * position.x + position.y * position.y + position.z * position.z);
        // Rounding can push the quotient just past 1, where acos would give NaN.
        return std::acos(std::clamp(position.z / length, -1.0f, 1.0f)) * 180.0f / std::numbers::pi_v<float>;
    }

    cStateServicesScope mServices;
    std::shared_ptr<cDatasetManager> mDatasets = std::make_shared<cDatasetManager>();
    std::shared_ptr<zopUI::cFrame> mWindow = zopUI::cFrame::create("Main");
    std::shared_ptr<cModelSceneView> mView =
        std::make_shared<cModelSceneView>(std::initializer_list<zopVolumeApp::PinSetType>{});
    std::shared_ptr<cCrossSectionArea> mCrossSection = std::make_shared<cCrossSectionArea>(2, 0);
    std::shared_ptr<cProsectionArea> mProsection = makeProsectionArea();
    // An identifier and a version are enough to have a dataset current; the path leads to no data.
    std::shared_ptr<cQuoravexDataset> mDataset = std::make_shared<cQuoravexDataset>(
        json11::Json::object{{"identifier", "qrm-test"}, {"datasetVersion", "1.0"}},
        zopIO::cPath("/nonexistent"));
    std::shared_ptr<cUIManager> mManager;
};

} // namespace

TEST_F(UIManagerKeysTest, ArrowKeysOverThe3DOrProsectionViewTurnItByFiveDegrees)
{
    struct sCase
    {
        int mKey;
        float mY; // the sign of the camera's move along y (turns about x), or 0
        float mX; // the same along x (turns about y)
    };
    // In the order of the view index below, so that 1 - view is the camera that must not move.
    zopGraphics::cCamera* const cameras[] = {mView->getCamera().get(), prosectionCamera()};
    for (int const view : {0, 1})
        for (sCase const c : {sCase{zopUI::kKeyUp, -1, 0}, sCase{zopUI::kKeyDown, 1, 0},
                              sCase{zopUI::kKeyLeft, 0, 1}, sCase{zopUI::kKeyRight, 0, -1}})
        {
            for (auto* camera : cameras)
            {
                // Both cameras go back to the start before each key, or the turns of 5 degrees
                // would add up.
                camera->setPosition({0, 0, 100});
                camera->lookAt({0, 0, 0}, {0, 1, 0});
            }
            // 100 lies in the 3D column, 0 to 399, and 900 in the prosection column, 800 to 1199.
            int const x = view == 0 ? 100 : 900;
            EXPECT_TRUE(press(c.mKey, 0, {x, 300})) << c.mKey << " at " << x;
            zopGraphics::cCamera const& turned = *cameras[view];
            EXPECT_NEAR(turnedDegrees(turned), 5.0f, 0.01f) << c.mKey << " at " << x;
            EXPECT_NEAR(turnedDegrees(*cameras[1 - view]), 0.0f, 1e-3f) << "the other view stays";
            // The camera moves on a circle of radius 100, so 5 degrees shift it by 100 * sin(5°),
            // about 8.72. The up key gives y -8.72 and the left key x +8.72.
            float const moved = 100 * std::sin(5 * std::numbers::pi_v<float> / 180);
            EXPECT_NEAR(turned.getPosition().y, c.mY * moved, 0.01f) << c.mKey << " at " << x;
            EXPECT_NEAR(turned.getPosition().x, c.mX * moved, 0.01f) << c.mKey << " at " << x;
        }
}

TEST_F(UIManagerKeysTest, TheProsectionViewTurnsToStandardViewsAndByShares)
{
    // The angle is a share of a full turn: 0.25 gives 90 degrees.
    mManager->rotateProsectionView({0, 1, 0}, 0.25f);
    EXPECT_NEAR(turnedDegrees(*prosectionCamera()), 90.0f, 0.01f);
    EXPECT_NEAR(turnedDegrees(*mView->getCamera()), 0.0f, 1e-3f);
    // A direction out of range is read as 2, as for the 3D view.
    for (auto const& [direction, like] : {std::pair{0, 0}, std::pair{4, 4}, std::pair{9, 2}})
    {
        mManager->setProsectionStandardView(direction);
        // The 3D view serves as the reference: given the listed direction, it must look the same
        // way as the prosection.
        mManager->setStandardView(like);
        zopMath::Vector3<float> const a = prosectionCamera()->getViewDirection();
        zopMath::Vector3<float> const b = mView->getCamera()->getViewDirection();
        EXPECT_NEAR((a - b).length(), 0.0f, 1e-4f) << direction;
    }
}

TEST_F(UIManagerKeysTest, KeysAreLeftAloneWithAModifierOutsideTheAreasOrWithoutADataset)
{
    EXPECT_FALSE(press(zopUI::kKeyUp, zopUI::kModifierShift, {100, 300}));
    EXPECT_FALSE(press(zopUI::kKeyUp, zopUI::kModifierControl, {100, 300}));
    // The window is 1200 wide, so 1300 lies to the right of the three areas.
    EXPECT_FALSE(press(zopUI::kKeyUp, 0, {1300, 300}));
    EXPECT_FALSE(press(zopUI::kKeyPageUp, 0, {100, 300}));
    // Only a press turns the view; the release of the same key is left alone.
    EXPECT_FALSE(mManager->handleViewKey(
        zopUI::cKeyEvent(zopUI::kKeyReleased, 0, zopUI::kKeyUp, 0, false, nullptr), {100, 300}));
    mServices.setCurrentDataset(nullptr);
    QRXPropertyStore::removeProperty(QRXProperty::kCurrentDataset);
    mDatasets->mDatasetChangedEvent.fire(nullptr, mDataset);
    EXPECT_FALSE(press(zopUI::kKeyUp, 0, {100, 300}));
    // One check at the end covers the refused keys above, since any turn would have moved the
    // camera from its start.
    EXPECT_NEAR(turnedDegrees(*mView->getCamera()), 0.0f, 1e-3f);
}

TEST(UIManagerStereo, TheSecondWindowMirrorsThe3DViewInStereoUntilSwitchedOff)
{
    sUIManagerPanes panes;
    panes.mAreas[1] = std::make_shared<cModelSceneView>(std::initializer_list<zopVolumeApp::PinSetType>{});
    auto const second = zopUI::cFrame::create("Second");
    cUIManager manager(zopUI::cFrame::create("Main"), second, panes);
    std::vector<bool> fired;
    // The address of the list serves as the key of the connection. The list is destroyed before
    // the manager, so it is disconnected below before an event could write to it.
    manager.mStereoChanged.connect(&fired, [&](bool enabled) { fired.push_back(enabled); });

    ASSERT_TRUE(manager.getStereoView());
    EXPECT_EQ(manager.getStereoView()->getParent(), second);
    EXPECT_TRUE(manager.isStereoEnabled());
    // Switched off twice, yet only the first call changes anything, so one event is expected.
    manager.setStereoEnabled(false);
    manager.setStereoEnabled(false);
    EXPECT_FALSE(manager.isStereoEnabled());
    EXPECT_EQ(fired, std::vector<bool>{false});
    manager.mStereoChanged.disconnect(&fired);

    cUIManager single(zopUI::cFrame::create("Main"), nullptr, sUIManagerPanes{});
    // Without a second window there is nowhere to show stereo, and the request is ignored without
    // an error.
    single.setStereoEnabled(true);
    EXPECT_FALSE(single.isStereoEnabled());
}

// The axial area and its auxiliary partner show the same view: a change of
// either reaches the other, and the coordinator reports the axial area's once.
TEST(UIManagerPartners, MainAndAuxiliaryCrossSectionsFollowEachOther)
{
    sUIManagerPanes panes;
    // Axis 2 for both; they differ in the colour volume, 0 for the main area and 1 for the
    // auxiliary one.
    auto const axial = std::make_shared<cCrossSectionArea>(2, 0);
    auto const auxAxial = std::make_shared<cCrossSectionArea>(2, 1);
    panes.mAreas[kAreaAxial] = axial;
    panes.mAreas[kAreaAuxAxial] = auxAxial;
    cUIManager manager(zopUI::cFrame::create("Main"), nullptr, panes);
    std::vector<std::pair<int, float>> reported;
    manager.mViewScaleChanged.connect(&reported, [&](int axis, float scale, zopMath::Vector2<float> const&)
                                      { reported.emplace_back(axis, scale); });
    auto const& auxScene = *auxAxial->getCrossSectionView()->getCrossSectionScene();
    auto& axialScene = *axial->getCrossSectionView()->getCrossSectionScene();

    // Two scenes turn, but the listener must hear of it once, with axis 2 and the new value.
    manager.setCrossSectionViewScale(2, 0.5f);
    EXPECT_FLOAT_EQ(auxScene.getViewRotation(), 0.5f);
    EXPECT_FLOAT_EQ(manager.getCrossSectionViewScale(2), 0.5f);
    EXPECT_EQ(reported, (std::vector<std::pair<int, float>>{{2, 0.5f}}));

    // The change now starts at the auxiliary scene. It must pass to the main area and stop there;
    // handing it back and forth would add further reports.
    auxAxial->getCrossSectionView()->getCrossSectionScene()->setViewRotationAndOffset({3, 4}, -0.25f);
    EXPECT_FLOAT_EQ(axialScene.getViewRotation(), -0.25f);
    EXPECT_EQ(reported.size(), 2u) << "the axial area's change is reported once";
    EXPECT_EQ(reported.back(), (std::pair<int, float>{2, -0.25f}));

    // The offset moves by only 0.005, too little to count as a new view.
    axialScene.setViewRotationAndOffset({3.005f, 4}, -0.25f);
    EXPECT_EQ(reported.size(), 2u) << "the same view reports nothing";
    EXPECT_FLOAT_EQ(manager.getCrossSectionViewScale(1), 0.0f) << "no coronal area";
    manager.mViewScaleChanged.disconnect(&reported);
}

// The auxiliary areas show the colour volume the manager is given; the main
// areas keep showing the first.
TEST(UIManagerAuxiliaryAreas, FollowTheirColourVolumeIndex)
{
    sUIManagerPanes panes;
    uint32_t const axes[] = {2, 1, 0};
    for (int i = 0; i < 3; ++i)
    {
        panes.mAreas[kAreaAxial + i] = std::make_shared<cCrossSectionArea>(axes[i], 0);
        panes.mAreas[kAreaAuxAxial + i] = std::make_shared<cCrossSectionArea>(axes[i], 1);
    }
    cUIManager manager(nullptr, nullptr, panes);
    // Reads the six areas in id order, the three main ones first and then the three auxiliary
    // ones. This relies on the ids being consecutive.
    auto const shown = [&]
    {
        std::vector<uint64_t> indices;
        for (int id = kAreaAxial; id <= kAreaAuxSagittal; ++id)
            indices.push_back(manager.getCrossSectionAreaById(id)
                                  ->getCrossSectionView()
                                  ->getCrossSectionScene()
                                  ->getColorVolumeIndex());
        return indices;
    };
    // The manager starts with the same index that the auxiliary areas were built with.
    ASSERT_EQ(manager.getAuxColorVolumeIndex(), 1u);
    manager.setAuxColorVolumeIndex(2);
    EXPECT_EQ(manager.getAuxColorVolumeIndex(), 2u);
    EXPECT_EQ(shown(), (std::vector<uint64_t>{0, 0, 0, 2, 2, 2}));
}
