/*
 * Covers what a component does on its own and in a tree: size limits, changes that listeners
 * refuse, showing and enabled state, locations, teardown, native peers and clipboards. Limits
 * combine what the caller requested with what the peer allows, while showing and enabled state
 * also depend on the parents. Peers are created on initialize(), either by the component's own
 * override or by a factory shared across the process, so a factory has to be installed before that
 * call.
 */
#include "UITestSupport.h"
#include "ui/cClipboard.h"
#include "ui/cNativeComponentFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

using namespace zopUI;
using uitest::makeLeaf;

namespace
{
// Records the events of one component as short texts, in order.
struct sEventLog
{
    explicit sEventLog(cComponent& c)
    {
        // The slots ignore the second size and log only the first, as in "min 50x100".
        c.minimumSizeChanged.connect(this, [this](Size const& s, Size const&) { add("min", s); });
        c.maximumSizeChanged.connect(this, [this](Size const& s, Size const&) { add("max", s); });
        c.preferredSizeChanged.connect(this, [this](Size const& s, Size const&) { add("pref", s); });
    }
    void add(std::string const& what, Size const& s)
    {
        texts.push_back(what + " " + std::to_string(s.width) + "x" + std::to_string(s.height));
    }
    std::vector<std::string> texts;
};
} // namespace

TEST(Component, SetBoundsClampsTheSizeOnly)
{
    auto leaf = makeLeaf({}, {20, 10}, {100, 50});
    // Width 300 is cut to the maximum of 100 and height 1 is raised to the minimum of 10. The
    // origin is not limited, so -5 stays.
    leaf->setBounds({-5, 7, 300, 1});
    EXPECT_EQ(leaf->getBounds(), (Bounds{-5, 7, 100, 10}));
}

TEST(Component, TheLatestLimitWinsAndRequestsKeepTheirValues)
{
    auto leaf = makeLeaf({}, {}, {200, 200});
    // The new minimum pushes the effective maximum up from 200 to 300, but the requested maximum
    // is remembered as 200.
    leaf->setMinimumSize({300, 300});
    EXPECT_EQ(leaf->getMaximumSize(), (Size{300, 300}));
    EXPECT_EQ(leaf->getRequestedMaximumSize(), (Size{200, 200}));

    // Equal to the stored request, so it does not count as a newer limit and the minimum still
    // wins.
    leaf->setMaximumSize({200, 200}); // the request is unchanged
    EXPECT_EQ(leaf->getMaximumSize(), (Size{300, 300}));

    // A request that differs from the stored 200 is the latest one, so now the minimum gives way
    // and drops from 300 to 250.
    leaf->setMaximumSize({250, 250});
    EXPECT_EQ(leaf->getMaximumSize(), (Size{250, 250}));
    EXPECT_EQ(leaf->getMinimumSize(), (Size{250, 250}));
}

TEST(Component, AMaximumBelowTheMinimumLowersTheMinimumFirst)
{
    auto leaf = makeLeaf({}, {100, 100});
    sEventLog log(*leaf);
    // Width and height are treated separately. The width limit of 50 is below the minimum of 100
    // and lowers it, while a height of 200 leaves the minimum height at 100.
    leaf->setMaximumSize({50, 200});
    EXPECT_EQ(leaf->getMinimumSize(), (Size{50, 100}));
    EXPECT_EQ(leaf->getMaximumSize(), (Size{50, 200}));
    auto const minimum = std::find(log.texts.begin(), log.texts.end(), "min 50x100");
    auto const maximum = std::find(log.texts.begin(), log.texts.end(), "max 50x200");
    ASSERT_NE(maximum, log.texts.end());
    // Also fails if the minimum event is missing, because find then returns end(), which is not
    // before the maximum's position.
    EXPECT_LT(minimum, maximum);
}

TEST(Component, ThePeersNativeLimitsJoinTheRequestedOnes)
{
    auto leaf = makeLeaf({}, {10, 40});
    leaf->initialize();
    // The larger value wins on each axis: width 30 comes from the peer, height 40 from the
    // request.
    leaf->getNativeComponent()->setNativeMinimumSize({30, 20});
    EXPECT_EQ(leaf->getMinimumSize(), (Size{30, 40}));
    leaf->getNativeComponent()->setNativeMaximumSize({500, 60});
    leaf->setMaximumSize({0, 0}); // exactly 0 x 0 takes the native maximum
    EXPECT_EQ(leaf->getMaximumSize(), (Size{500, 60}));
}

TEST(Component, VetoedChangesLeaveTheComponentAsItWas)
{
    auto leaf = makeLeaf();
    int visibleEvents = 0;
    std::vector<bool> refused;
    // The listener receives the proposed value by reference and writes the current one back, which
    // amounts to a veto. The displayable listener below does the same with false.
    leaf->visibleWillChange.connect(nullptr, [](bool& v) { v = true; });
    leaf->visibleChanged.connect(nullptr, [&](bool) { ++visibleEvents; });
    leaf->displayableWillChange.connect(nullptr, [](bool& v) { v = false; });
    leaf->displayableChangeRefused.connect(nullptr, [&](bool kept) { refused.push_back(kept); });

    leaf->setVisible(false);
    leaf->setDisplayable(true);
    EXPECT_TRUE(leaf->isVisible());
    EXPECT_EQ(visibleEvents, 0);
    EXPECT_FALSE(leaf->isDisplayable());
    // The refusal event carries the value that was kept, here false, and not the true that was
    // asked for.
    EXPECT_EQ(refused, std::vector<bool>{false});
}

TEST(Component, HidingAParentRunsDownTheTreeBeforeItsOwnVisibleEvent)
{
    // A top-level container stands in for a window here.
    struct cTop : cContainer
    {
        // Passing true makes it a top-level component, which can be showing without a parent. The
        // panels and leaves below it depend on that.
        cTop() : cContainer(true) {}
        std::shared_ptr<cNativeComponent> createNativeComponent() override
        {
            return std::make_shared<cNativeContainer>(*this);
        }
    };
    auto top = std::make_shared<cTop>();
    auto middle = std::make_shared<cPanel>();
    auto first = makeLeaf();
    auto second = makeLeaf();
    top->addComponent(middle);
    middle->addComponent(first);
    middle->addComponent(second);
    // If the tree were not showing to begin with, hiding the top would change nothing and no
    // events could be compared.
    ASSERT_TRUE(second->isShowing());

    std::vector<std::string> order;
    auto record = [&order](std::string name)
    { return [&order, name](bool v) { order.push_back(name + (v ? "+" : "-")); }; };
    top->showingChanged.connect(nullptr, record("top showing"));
    top->visibleChanged.connect(nullptr, record("top visible"));
    middle->showingChanged.connect(nullptr, record("middle showing"));
    first->showingChanged.connect(nullptr, record("first showing"));
    second->showingChanged.connect(nullptr, record("second showing"));

    top->setVisible(false);
    // Children hear it in the reverse order of their attachment, before the
    // parent's own listeners, and all before the top's visibleChanged.
    EXPECT_EQ(order, (std::vector<std::string>{"second showing-", "first showing-", "middle showing-",
                                               "top showing-", "top visible-"}));
    // Hiding a parent ends the showing state of its children but leaves their own visible flag
    // alone. The enabled flag follows the same pattern below.
    EXPECT_TRUE(first->isVisible());

    top->setEnabled(false);
    EXPECT_FALSE(second->isEnabledInHierarchy());
    EXPECT_TRUE(second->isEnabled());
}

TEST(Component, ARemovedTopLevelComponentIsNeitherShowingNorEnabled)
{
    struct cTopLeaf : cComponent
    {
        cTopLeaf() : cComponent(true) {}
        std::shared_ptr<cNativeComponent> createNativeComponent() override
        {
            return std::make_shared<cNativeComponent>(*this);
        }
    };
    auto panel = std::make_shared<cPanel>();
    auto leaf = std::make_shared<cTopLeaf>();
    // A top-level component that never had a parent counts as showing. Being added to a panel and
    // removed again ends that, although the component was built as top-level.
    ASSERT_TRUE(leaf->isShowing());
    panel->addComponent(leaf);
    panel->removeComponent(leaf);
    EXPECT_FALSE(leaf->isShowing());
    EXPECT_FALSE(leaf->isEnabledInHierarchy());
}

TEST(Component, LocationInAnEmptyAncestorSumsEveryOrigin)
{
    auto root = std::make_shared<cPanel>();
    auto parent = std::make_shared<cPanel>();
    auto leaf = makeLeaf();
    root->addComponent(parent);
    parent->addComponent(leaf);
    root->setBounds({100, 200, 500, 500});
    parent->setBounds({10, 20, 300, 300});
    leaf->setBounds({1, 2, 5, 5});
    // Without an ancestor the sum includes the root's own origin: 100 + 10 + 1 and 200 + 20 + 2.
    // With the root as ancestor its origin is left out, which gives 11 and 22.
    EXPECT_EQ(leaf->getLocationIn(nullptr), (Location{111, 222}));
    EXPECT_EQ(leaf->getLocationIn(root), (Location{11, 22}));
    EXPECT_EQ(leaf->getLocationIn(leaf), (Location{0, 0}));
}

TEST(Component, DestroyingADisplayableComponentCallsNoDerivedConnection)
{
    // A derived part that hears its own displayable changes.
    struct cListening : uitest::cLeaf
    {
        explicit cListening(int& calls) : mCalls(calls)
        {
            // The handler belongs to the derived part, which C++ destroys before the base. If the
            // base destructor still called it while ending the displayable state, it would run on
            // an object that no longer exists.
            displayableChanged.addConnection(this, &cListening::onDisplayable);
        }
        void onDisplayable(bool) { ++mCalls; }
        int& mCalls;
    };
    // Lives outside the block so that it can be read after the leaf has been destroyed. The leaf
    // holds only a reference to it.
    int calls = 0;
    {
        auto leaf = std::make_shared<cListening>(calls);
        leaf->setDisplayable(true);
        EXPECT_EQ(calls, 1);
    }
    EXPECT_EQ(calls, 1);
}

TEST(Component, PeersComeFromTheInstalledFactory)
{
    struct cRecordingPeer : cNativeContainer
    {
        // The four different insets serve as a mark: finding them on the panel shows that this
        // peer's values reach the component.
        explicit cRecordingPeer(cComponent& c) : cNativeContainer(c) { setInsets({1, 2, 3, 4}); }
    };
    struct cFactory : cNativeComponentFactory
    {
        std::shared_ptr<cNativeComponent> createPanel(cComponent& panel) override
        {
            return std::make_shared<cRecordingPeer>(panel);
        }
    };
    cNativeComponentFactory::set(std::make_shared<cFactory>());
    auto panel = std::make_shared<cPanel>();
    panel->initialize();
    // The peer already exists, so the factory can go. Removing it here keeps it away from other
    // tests.
    cNativeComponentFactory::set(nullptr);

    EXPECT_NE(std::dynamic_pointer_cast<cRecordingPeer>(panel->getNativeComponent()), nullptr);
    EXPECT_EQ(panel->getEffectiveInsets(), (Insets{1, 2, 3, 4}));
    EXPECT_EQ(panel->getNativeComponent()->getComponent(), panel);
}

namespace
{
// Empty actions are enough, since the tests compare which clipboard object is returned and never
// run an edit.
class cTestClipboard : public cClipboard
{
public:
    void cut() override {}
    void copy() override {}
    void paste() override {}
    void selectAll() override {}
};

class cClipboardPeer : public cNativeComponent, public cTestClipboard
{
public:
    using cNativeComponent::cNativeComponent;
};

// A leaf that may itself be a clipboard, and whose peer may be one.
class cEditableLeaf : public cComponent, public cTestClipboard
{
public:
    explicit cEditableLeaf(bool peerIsClipboard) : cComponent(false), mPeerIsClipboard(peerIsClipboard) {}
    std::shared_ptr<cNativeComponent> createNativeComponent() override
    {
        // Chooses the kind of peer. The leaf itself is a clipboard in both cases, so a peer that
        // is one too puts the precedence to the test.
        if (mPeerIsClipboard)
            return std::make_shared<cClipboardPeer>(*this);
        return std::make_shared<cNativeComponent>(*this);
    }

private:
    bool mPeerIsClipboard;
};
} // namespace

// The peer's editing actions come first, then the component's own; a component
// that offers none has no clipboard.
TEST(Component, TheClipboardIsThePeersElseTheComponentsOwn)
{
    auto plain = makeLeaf();
    plain->initialize();
    EXPECT_EQ(plain->getClipboard(), nullptr);

    auto own = std::make_shared<cEditableLeaf>(false);
    // The cast is needed because the clipboard is a second base class and may lie at another
    // address than the leaf itself.
    EXPECT_EQ(own->getClipboard().get(), static_cast<cClipboard*>(own.get())) << "without a peer";
    own->initialize();
    EXPECT_EQ(own->getClipboard().get(), static_cast<cClipboard*>(own.get()));

    auto peered = std::make_shared<cEditableLeaf>(true);
    peered->initialize();
    auto const peer = std::dynamic_pointer_cast<cClipboardPeer>(peered->getNativeComponent());
    // Stops the test if the peer has the wrong type, as comparing with a null pointer below would
    // prove nothing.
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(peered->getClipboard().get(), static_cast<cClipboard*>(peer.get()));
}
