/*
 * Drives the dock through the ids that its add calls return: those ids later find, set, read and
 * reset the items. The fixture builds a controller with a renderer, a root dock and a size before
 * each test, then the dock under test on top of them. Values go in without a fixed type, so the
 * literal's type matters as much as its number. Callbacks append to local lists, which lets the
 * tests check how often and in what order changes are reported.
 */
#include "OverlayTestSupport.h"

#include "ui/overlay/cControllerContainer.h"
#include "ui/overlay/cDevelopmentDock.h"
#include "ui/overlay/cOverlayControlDock.h"
#include "ui/overlay/cOverlayControlDropDown.h"
#include "ui/overlay/cOverlayControlLabeledControl.h"
#include "ui/overlay/cOverlayController.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zopUI;
using Rect = zopMath::Rectangle<int>;

namespace
{

struct DevelopmentDockFixture : ::testing::Test
{
    std::shared_ptr<cOverlayController> controller = std::make_shared<cOverlayController>();
    std::shared_ptr<cOverlayControlDock> root;
    std::shared_ptr<cDevelopmentDock> dev;

    DevelopmentDockFixture()
    {
        controller->getRootContainer()->setOverlayController(controller);
        controller->setRenderer(
            std::make_shared<cOverlayControlRenderer>(std::make_shared<cRecordingSurface>()));
        root = controller->createRootDock({0, -10});
        controller->setSize({800, 600});
        dev = std::make_shared<cDevelopmentDock>(root, controller);
    }
};

// The value 1 shown in owner units four times the slider's.
float timesFour(float value, bool toOutside)
{
    // The two directions must undo each other. A slider at 0.25 is 1.0 to the owner, and 3.0 from
    // the owner puts the slider at 0.75.
    return toOutside ? value * 4.0f : value / 4.0f;
}

} // namespace

TEST_F(DevelopmentDockFixture, IdsFollowOneCounterAndItemsStackDownward)
{
    unsigned const dock = dev->addSubDock("Dev", "NoSuchImage");
    ASSERT_GT(dock, 0u);
    EXPECT_TRUE(dev->findDock(dock));
    unsigned const button = dev->addButton(dock, "Reset", [] {});
    EXPECT_EQ(button, dock + 1);
    unsigned const slider = dev->addSlider(dock, "", 0.5f, {}, false, {});
    EXPECT_EQ(slider, dock + 2);
    // 0 stands for failure, which is why the first id is asserted to be above it.
    EXPECT_EQ(dev->addButton(12345, "Lost", [] {}), 0u) << "no dock of that id";

    auto const content = std::dynamic_pointer_cast<cOverlayControlContainer>(
        dev->findDock(dock)->getOverlayControls().front());
    ASSERT_TRUE(content);
    // Two controls, so the refused button left nothing behind in this dock.
    ASSERT_EQ(content->getOverlayControls().size(), 2u);
    EXPECT_EQ(content->getOverlayControls()[0]->getBounds(), (Rect{10, 10, 100, 20}));
    // The slider's top is the button's top 10, plus its height 20, plus a gap of 10.
    EXPECT_EQ(content->getOverlayControls()[1]->getBounds(), (Rect{10, 40, 300, 30}));
    // The widest item, 300, with a margin of 10 on each side. The height is the slider's bottom
    // edge, 40 + 30, plus 10 below it.
    EXPECT_EQ(content->getBounds().width, 320);
    EXPECT_EQ(content->getBounds().height, 80);

    cDevelopmentDock other(root, controller);
    // The refused button used up no number: the ids given out so far are dock, dock + 1 and dock +
    // 2.
    EXPECT_EQ(other.addSubDock("More", "NoSuchImage"), dock + 3) << "every developer dock shares the counter";
}

TEST_F(DevelopmentDockFixture, SlidersConvertReportTrackingAndReset)
{
    unsigned const dock = dev->addSubDock("Dev", "NoSuchImage");
    std::vector<std::pair<float, bool>> changes;
    unsigned const id = dev->addSlider(
        dock, "Scale: %.1f", 1.0f, [&changes](float v, bool tracking) { changes.emplace_back(v, tracking); },
        true, timesFour);
    auto const slider = dev->findSlider(id);
    ASSERT_TRUE(slider);
    // The label is not part of the slider but belongs to the control that is its parent.
    auto const pair = std::dynamic_pointer_cast<cOverlayControlLabeledControl>(slider->getParentContainer());
    ASSERT_TRUE(pair);
    // The start value 1.0 is in owner units, so the slider holds 1.0 / 4. The label shows the
    // owner's number, and setting the start value reports no change.
    EXPECT_FLOAT_EQ(slider->getValue(), 0.25f);
    EXPECT_EQ(pair->getLabel(), zopCore::cString("Scale: 1.0"));
    EXPECT_TRUE(changes.empty());

    slider->setTracking(true);
    slider->setValue(0.5f);
    slider->setTracking(false);
    // Starting a drag reports the value as it stands, 0.25 * 4. The move to 0.5 reports 2.0 as
    // still tracking, and the end repeats 2.0 with false so that a listener can tell the final
    // value.
    EXPECT_EQ(changes, (std::vector<std::pair<float, bool>>{{1.0f, true}, {2.0f, true}, {2.0f, false}}));
    EXPECT_EQ(pair->getLabel(), zopCore::cString("Scale: 2.0"));

    changes.clear();
    dev->setValue(id, 3.0f);
    // The units differ by direction: setValue takes the owner's 3.0, while getValue gives the
    // slider's own 3.0 / 4.
    EXPECT_FLOAT_EQ(dev->getValue(id), 0.75f);
    EXPECT_EQ(changes, (std::vector<std::pair<float, bool>>{{3.0f, false}}));
    // The literal 3 is an int, and any_cast wants the exact type without converting, so a missing
    // f suffix ends in an exception.
    EXPECT_THROW(dev->setValue(id, 3), boost::bad_any_cast);
    dev->resetValue(id);
    EXPECT_FLOAT_EQ(dev->getValue(id), 0.25f);
}

TEST_F(DevelopmentDockFixture, DropDownsSelectByValueAndResetPerDock)
{
    unsigned const first = dev->addSubDock("One", "NoSuchImage");
    unsigned const second = dev->addSubDock("Two", "NoSuchImage");
    std::vector<zopCore::cString> chosen;
    unsigned const poses =
        dev->addDropDown(first, {"Standing", "Sitting", "Lying"}, "Pose",
                         [&chosen](unsigned long, zopCore::cString item) { chosen.push_back(item); });
    unsigned const height = dev->addSlider(first, "", 0.5f, {}, false, {});
    unsigned const elsewhere = dev->addSlider(second, "", 0.5f, {}, false, {});

    dev->setValue(poses, 1ul);
    dev->setValue(poses, 1ul);
    // The list has three entries, so 2 is the last valid index.
    dev->setValue(poses, 7ul);
    EXPECT_EQ(chosen, (std::vector<zopCore::cString>{"Sitting", "Sitting"}))
        << "a valid index reports even when selected already; one beyond the list changes nothing";

    dev->setValue(height, 0.9f);
    dev->setValue(elsewhere, 0.9f);
    dev->resetValues(first);
    EXPECT_EQ(dev->findDropDown(poses)->getSelectedIndex(), 0ul);
    EXPECT_FLOAT_EQ(dev->getValue(height), 0.5f);
    EXPECT_FLOAT_EQ(dev->getValue(elsewhere), 0.9f) << "another dock's items keep their values";
}

TEST_F(DevelopmentDockFixture, ARotationPanelReportsTheAxisAndAngleOutsideDrags)
{
    unsigned const dock = dev->addSubDock("Dev", "NoSuchImage");
    unsigned const before = dev->addButton(dock, "Reset", [] {});
    std::vector<std::pair<zopMath::QuaternionT<float>, bool>> rotations;
    dev->addRotationPanel(dock, 0.0f, {0, 0, 1}, true,
                          [&rotations](zopMath::QuaternionT<float> q, bool tracking)
                          { rotations.emplace_back(q, tracking); });
    // The panel uses up two ids after the button's: first the axis choice, then the angle slider.
    unsigned const axes = before + 1, angle = before + 2;
    dev->setValue(angle, 90.0f);
    ASSERT_EQ(rotations.size(), 1u);
    // A quaternion holds the sine of half the angle: 90 degrees is pi / 2, half of that is 0.25 *
    // pi, and the sine is about 0.707.
    EXPECT_NEAR(rotations[0].first.x, std::sin(0.25f * 3.14159265f), 1e-5f) << "about X first";

    dev->findSlider(angle)->setTracking(true);
    EXPECT_EQ(rotations.size(), 1u) << "nothing while a drag is in progress";
    dev->findSlider(angle)->setTracking(false);
    // Cleared after the drag has ended, so that the count below covers the change of axis alone.
    rotations.clear();
    // Index 1 is Y. The angle stays at 90 degrees, so the rotation moves over to y with the same
    // half-angle sine and cosine, both sqrt(0.5).
    dev->setValue(axes, 1ul);
    ASSERT_EQ(rotations.size(), 1u);
    auto const& q = rotations[0].first;
    float const half = std::sqrt(0.5f);
    EXPECT_NEAR(q.x, 0.0f, 1e-6f);
    EXPECT_NEAR(q.y, half, 1e-5f);
    EXPECT_NEAR(q.z, 0.0f, 1e-6f);
    EXPECT_NEAR(q.w, half, 1e-5f);
    EXPECT_FALSE(rotations[0].second);
}
