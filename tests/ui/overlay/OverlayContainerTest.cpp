/*
 * Checks how a container passes painting, hits, touches, focus, theme look-ups and popups between
 * itself and its children. Probe controls log what reaches them in their own coordinates, and a
 * recording surface logs the drawing calls. Dirty areas gather in the root until a paint empties
 * them, so several tests paint once first to start from a known state. Children added later lie in
 * front, which decides who is hit where two overlap.
 */
#include "ExceptionMessage.h"
#include "OverlayTestSupport.h"

#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlTheme.h"

#include <gtest/gtest.h>

using namespace zopUI;

namespace
{
// A root container at (0, 0, 200, 100) with two overlapping children.
struct ContainerFixture : ::testing::Test
{
    std::shared_ptr<cOverlayControlContainer> root =
        std::make_shared<cOverlayControlContainer>(zopMath::Rectangle<int>{0, 0, 200, 100});
    // Covers x from 10 to 59, and b covers 40 to 89, so a point such as (45, 20) lies in both. b
    // is added second and is therefore in front.
    std::shared_ptr<cProbeControl> a =
        std::make_shared<cProbeControl>(zopMath::Rectangle<int>{10, 10, 50, 50});
    std::shared_ptr<cProbeControl> b =
        std::make_shared<cProbeControl>(zopMath::Rectangle<int>{40, 10, 50, 50});
    int repaints = 0;

    ContainerFixture()
    {
        root->addOverlayControl(a);
        root->addOverlayControl(b);
        // Connected after both children are in, so the areas pending from adding them are not
        // counted.
        root->mRepaintRequested.connect(this, [this](cOverlayControl&) { ++repaints; });
    }
    void paintRoot(cOverlayControlRenderer& renderer)
    {
        // The region has to be handed over before the paint, because painting empties it.
        renderer.setUpdateRegion(root->getDirtyRegion());
        root->paint(renderer, true, {0, 0}, 1);
    }
    static HitTestEventArg hit(int x, int y) { return {{x, y}, 0, kSourceMouse, true}; }
    static TouchEventArg touchAt(int x, int y, int action)
    {
        TouchEventArg arg;
        arg.location = {x, y};
        arg.action = action;
        return arg;
    }
};

// Counts the calls of initialize, to tell a first parent from a later one.
class cInitCounter : public cProbeControl
{
public:
    using cProbeControl::cProbeControl;
    int initialized = 0;
    void initialize() override { ++initialized; }
};
} // namespace

TEST_F(ContainerFixture, DirtyRegionsGrowInRootCoordinatesAndFireOnlyWhenTheyGrow)
{
    // Adding drew nothing yet: the children's areas are pending.
    root->paint(*std::make_unique<cOverlayControlRenderer>(std::make_shared<cRecordingSurface>()), true,
                {0, 0}, 1);
    // With nothing pending, the regions below come from the moves alone.
    EXPECT_TRUE(root->getDirtyRegion().isEmpty());
    a->setBounds({10, 10, 50, 50});
    EXPECT_EQ(repaints, 0) << "unchanged bounds add nothing";
    a->setBounds({20, 10, 50, 50});
    // The numbers are the left, top, right and bottom edges, the last two inclusive. The old and
    // new bounds together cover x 10 to 69 and y 10 to 59; one pixel more on each side gives 9 to
    // 70 and 9 to 60.
    EXPECT_EQ(root->getDirtyRegion(), (sOverlayRegion{9, 9, 70, 60})) << "old and new area, one pixel out";
    int const afterMove = repaints;
    a->repaint();
    EXPECT_EQ(repaints, afterMove) << "the region did not grow";

    a->setVisible(false);
    sOverlayRegion const hidden = a->getDirtyRegion();
    EXPECT_FALSE(hidden.isEmpty()) << "hiding still records the area";
    a->repaint();
    // This is the whole root area, so any growth would show in the comparison.
    a->addDirtyRegion({0, 0, 199, 99}, 0);
    EXPECT_EQ(a->getDirtyRegion(), hidden) << "an invisible control adds nothing";
}

TEST_F(ContainerFixture, AddingAControlTwiceThrowsAndKeepsOneCopy)
{
    EXPECT_EQ(messageOf([&] { root->addOverlayControl(a); }), "OverlayControl added to container twice");
    EXPECT_EQ(root->getOverlayControls().size(), 2u);
    auto c = std::make_shared<cInitCounter>();
    root->addOverlayControl(c, 0);
    EXPECT_EQ(root->indexOfOverlayControl(c), 0u) << "index 0 is the back";
    root->removeOverlayControl(c);
    // An index past the end appends: a and b hold 0 and 1, so the control lands at 2.
    root->addOverlayControl(c, 99);
    EXPECT_EQ(root->indexOfOverlayControl(c), 2u);
    EXPECT_EQ(c->initialized, 1) << "initialize runs once, at the first parent";
}

TEST_F(ContainerFixture, HitSearchTakesTheFrontmostVisibleChildAndExcludesTheFarEdges)
{
    EXPECT_EQ(root->getOverlayControlAt({45, 20}, true, true), b);
    b->setVisible(false);
    EXPECT_EQ(root->getOverlayControlAt({45, 20}, true, true), a);
    // With the first flag false, hidden controls count too, and b is in front again.
    EXPECT_EQ(root->getOverlayControlAt({45, 20}, false, true), b);
    // b would cover this point but is still hidden, so a's right edge alone decides.
    EXPECT_EQ(root->getOverlayControlAt({60, 20}, true, true), nullptr) << "x = 10 + 50 misses a";
}

TEST_F(ContainerFixture, PointerMovesChangeHoverInOrderAndTranslateIntoTheChild)
{
    root->hitTest(hit(15, 15));
    root->hitTest(hit(80, 15));
    // The control being left still gets the record, in its own coordinates and outside its bounds
    // (80 - 10 = 70), and hears of the exit after that.
    EXPECT_EQ(a->events, (std::vector<std::string>{"over", "hit 5,5", "hit 70,5", "out"}));
    EXPECT_EQ(b->events, (std::vector<std::string>{"over", "hit 40,5"}));
}

TEST_F(ContainerFixture, TapsMoveFocusAndOnlyChildrenThatKeepFocusReceiveThem)
{
    b->keepsFocus = true;
    root->hitTest(hit(80, 15));
    root->touch(touchAt(80, 15, kTouchTapped));
    EXPECT_EQ(root->getFocusedControl(false), b);
    // The digit is the action, 3 for a tap and 0 for contact; the point is 80 - 40 and 15 - 10.
    // The tap sets the focus and is still delivered.
    EXPECT_EQ(b->events.back(), "touch3 40,5");

    b->keepsFocus = false;
    root->touch(touchAt(80, 15, kTouchContact));
    EXPECT_EQ(b->events.back(), "touch0 40,5") << "other actions leave the focus alone";
    root->touch(touchAt(80, 15, kTouchTapped));
    EXPECT_EQ(b->events.back(), "touch0 40,5") << "the tap stops at clearing the focus";
    EXPECT_EQ(root->getFocusedControl(false), nullptr);

    b->setEnabled(false);
    b->setFocused(true);
    EXPECT_EQ(root->getFocusedControl(false), nullptr) << "a disabled control takes no focus";
}

TEST_F(ContainerFixture, TheContentOffsetMovesChildrenAlikeForDrawingHitsRoutingAndBounds)
{
    auto row = std::make_shared<cOverlayControlContainer>(zopMath::Rectangle<int>{0, 0, 200, 100});
    auto item = std::make_shared<cProbeControl>(zopMath::Rectangle<int>{100, 0, 20, 20});
    root->addOverlayControl(row);
    row->addOverlayControl(item);
    // Moves the item from x 100 to 40 as seen from outside, while its own bounds stay as they are.
    // Each check below must agree on 40: a hit at 45 reaches the item as 45 - 40 = 5.
    row->setContentOffset({-60, 0});

    EXPECT_EQ(row->getOverlayControlAt({45, 5}, true, false), item);
    EXPECT_EQ(root->getBoundsOf(item), (zopMath::Rectangle<int>{40, 0, 20, 20}));
    EXPECT_EQ(item->getBoundsIn(nullptr), (zopMath::Rectangle<int>{40, 0, 20, 20}));
    row->hitTest(hit(45, 5));
    EXPECT_EQ(item->events.back(), "hit 5,5");

    auto surface = std::make_shared<cRecordingSurface>();
    cOverlayControlRenderer renderer(surface);
    item->repaint();
    paintRoot(renderer);
    // The row was added last and is painted last, so the final fill is its item's.
    EXPECT_EQ(surface->named("fillRect").back(), "fillRect 40 0 20 20 1");
}

TEST_F(ContainerFixture, APaintDrawsOnlyTheChildrenThatMeetTheDirtyRegion)
{
    auto surface = std::make_shared<cRecordingSurface>();
    cOverlayControlRenderer renderer(surface);
    auto far = std::make_shared<cProbeControl>(zopMath::Rectangle<int>{150, 70, 20, 20});
    root->addOverlayControl(far);
    paintRoot(renderer);
    // The first paint also covers what was pending from adding the children, so the counts are
    // taken after it as a base.
    int const aDraws = a->draws, farDraws = far->draws;

    far->repaint();
    paintRoot(renderer);
    // far starts at (150, 70), so even with a pixel added its area stays clear of a, which ends
    // before (60, 60).
    EXPECT_EQ(far->draws, farDraws + 1);
    EXPECT_EQ(a->draws, aDraws) << "a lies outside the region";
    EXPECT_TRUE(root->getDirtyRegion().isEmpty());
}

TEST_F(ContainerFixture, ThemeLookUpsClimbTheParentsToTheCurrentTheme)
{
    // No theme on the way up has this id, so the look-up ends in a fixed colour rather than an
    // error; for the integer below it ends in 0.
    EXPECT_EQ(a->getColor(12345), cOverlayControlTheme::kMissingColor);
    root->setColor(5, {0, 0, 1, 1});
    a->setColor(5, {0, 1, 0, 1});
    EXPECT_EQ(a->getColor(5), (zopMath::Color4<float>{0, 1, 0, 1}));
    // b has no colour of its own and finds the root's, while a's own entry hides the root's from
    // a.
    EXPECT_EQ(b->getColor(5), (zopMath::Color4<float>{0, 0, 1, 1})) << "a sibling's theme does not leak";
    EXPECT_EQ(b->getInt(12345), 0);
}

TEST_F(ContainerFixture, PopupsArePlacedInsideTheRootAndRefusedWhileStillShown)
{
    struct sCase
    {
        zopMath::Point2<int> location;
        zopMath::Point2<int> size;
        zopMath::Point2<int> expected;
    };
    // The first popup fits and keeps its location. The other three results equal the location less
    // the popup's size, with negatives held at 0: 199 - 50 = 149 and 99 - 30 = 69; 150 - 60 = 90
    // and 20 - 90 becomes 0. In the last case the width alone is too large, yet y also becomes 0.
    for (auto const& c : {sCase{{10, 10}, {50, 30}, {10, 10}}, sCase{{199, 99}, {50, 30}, {149, 69}},
                          sCase{{150, 20}, {60, 90}, {90, 0}}, sCase{{10, 10}, {200, 30}, {0, 0}}})
    {
        auto popup = std::make_shared<cOverlayControlPopupContainer>(
            zopMath::Rectangle<int>{0, 0, c.size.x, c.size.y});
        int shown = 0;
        root->mPopupDisplayed.connect(this, [&shown](std::shared_ptr<cOverlayControl>) { ++shown; });
        root->displayOverlayPopup(popup, c.location);
        EXPECT_EQ(popup->getAlpha(), 0.0f) << "hidden until placed";
        // Placing waits for this signal, so the test fires it by hand; until then the popup stays
        // fully transparent.
        popup->mLaidOut.fire();
        EXPECT_EQ(popup->getBounds().x, c.expected.x) << c.location.x;
        EXPECT_EQ(popup->getBounds().y, c.expected.y) << c.location.x;
        EXPECT_EQ(popup->getAlpha(), 1.0f);

        EXPECT_EQ(messageOf([&] { root->displayOverlayPopup(popup, c.location); }),
                  "Duplicate identifier not allowed");
        EXPECT_EQ(shown, 1) << "refused before announcing it";
        // The listener refers to this pass's local counter, so it has to go before the pass ends.
        root->mPopupDisplayed.disconnect(this);
        popup->mCloseRequested.fire();
    }
}
