#include "OverlayTestSupport.h"

#include "graphics/cTextRegion.h"
#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlLabeledControl.h"
#include "ui/overlay/cOverlayControlProgressBar.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zopUI;
using Rect = zopMath::Rectangle<int>;

namespace
{

// "Opacity" measures 56 x 16 on the recording surface; the control is 100 x 24.
struct LabeledControlFixture
{
    LabeledControlFixture(int32_t position, int32_t labelWidth, bool withControl = true)
        : control(withControl ? std::make_shared<cOverlayControlProgressBar>(Rect{0, 0, 100, 24}) : nullptr),
          labeled(std::make_shared<cOverlayControlLabeledControl>("Opacity", control, Rect{}, labelWidth))
    {
        labeled->setLabelPosition(position);
        root->addOverlayControl(labeled);
    }
    void layout() { labeled->layout(renderer); }
    std::shared_ptr<cOverlayControl> label() const { return labeled->getOverlayControls().front(); }

    cRecordingSurface surface;
    cOverlayControlRenderer renderer{std::shared_ptr<zopGraphics::cGraphics2D>(&surface, [](auto*) {})};
    std::shared_ptr<cOverlayControlContainer> root =
        std::make_shared<cOverlayControlContainer>(Rect{0, 0, 600, 400});
    std::shared_ptr<cOverlayControl> control;
    std::shared_ptr<cOverlayControlLabeledControl> labeled;
};

} // namespace

TEST(OverlayLabeledControl, PlacesTheLabelAroundTheControl)
{
    struct sCase
    {
        char const* name;
        int32_t position;
        int32_t labelWidth;
        Rect own, label, control;
    } const cases[] = {
        {"left, measured label", 1, 0, {0, 0, 164, 24}, {0, 0, 56, 24}, {64, 0, 100, 24}},
        {"right, measured label", 2, 0, {0, 0, 164, 24}, {108, 0, 56, 24}, {0, 0, 100, 24}},
        {"left, label width 80", 1, 80, {0, 0, 188, 24}, {0, 0, 80, 24}, {88, 0, 100, 24}},
        {"above", 3, 0, {0, 0, 100, 48}, {0, 0, 100, 16}, {0, 24, 100, 24}},
        {"below (any other position)", 0, 0, {0, 0, 100, 48}, {0, 32, 100, 16}, {0, 0, 100, 24}},
    };
    for (auto const& c : cases)
    {
        LabeledControlFixture f(c.position, c.labelWidth);
        f.layout();
        EXPECT_EQ(f.labeled->getBounds(), c.own) << c.name;
        EXPECT_EQ(f.label()->getBounds(), c.label) << c.name;
        EXPECT_EQ(f.control->getBounds(), c.control) << c.name;
        EXPECT_EQ(f.labeled->getOverlayControls().back(), f.control)
            << c.name << ": the control comes second";
    }
}

// Stretched beside its label the control takes the rest of the row; a row
// never gets lower and a column never narrower than it was.
TEST(OverlayLabeledControl, StretchingAndNeverShrinking)
{
    LabeledControlFixture f(1, 0);
    f.labeled->setBounds({10, 20, 300, 40});
    f.labeled->setControlStretched(true);
    f.layout();
    EXPECT_EQ(f.labeled->getBounds(), (Rect{10, 20, 300, 40}));
    EXPECT_EQ(f.control->getBounds(), (Rect{64, 0, 236, 40})) << "300 - 56 - 8 wide, stretched to the row";

    LabeledControlFixture stacked(3, 0);
    stacked.labeled->setBounds({0, 0, 250, 0});
    stacked.layout();
    EXPECT_EQ(stacked.labeled->getBounds().width, 250);
    EXPECT_EQ(stacked.control->getBounds().x, 75) << "centred in the wider column";
}

TEST(OverlayLabeledControl, NoLabelTakesTheControlsSizeOrNothing)
{
    LabeledControlFixture with(4, 0);
    with.control->setBounds({5, 6, 100, 24});
    with.layout();
    EXPECT_EQ(with.labeled->getBounds(), (Rect{0, 0, 100, 24}));
    EXPECT_EQ(with.control->getBounds(), (Rect{5, 6, 100, 24})) << "the control keeps its place";
    EXPECT_FALSE(with.label()->isEnabled());

    LabeledControlFixture without(4, 0, false);
    without.labeled->setBounds({3, 4, 50, 50});
    without.layout();
    EXPECT_EQ(without.labeled->getBounds(), (Rect{3, 4, 0, 0}));
}

// Before it has a parent the labeled control only stores its control; after,
// a new control replaces the old child.
TEST(OverlayLabeledControl, ControlAndLabelChanges)
{
    auto first = std::make_shared<cOverlayControlProgressBar>(Rect{0, 0, 40, 10});
    auto second = std::make_shared<cOverlayControlProgressBar>(Rect{0, 0, 60, 10});
    auto labeled = std::make_shared<cOverlayControlLabeledControl>(Rect{}, 0);
    labeled->setControl(first);
    EXPECT_TRUE(labeled->getOverlayControls().empty());
    auto root = std::make_shared<cOverlayControlContainer>(Rect{0, 0, 200, 200});
    root->addOverlayControl(labeled);
    ASSERT_EQ(labeled->getOverlayControls().size(), 2u);
    EXPECT_EQ(labeled->getOverlayControls()[1], first);
    labeled->setControl(second);
    ASSERT_EQ(labeled->getOverlayControls().size(), 2u);
    EXPECT_EQ(labeled->getOverlayControls()[1], second);
    labeled->setControl(nullptr);
    EXPECT_EQ(labeled->getOverlayControls().size(), 1u);

    labeled->setLabel("Size");
    EXPECT_EQ(labeled->getLabelTextRegion()->getText(), "Size");
    EXPECT_EQ(labeled->getLabel(), "Size");
}
