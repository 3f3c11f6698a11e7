/*
 * Exercises a container's child list, its insets and its layout manager. The tests record the
 * order and index of events and compare them with the resulting list, since listeners rely on both
 * agreeing. State such as displayable and enabled events passes down to a child when it is added,
 * before componentAdded fires.
 */
#include "UITestSupport.h"
#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

using namespace zopUI;
using uitest::makeLeaf;

TEST(Container, AddingInsertsOrAppendsAndRefusesDuplicates)
{
    auto panel = std::make_shared<cPanel>();
    auto a = makeLeaf(), b = makeLeaf(), c = makeLeaf();
    std::vector<size_t> added;
    panel->componentAdded.connect(nullptr,
                                  [&](cContainer::ComponentPtr const&, size_t i) { added.push_back(i); });
    // Position 99 is past the end of an empty panel, so the leaf is appended at 0. Then b goes in
    // front of it, and c at 1 lands between them, giving b, c, a.
    panel->addComponent(a, 99);
    panel->addComponent(b, 0);
    panel->addComponent(c, 1);
    EXPECT_EQ(added, (std::vector<size_t>{0, 0, 1}));
    EXPECT_EQ(panel->getComponents(), (std::vector<cContainer::ComponentPtr>{b, c, a}));

    try
    {
        panel->addComponent(a, 0);
        FAIL() << "a second addition must be refused";
    }
    catch (zopCore::cExceptionBase const& e)
    {
        EXPECT_STREQ(e.what(), "Component added twice to container");
    }
    // The refusal comes before any change: asking for position 0 has neither moved the child nor
    // fired another event.
    EXPECT_EQ(panel->getComponents(), (std::vector<cContainer::ComponentPtr>{b, c, a}));
    EXPECT_EQ(added.size(), 3u);
    // For a component that is not a child, the append constant doubles as the "not found" result.
    EXPECT_EQ(panel->getComponentIndex(makeLeaf()), cContainer::kAppend);
}

TEST(Container, AChildOfADisplayableContainerIsDisplayableBeforeTheAddedEvent)
{
    auto panel = std::make_shared<cPanel>();
    panel->setDisplayable(true);
    // Turns off events for the panel and, once added, for the leaf two levels down. The
    // componentAdded listener is still called.
    panel->disableEvents();
    auto inner = std::make_shared<cPanel>();
    auto leaf = makeLeaf();
    inner->addComponent(leaf);
    bool displayableWhenAdded = false;
    panel->componentAdded.connect(nullptr, [&](cContainer::ComponentPtr const&, size_t)
                                  { displayableWhenAdded = leaf->isDisplayable(); });
    panel->addComponent(inner);
    EXPECT_TRUE(displayableWhenAdded);
    EXPECT_FALSE(leaf->areEventsEnabled());

    panel->setDisplayable(false);
    EXPECT_FALSE(leaf->isDisplayable());
}

TEST(Container, InsetsShapeTheContentAreaAndSaturate)
{
    auto panel = std::make_shared<cPanel>();
    panel->initialize();
    panel->setInsets({10, 5, 20, 15});
    panel->setBounds({0, 0, 200, 100});
    // Insets run left, top, right, bottom, so the content starts at 10, 5 and measures 200 - 30 by
    // 100 - 20.
    EXPECT_EQ(panel->getContentArea(), (Bounds{10, 5, 170, 80}));
    // The insets must not be added on top of an unlimited size, which has to stay exactly the
    // unlimited value. The minimum is simply their sums, 30 by 20.
    EXPECT_EQ(panel->getMaximumSize(), kUnlimitedSize);
    EXPECT_EQ(panel->getMinimumSize(), (Size{30, 20}));
    panel->setBounds({0, 0, 30, 20});
    // Left and right now add up to 50, more than the width of 30 set above. The content width
    // stops at 0 where a plain subtraction would give -20.
    panel->setInsets({10, 5, 40, 15});
    EXPECT_EQ(panel->getContentArea().width, 0);
}

TEST(Container, RemovingAllGoesFromTheLastChildAndFindingIsPreOrder)
{
    auto root = std::make_shared<cPanel>();
    auto a = std::make_shared<cPanel>();
    auto a1 = makeLeaf();
    auto b = std::make_shared<cPanel>();
    auto b1 = makeLeaf();
    root->addComponent(a);
    a->addComponent(a1);
    root->addComponent(b);
    b->addComponent(b1);
    // Each child comes before its own children, and the root where the search starts is not part
    // of the result.
    EXPECT_EQ(root->findComponents([](auto const&) { return true; }),
              (std::vector<cContainer::ComponentPtr>{a, a1, b, b1}));
    EXPECT_TRUE(root->findComponents({}).empty());

    std::vector<std::pair<cComponent*, size_t>> removed;
    root->componentRemoved.connect(nullptr, [&](cContainer::ComponentPtr const& c, size_t i)
                                   { removed.emplace_back(c.get(), i); });
    root->removeAllComponents();
    // Going backwards keeps each reported index valid: b leaves from 1, then a from 0.
    EXPECT_EQ(removed, (std::vector<std::pair<cComponent*, size_t>>{{b.get(), 1}, {a.get(), 0}}));
    EXPECT_EQ(a->getParent(), nullptr);
}

TEST(Container, ReplacingTheManagerClearsTheOldOnesPlacements)
{
    struct cCounting : cLayoutManager
    {
        int cleared = 0;
        void clearPlacements() override { ++cleared; }
    };
    auto first = std::make_shared<cCounting>();
    auto panel = uitest::makePanel(first);
    int changes = 0;
    panel->layoutManagerChanged.connect(nullptr, [&](auto const&, auto const&) { ++changes; });
    // Setting the manager that is already in place is no change, so neither the event nor a
    // clearing of placements may follow.
    panel->setLayoutManager(first);
    EXPECT_EQ(changes, 0);
    auto leaf = makeLeaf();
    panel->addComponent(leaf);
    panel->setLayoutManager(std::make_shared<cLayoutManager>());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(first->cleared, 1);
    EXPECT_EQ(first->getContainer(), nullptr);
    // The old manager no longer hears the children.
    panel->setBounds({0, 0, 50, 60});
    // The plain manager gives the leaf the panel's whole area, which shows that the new one is in
    // charge.
    EXPECT_EQ(leaf->getBounds(), (Bounds{0, 0, 50, 60}));
}
