#include "app/datasets/cQuoravexDataset.h"
#include "app/shell/QRXProperty.h"
#include "app/shell/cUIManager.h"
#include "app/views/cCrossSectionArea.h"
#include "app/views/cModelSceneView.h"
#include "graphics/cCamera.h"
#include "ui/cContainer.h"
#include "ui/cGraphicsView3D.h"
#include "ui/cKeyEvent.h"
#include "ui/cKeyType.h"
#include "ui/cWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

using namespace Quoravex;

namespace
{

// The 3D view on the left half of an 800 x 600 main window, the axial cross
// section on the right half; a dataset is current.
class UIManagerKeysTest : public ::testing::Test
{
protected:
    UIManagerKeysTest()
    {
        sUIManagerPanes panes;
        panes.mAreas[1] = mView;
        panes.mAreas[2] = mCrossSection;
        mManager = std::make_shared<cUIManager>(mWindow, nullptr, panes);
        auto const background = mManager->getBackgroundPanel();
        background->setBounds({0, 0, 800, 600});
        for (auto const& [area, x] : {std::pair<std::shared_ptr<zopUI::cComponent>, int>{mView, 0},
                                      std::pair<std::shared_ptr<zopUI::cComponent>, int>{mCrossSection, 400}})
        {
            background->addComponent(area);
            area->setBounds({x, 0, 400, 600});
        }
        auto& camera = *mView->getCamera();
        camera.setPosition({0, 0, 100});
        camera.lookAt({0, 0, 0}, {0, 1, 0});
        QRXPropertyStore::setProperty(QRXProperty::kCurrentDataset, mDataset);
    }
    ~UIManagerKeysTest() override { QRXPropertyStore::removeProperty(QRXProperty::kCurrentDataset); }

    bool press(int key, int modifiers, zopUI::Location position)
    {
        return mManager->handleViewKey(
            zopUI::cKeyEvent(zopUI::kKeyPressed, 0, key, modifiers, false, nullptr), position);
    }
    // The camera's turn about the view's centre since the start, in degrees.
    float turnedDegrees() const
    {
        zopMath::Vector3<float> const position = mView->getCamera()->getPosition();
        float const length =
            std::sqrt(position.x * position.x + position.y * position.y + position.z * position.z);
        return std::acos(std::clamp(position.z / length, -1.0f, 1.0f)) * 180.0f / std::numbers::pi_v<float>;
    }

    std::shared_ptr<zopUI::cFrame> mWindow = zopUI::cFrame::create("Main");
    std::shared_ptr<cModelSceneView> mView =
        std::make_shared<cModelSceneView>(std::initializer_list<zopVolumeApp::PinSetType>{});
    std::shared_ptr<cCrossSectionArea> mCrossSection = std::make_shared<cCrossSectionArea>(2, 0);
    std::shared_ptr<cQuoravexDataset> mDataset = std::make_shared<cQuoravexDataset>(
        json11::Json::object{{"identifier", "qrm-test"}, {"datasetVersion", "1.0"}},
        zopIO::cPath("/nonexistent"));
    std::shared_ptr<cUIManager> mManager;
};

} // namespace

TEST_F(UIManagerKeysTest, ArrowKeysOverThe3DViewTurnItByFiveDegrees)
{
    struct sCase
    {
        int mKey;
        float mY; // the sign of the camera's move along y (turns about x), or 0
        float mX; // the same along x (turns about y)
    };
    for (sCase const c : {sCase{zopUI::kKeyUp, -1, 0}, sCase{zopUI::kKeyDown, 1, 0},
                          sCase{zopUI::kKeyLeft, 0, 1}, sCase{zopUI::kKeyRight, 0, -1}})
    {
        mView->getCamera()->setPosition({0, 0, 100});
        mView->getCamera()->lookAt({0, 0, 0}, {0, 1, 0});
        EXPECT_TRUE(press(c.mKey, 0, {100, 300})) << c.mKey;
        EXPECT_NEAR(turnedDegrees(), 5.0f, 0.01f) << c.mKey;
        zopMath::Vector3<float> const position = mView->getCamera()->getPosition();
        EXPECT_NEAR(position.y, c.mY * 100 * std::sin(5 * std::numbers::pi_v<float> / 180), 0.01f) << c.mKey;
        EXPECT_NEAR(position.x, c.mX * 100 * std::sin(5 * std::numbers::pi_v<float> / 180), 0.01f) << c.mKey;
    }
}

TEST_F(UIManagerKeysTest, KeysAreLeftAloneWithAModifierOutsideTheAreasOrWithoutADataset)
{
    EXPECT_FALSE(press(zopUI::kKeyUp, zopUI::kModifierShift, {100, 300}));
    EXPECT_FALSE(press(zopUI::kKeyUp, zopUI::kModifierControl, {100, 300}));
    EXPECT_FALSE(press(zopUI::kKeyUp, 0, {900, 300}));
    EXPECT_FALSE(press(zopUI::kKeyPageUp, 0, {100, 300}));
    EXPECT_FALSE(mManager->handleViewKey(
        zopUI::cKeyEvent(zopUI::kKeyReleased, 0, zopUI::kKeyUp, 0, false, nullptr), {100, 300}));
    QRXPropertyStore::removeProperty(QRXProperty::kCurrentDataset);
    EXPECT_FALSE(press(zopUI::kKeyUp, 0, {100, 300}));
    EXPECT_NEAR(turnedDegrees(), 0.0f, 1e-3f);
}

TEST(UIManagerStereo, TheSecondWindowMirrorsThe3DViewInStereoUntilSwitchedOff)
{
    sUIManagerPanes panes;
    panes.mAreas[1] = std::make_shared<cModelSceneView>(std::initializer_list<zopVolumeApp::PinSetType>{});
    auto const second = zopUI::cFrame::create("Second");
    cUIManager manager(zopUI::cFrame::create("Main"), second, panes);
    std::vector<bool> fired;
    manager.mStereoChanged.connect(&fired, [&](bool enabled) { fired.push_back(enabled); });

    ASSERT_TRUE(manager.getStereoView());
    EXPECT_EQ(manager.getStereoView()->getParent(), second);
    EXPECT_TRUE(manager.isStereoEnabled());
    manager.setStereoEnabled(false);
    manager.setStereoEnabled(false);
    EXPECT_FALSE(manager.isStereoEnabled());
    EXPECT_EQ(fired, std::vector<bool>{false});
    manager.mStereoChanged.disconnect(&fired);

    cUIManager single(zopUI::cFrame::create("Main"), nullptr, sUIManagerPanes{});
    single.setStereoEnabled(true);
    EXPECT_FALSE(single.isStereoEnabled());
}
