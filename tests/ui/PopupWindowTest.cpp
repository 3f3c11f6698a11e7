/*
 * Exercises cPopupWindow and the static rules of its native side. An owner is tracked in two ways,
 * as the parent window and, unless kept apart, as the component's parent; ownerChanged reports a
 * change with the new owner and the old one. The tests call popoverShown and popoverClosed by hand
 * and then read the state of the popup and its owner.
 */
#include "UITestSupport.h"
#include "ui/cPopupWindow.h"

#include <gtest/gtest.h>

using namespace zopUI;
using uitest::makeLeaf;

TEST(PopupWindow, StartsHiddenWithTheOwnerNotAdopted)
{
    auto owner = std::make_shared<cPanel>();
    auto popup = cPopupWindow::make(owner, true, false, false);
    EXPECT_FALSE(popup->isVisible());
    // The owner given to make is recorded as the parent window only; getParent stays null.
    EXPECT_EQ(popup->parentWindow(), owner);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(popup->preferredAlignment(), kPopupAbove);
    EXPECT_TRUE(popup->nativePopupWindow());
}

TEST(PopupWindow, AnOwnerBecomesTheParentUnlessKeptApart)
{
    for (bool apart : {false, true})
    {
        std::vector<std::pair<cComponent*, cComponent*>> owners;
        auto popup = cPopupWindow::make(true, apart, false);
        auto first = std::make_shared<cPanel>();
        auto second = std::make_shared<cPanel>();
        popup->ownerChanged.connect(nullptr, [&](auto const& now, auto const& old)
                                    { owners.emplace_back(now.get(), old.get()); });
        popup->setParentWindow(first);
        popup->setParentWindow(second);
        EXPECT_EQ(popup->getParent(), apart ? nullptr : second) << apart;
        using Pair = std::pair<cComponent*, cComponent*>;
        EXPECT_EQ(owners, (std::vector<Pair>{{first.get(), nullptr}, {second.get(), first.get()}}));
        // Cut before the popup goes, because its destruction fires ownerChanged once more, as the
        // next test shows.
        popup->ownerChanged.disconnect(nullptr);
    }
}

TEST(PopupWindow, DestructionReleasesTheOwnerWithAnEvent)
{
    auto owner = std::make_shared<cPanel>();
    std::weak_ptr<cComponent> watch = owner;
    bool told = false;
    {
        auto popup = cPopupWindow::make(owner, true, true, false);
        popup->ownerChanged.connect(nullptr, [&](auto const& now, auto const& old)
                                    { told = !now && old == watch.lock(); });
        // From here the test holds the owner only through the weak pointer, so watch expires only
        // if the popup lets go of it too.
        owner.reset();
    }
    EXPECT_TRUE(told);
    EXPECT_TRUE(watch.expired());
}

TEST(PopupWindow, TheOwnerTakesNoInputWhileThePopoverIsUp)
{
    auto owner = makeLeaf();
    auto popup = cPopupWindow::make(owner, true, true, false);
    auto native = popup->nativePopupWindow();
    popup->setVisible(true);
    // After the shown callback the owner's events are off; the closed callback turns them on again
    // and also hides the popup.
    native->popoverShown();
    EXPECT_FALSE(owner->areEventsEnabled());
    native->popoverClosed();
    EXPECT_TRUE(owner->areEventsEnabled());
    EXPECT_FALSE(popup->isVisible());
}

TEST(PopupWindow, TransientChangesAreAnnouncedOnce)
{
    auto popup = cPopupWindow::make(true, false, false);
    std::vector<bool> seen;
    popup->transientChanged.connect(nullptr, [&](bool t) { seen.push_back(t); });
    // The popup already closes by itself at the start, so setting true again announces nothing and
    // just the change to false is seen.
    popup->setAutoClose(true);
    popup->setAutoClose(false);
    EXPECT_EQ(seen, std::vector<bool>{false});
}

TEST(PopupWindow, EdgesAndAnchorRectangles)
{
    EXPECT_EQ(cNativePopupWindow::effectiveEdge(0), kPopupBelow);
    EXPECT_EQ(cNativePopupWindow::effectiveEdge(3), kPopupRight);
    // Values that name no edge, here 4 and -1, fall back to above.
    EXPECT_EQ(cNativePopupWindow::effectiveEdge(4), kPopupAbove);
    EXPECT_EQ(cNativePopupWindow::effectiveEdge(-1), kPopupAbove);

    struct sRow
    {
        Bounds rect;
        Bounds expected;
    };
    Size const anchor{100, 40};
    // A rectangle past the far side is moved to end one unit inside the anchor: x is 100 - 20 - 1
    // = 79 and y is 40 - 10 - 1 = 29. For a width of 150 the same sum is negative, so x is 0 and
    // the width is kept.
    std::vector<sRow> const rows = {
        {{0, 0, 0, 0}, {0, 0, 100, 40}},      // the zero rectangle: the whole anchor
        {{10, 5, 20, 10}, {10, 5, 20, 10}},   // inside: unchanged
        {{95, 35, 20, 10}, {79, 29, 20, 10}}, // past the right and bottom: pulled in
        {{-5, -3, 20, 10}, {0, 0, 20, 10}},   // negative: 0
        {{0, 0, 150, 10}, {0, 0, 150, 10}},   // wider than the anchor: x 0
    };
    for (auto const& row : rows)
        EXPECT_EQ(cNativePopupWindow::clampAnchorRect(row.rect, anchor), row.expected);
}
