#include "../state/StateServicesScope.h"
#include "TempFolder.h"
#include "app/base/QRXProperty.h"
#include "app/base/SliceShader.h"
#include "app/state/cPlaneManager.h"
#include "app/views/cCrossSectionArea.h"
#include "app/views/cCrossSectionAreaController.h"
#include "app/views/cCrossSectionView.h"
#include "graphics/cFont.h"
#include "io/cFile.h"
#include "utilities/cPreferencesJSON.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <gtest/gtest.h>

#include <cmath>

using Quoravex::cCrossSectionAreaController;
using Quoravex::cCrossSectionView;

namespace
{
zopMath::QuaternionT<float> aboutZ(float degrees)
{
    float const half = degrees * 3.14159265f / 360.0f;
    return {0, 0, std::sin(half), std::cos(half)};
}
} // namespace

// A turned section keeps its number: "---" only while the plane misses the volume.
TEST(CrossSectionRules, TheSliceLabelNumbersTheSliceUnderTheSectionCentre)
{
    struct sCase
    {
        float position;
        float voxel;
        float degrees;
        bool cuts;
        char const* text;
    };
    // The name the view shows: the label of the application's plane of its axis.
    zopCore::cString const axial = Quoravex::cPlaneManager().getPlane(2)->getLabel();
    for (sCase const row :
         {sCase{10.0f, 2.0f, 0, true, "Axial: 5"}, sCase{0.9f, 2.0f, 0, true, "Axial: 0"},
          sCase{-8.0f, 2.0f, 0, true, "Axial: 0"}, sCase{11.0f, -2.0f, 0, true, "Axial: 6"},
          sCase{10.0f, 0.0f, 0, true, "Axial: 0"}, sCase{10.0f, 2.0f, 0.1f, true, "Axial: 5"},
          sCase{10.0f, 2.0f, 30.0f, true, "Axial: 5"}, sCase{10.0f, 2.0f, 0, false, "Axial: ---"}})
    {
        zopMath::RigidBodyTransformT<float> const section({0, 0, row.position}, aboutZ(row.degrees));
        EXPECT_EQ(cCrossSectionAreaController::sliceText(axial, section, {1, 1, row.voxel}, 2, row.cuts),
                  row.text)
            << row.position << " " << row.voxel << " " << row.degrees;
    }
}

TEST(CrossSectionRules, APlaneCutsTheVolumeWhileVolumeLiesOnBothSides)
{
    zopMath::cBoundingBox<float> const box({0, 0, 0}, {100, 50, 200});
    struct sCase
    {
        zopMath::Vector3<float> point;
        zopMath::Vector3<float> normal;
        bool cuts;
    };
    float const tilted = std::sqrt(0.5f);
    for (sCase const row :
         {sCase{{50, 25, 100}, {0, 0, 1}, true}, sCase{{50, 25, 0}, {0, 0, 1}, true},
          sCase{{50, 25, -1}, {0, 0, 1}, false}, sCase{{50, 25, 201}, {0, 0, 1}, false},
          sCase{{120, 25, 100}, {1, 0, 0}, false},
          // Turned 45 degrees about y: the crossing lies beside the box, the plane still cuts it.
          sCase{{120, 25, 100}, {tilted, 0, tilted}, true},
          sCase{{400, 25, 100}, {tilted, 0, tilted}, false}})
        EXPECT_EQ(cCrossSectionAreaController::cutsBox(row.point, row.normal, box), row.cuts)
            << row.point.x << " " << row.point.z << " " << row.normal.x;
}

TEST(CrossSectionRules, LabelsShareTheViewsHeight)
{
    auto const [structure, slice] = cCrossSectionAreaController::labelBounds(100, 60);
    EXPECT_EQ(structure, (zopMath::Rectangle<float>{4, 4, 92, 22}));
    EXPECT_EQ(slice, (zopMath::Rectangle<float>{4, 34, 92, 22}));
}

TEST(CrossSectionRules, APinTapTogglesItsLabelOnlyWithinOneUnitOfTheSection)
{
    using Action = cCrossSectionView::PinTapAction;
    struct sCase
    {
        float distance;
        int modifiers;
        Action action;
    };
    for (sCase const row :
         {sCase{0.0f, 0, Action::kToggleLabel}, sCase{1.0f, 0, Action::kToggleLabel},
          sCase{1.01f, 0, Action::kMoveSliceToPin}, sCase{0.5f, 4, Action::kMoveSectionToPin},
          sCase{7.0f, 4, Action::kMoveSectionToPin}, sCase{0.5f, 4 | 8, Action::kToggleLabel}})
        EXPECT_EQ(cCrossSectionView::pinTapAction(row.distance, row.modifiers), row.action)
            << row.distance << " " << row.modifiers;
}

TEST(CrossSectionRules, AxisLinesTakeTheirShadeFromKnownBackgrounds)
{
    auto const table = cCrossSectionView::buildBackgroundColorTable(
        {{0, 0, 0}, {1, 1, 1}, {70 / 255.0f, 108 / 255.0f, 128 / 255.0f}, {0.3f, 0.3f, 0.3f}});
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table.at({0, 0, 0}), (std::pair{0.55f, 0.7f}));
    EXPECT_EQ(table.at({1, 1, 1}), (std::pair{0.9f, 0.45f}));
    EXPECT_EQ(table.at({70 / 255.0f, 108 / 255.0f, 128 / 255.0f}), (std::pair{0.65f, 0.51f}));
}

TEST(CrossSectionRules, AShaderFailureSwitchesToTheSecondaryShaderOncePerProcess)
{
    TempFolder folder;
    zopUtilities::cPreferencesJSON preferences(zopIO::cFile(folder.path("preferences.json").c_str()));
    EXPECT_EQ(cCrossSectionView::chooseShader(preferences), "");
    EXPECT_EQ(cCrossSectionView::handleShaderFailure(preferences), cCrossSectionView::kShaderFailedMessage);
    EXPECT_TRUE(preferences.getBool(Quoravex::kSecondaryShaderKey, false));
    EXPECT_EQ(cCrossSectionView::chooseShader(preferences), "SliceVisualizationSample_VS_PS.metal");
    // A second failure in the same process does nothing.
    EXPECT_EQ(cCrossSectionView::handleShaderFailure(preferences), 0);
}

namespace
{
using Quoravex::QRXProperty;
using Store = Quoravex::QRXPropertyStore;

// A cross-section area on the application's plane manager and label font; the
// properties it reads are removed afterwards.
class CrossSectionLabelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Store::setProperty(QRXProperty::kLabelFont, mFont);
        mServices->mPlaneManager = mPlanes;
    }
    void TearDown() override
    {
        mArea.reset();
        for (QRXProperty id :
             {QRXProperty::kLabelFont, QRXProperty::kShowHoverLabelAlways, QRXProperty::kPlaneDrawStateZero})
            Store::removeProperty(id);
    }
    std::shared_ptr<Quoravex::cCrossSectionArea> makeArea(uint32_t axis)
    {
        return mArea = std::make_shared<Quoravex::cCrossSectionArea>(axis, 0);
    }

    std::shared_ptr<zopGraphics::cFont> mFont = std::make_shared<zopGraphics::cFont>("", 13, false, false);
    std::shared_ptr<Quoravex::cPlaneManager> mPlanes = std::make_shared<Quoravex::cPlaneManager>();
    cStateServicesScope mServices;
    std::shared_ptr<Quoravex::cCrossSectionArea> mArea;
};
} // namespace

// While the hover label is shown always, a new label font size is shown in the
// top label ("Font Size: 17"); otherwise the label keeps the structure's name.
TEST_F(CrossSectionLabelsTest, AFontSizeChangeIsShownWhileTheHoverLabelIsShownAlways)
{
    auto const& label = makeArea(2)->getController().getStructureLabel();
    mFont->setSize(15);
    EXPECT_TRUE(label.getText().isEmpty()) << label.getText().toStdString();
    Store::setProperty(QRXProperty::kShowHoverLabelAlways, true);
    mFont->setSize(17);
    EXPECT_EQ(label.getText().toStdString(), "Font Size: 17");
    EXPECT_TRUE(label.isVisible());
    EXPECT_EQ(label.getFont()->getSize(), 17);
}

// The plane manager's plane of the area's axis is not drawn when the
// application asks that the planes start undrawn; otherwise it keeps its state.
TEST_F(CrossSectionLabelsTest, ThePlaneIsUndrawnOnlyWhenAsked)
{
    auto const plane = mPlanes->getPlane(1);
    plane->setDrawState(zopVolumeApp::kPlaneOutline);
    mPlanes->getPlane(0)->setDrawState(zopVolumeApp::kPlaneOutline);
    makeArea(1);
    EXPECT_EQ(plane->getDrawState(), zopVolumeApp::kPlaneOutline);
    Store::setProperty(QRXProperty::kPlaneDrawStateZero, true);
    mArea->getController().setPlaneManager(mPlanes);
    EXPECT_EQ(plane->getDrawState(), zopVolumeApp::kPlaneNotDrawn);
    EXPECT_EQ(mPlanes->getPlane(0)->getDrawState(), zopVolumeApp::kPlaneOutline) << "only its own axis";
}

// The slice label names the plane of the area's own axis, as the plane manager
// labels it; a dataset without a volume has no slice to number.
TEST_F(CrossSectionLabelsTest, TheSliceLabelNamesThePlaneOfTheAreasAxis)
{
    auto const dataset = std::make_shared<zopVolumeApp::cVolumeAppDataset>();
    char const* const names[] = {"Sagittal", "Coronal", "Axial"};
    for (uint32_t axis = 0; axis < 3; ++axis)
    {
        auto& controller = makeArea(axis)->getController();
        controller.setQuoravexDataset(dataset);
        EXPECT_EQ(controller.getSliceLabel().getText().toStdString(), std::string(names[axis]) + ": ---");
        controller.setQuoravexDataset(nullptr);
    }
}
