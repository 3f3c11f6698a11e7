/*
 * Runs components through their native peers, with recording views in place of platform ones, and
 * checks what reaches those views. cLeaf and cBox create a cRecordingPeer, which makes a
 * cRecordingView when its component becomes displayable; viewOf goes from component to peer to
 * view. A view exists only while its component is displayable, so the tests show the box before
 * they read a leaf's view, and must fetch the pointer again after a hide.
 */
#include "UITestSupport.h"
#include "core/cThreadBoundary.h"
#include "graphics/cFont.h"
#include "ui/cContainer.h"
#include "ui/cCustomLayoutManager.h"
#include "ui/cMouseCursorType.h"
#include "ui/cNativeComponent.h"
#include "ui/cNativeView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace zopUI;

namespace
{
// A view that keeps what its peer asked of it, and its place in a tree.
class cRecordingView : public cNativeView
{
public:
    // Like a widget: its subviews are let go, not destroyed.
    ~cRecordingView() override
    {
        // Both directions of the tree are raw pointers, so the parent's list and the children's
        // superview must be cleared here. Box and leaf views can then be destroyed in either order
        // without leaving a dangling link.
        removeFromSuperview();
        for (auto* view : subviews)
            view->superview = nullptr;
    }

    void setFrame(Bounds const& f) override { frame = f; }
    void setHidden(bool h) override { hidden = h; }
    void setEnabled(bool e) override { enabled = e; }
    // Sizes are appended, not overwritten, so a test can tell the font given at creation from
    // later changes.
    void setFont(zopGraphics::cFont const& font) override { fontSizes.push_back(font.getSize()); }
    void setToolTip(zopCore::cString const& text) override { toolTip = text.toStdString(); }
    void setCursor(int kind) override { cursor = kind; }
    void setNeedsDisplay() override { ++marks; }
    void display() override { ++displays; }
    void addSubview(cNativeView& child) override
    {
        // The cast holds because the views in these tests come from cRecordingPeer. The child is
        // not taken out of an earlier superview here, so a caller that moves a view has to call
        // removeFromSuperview() first.
        auto& view = static_cast<cRecordingView&>(child);
        view.superview = this;
        subviews.push_back(&view);
    }
    void removeFromSuperview() override
    {
        if (!superview)
            return;
        std::erase(superview->subviews, this);
        superview = nullptr;
    }
    bool hasSuperview() const override { return superview != nullptr; }
    bool isDescendantOf(cNativeView const& other) const override
    {
        // The walk starts at the view itself, so a view counts as its own descendant.
        for (auto const* view = this; view; view = view->superview)
            if (view == &other)
                return true;
        return false;
    }

    Bounds frame;
    bool hidden = false;
    bool enabled = true;
    std::vector<int> fontSizes;
    std::string toolTip;
    // -1 means that no cursor has been set yet.
    int cursor = -1;
    int marks = 0;
    int displays = 0;
    cRecordingView* superview = nullptr;
    std::vector<cRecordingView*> subviews;
};

// A template, so that the same createView() can sit on top of cNativeComponent for leaves and
// cNativeContainer for boxes.
template <class Base>
class cRecordingPeer : public Base
{
public:
    using Base::Base;
    // Set to false before the component is shown to play a platform that fails to make a view;
    // createView() then returns null.
    bool makesViews = true;

protected:
    std::unique_ptr<cNativeView> createView() override
    {
        return makesViews ? std::make_unique<cRecordingView>() : nullptr;
    }
};

class cLeaf : public cComponent
{
public:
    cLeaf() : cComponent(false) {}
    std::shared_ptr<cNativeComponent> createNativeComponent() override
    {
        return std::make_shared<cRecordingPeer<cNativeComponent>>(*this);
    }
};

// A top-level container whose children keep the bounds they are given.
class cBox : public cContainer
{
public:
    cBox() : cContainer(true) {}
    void initialize() override
    {
        // The layout manager is attached here and not in the constructor, so a box needs
        // initialize() before children are added through layout.
        cContainer::initialize();
        setLayoutManager(layout);
    }
    std::shared_ptr<cCustomLayoutManager> layout = std::make_shared<cCustomLayoutManager>();
    std::shared_ptr<cNativeComponent> createNativeComponent() override
    {
        return std::make_shared<cRecordingPeer<cNativeContainer>>(*this);
    }
};

// Null either when the component has no peer or when its peer has no view, so a null result does
// not tell the two apart.
cRecordingView* viewOf(std::shared_ptr<cComponent> const& component)
{
    auto const peer = component->getNativeComponent();
    return peer ? static_cast<cRecordingView*>(peer->getView()) : nullptr;
}

// A shown box (100 x 100) holding one leaf at (5, 10, 30, 20).
struct sTree
{
    sTree()
    {
        box->initialize();
        box->setBounds({0, 0, 100, 100});
        box->layout->addComponent(leaf, Bounds{5, 10, 30, 20});
    }
    std::shared_ptr<cBox> box = std::make_shared<cBox>();
    std::shared_ptr<cLeaf> leaf = std::make_shared<cLeaf>();
};
} // namespace

TEST(NativeComponent, ViewsLiveWhileDisplayableAndNestLikeTheComponents)
{
    sTree tree;
    EXPECT_EQ(viewOf(tree.leaf), nullptr);
    tree.box->setDisplayable(true);
    ASSERT_NE(viewOf(tree.leaf), nullptr);
    // Only the box was told to show; the leaf follows its parent and its view is nested in the
    // box's view.
    EXPECT_EQ(viewOf(tree.leaf)->superview, viewOf(tree.box));

    tree.box->setDisplayable(false);
    EXPECT_EQ(viewOf(tree.leaf), nullptr);
    EXPECT_EQ(viewOf(tree.box), nullptr);

    // A child added to a shown container joins its view at once.
    tree.box->setDisplayable(true);
    auto late = std::make_shared<cLeaf>();
    tree.box->addComponent(late);
    EXPECT_EQ(viewOf(late)->superview, viewOf(tree.box));
}

TEST(NativeComponent, FramesAreMeasuredFromTheParentsBottomEdge)
{
    sTree tree;
    tree.box->setDisplayable(true);
    auto* view = viewOf(tree.leaf);
    // The leaf's top is 10 and its height 20 in a box 100 high, so its bottom edge lies 100 - 10 -
    // 20 = 70 above the box's. At a height of 200 the same sum gives 170.
    EXPECT_EQ(view->frame, (Bounds{5, 70, 30, 20}));

    tree.box->setBounds({0, 0, 100, 200}); // taller: the child moves up
    EXPECT_EQ(view->frame, (Bounds{5, 170, 30, 20}));

    // Clearing the record shows whether setFrame is called again, even when it would bring the
    // same values.
    view->frame = {};
    tree.box->setBounds({0, 0, 150, 200}); // wider only: put again, same frame
    EXPECT_EQ(view->frame, (Bounds{5, 170, 30, 20}));

    view->frame = {};
    tree.box->setBounds({40, 40, 150, 200}); // a pure move leaves the children
    // Frames are relative to the parent, so moving the box from (0, 0) to (40, 40) changes nothing
    // for the leaf; the record stays empty because no call came.
    EXPECT_EQ(view->frame, Bounds{});
}

TEST(NativeComponent, AViewThatCannotBeMadeKeepsTheComponentHidden)
{
    sTree tree;
    // Creates the peer ahead of the show, so that the flag below is already off when the view is
    // asked for.
    tree.leaf->initialize();
    std::static_pointer_cast<cRecordingPeer<cNativeComponent>>(tree.leaf->getNativeComponent())->makesViews =
        false;
    tree.box->setDisplayable(true);
    // The leaf stays undisplayable although its parent is shown: without a view the show does not
    // take effect.
    EXPECT_FALSE(tree.leaf->isDisplayable());
    EXPECT_EQ(viewOf(tree.leaf), nullptr);
    EXPECT_TRUE(viewOf(tree.box)->subviews.empty());
}

TEST(NativeComponent, ARefusedShowDropsTheViewAndARefusedHideKeepsIt)
{
    sTree tree;
    tree.box->setDisplayable(true);
    bool refuse = true;
    // The handler gets the intended value by reference; flipping it back is how a listener refuses
    // the change.
    tree.leaf->displayableWillChange.connect(&refuse,
                                             [&](bool& value)
                                             {
                                                 if (refuse)
                                                     value = !value;
                                             });
    tree.leaf->setDisplayable(false); // refused: stays shown
    EXPECT_TRUE(tree.leaf->isDisplayable());
    ASSERT_NE(viewOf(tree.leaf), nullptr);

    // This hide is let through, so that the next show has to start without a view.
    refuse = false;
    tree.leaf->setDisplayable(false);
    refuse = true;
    tree.leaf->setDisplayable(true); // the view was made, then the show refused
    EXPECT_FALSE(tree.leaf->isDisplayable());
    EXPECT_EQ(viewOf(tree.leaf), nullptr);
    EXPECT_TRUE(viewOf(tree.box)->subviews.empty());
}

TEST(NativeComponent, ANewViewTakesTheStateSetBeforeItExisted)
{
    sTree tree;
    // No view exists yet, so these four settings are held by the component and handed over when
    // the view is made.
    tree.leaf->setToolTip("Zoom");
    tree.leaf->setEnabled(false);
    tree.leaf->setMouseCursor(3);
    tree.leaf->setVisible(false);
    tree.box->setDisplayable(true);
    auto* view = viewOf(tree.leaf);
    EXPECT_EQ(view->toolTip, "Zoom");
    EXPECT_FALSE(view->enabled);
    EXPECT_EQ(view->cursor, 3);
    EXPECT_TRUE(view->hidden);

    tree.leaf->setVisible(true);
    EXPECT_FALSE(view->hidden);
    tree.box->setVisible(false); // hidden with its parent
    // The leaf is visible by its own setting, but a view is hidden when its parent is invisible
    // too.
    EXPECT_TRUE(view->hidden);
}

TEST(NativeComponent, DisabledEventsShowTheArrowUntilEnabledAgain)
{
    sTree tree;
    tree.leaf->setMouseCursor(9);
    tree.box->setDisplayable(true);
    auto* view = viewOf(tree.leaf);
    tree.leaf->disableEvents();
    // Kind 1 is the arrow. The component keeps its own kind 9 meanwhile, which is how
    // enableEvents() can bring it back.
    EXPECT_EQ(view->cursor, 1);
    tree.leaf->enableEvents();
    EXPECT_EQ(view->cursor, 9);

    // A registered kind shows the built-in kind it stands for.
    tree.leaf->setMouseCursor(cMouseCursorType::registerCursor("Grab", kCursorOpenHand));
    EXPECT_EQ(view->cursor, kCursorOpenHand);
}

TEST(NativeComponent, MovingToAParentWithoutAViewDetachesUntilItIsShown)
{
    sTree tree;
    tree.box->setDisplayable(true);
    auto other = std::make_shared<cBox>();
    other->initialize();
    other->setBounds({0, 0, 50, 50});
    auto* view = viewOf(tree.leaf);
    tree.box->removeComponent(tree.leaf);
    other->layout->addComponent(tree.leaf, Bounds{5, 10, 30, 20});
    ASSERT_EQ(viewOf(tree.leaf), view); // still displayable, detached
    // The new parent has no view to nest in, so the leaf's view belongs to no tree, but it is the
    // same object as before.
    EXPECT_EQ(view->superview, nullptr);
    EXPECT_TRUE(viewOf(tree.box)->subviews.empty());

    other->setDisplayable(true); // adopted, placed in its new parent
    EXPECT_EQ(view->superview, viewOf(other));
    // In the new box, 50 high, the bottom edge lies at 50 - 10 - 20 = 20.
    EXPECT_EQ(view->frame, (Bounds{5, 20, 30, 20}));
}

TEST(NativeComponent, FontChangesReachTheViewAndEndWithThePeer)
{
    sTree tree;
    auto font = std::make_shared<zopGraphics::cFont>("Sans", 12, false, false);
    tree.leaf->setFont(font);
    tree.box->setDisplayable(true);
    auto* view = viewOf(tree.leaf);
    font->setSize(20);
    // 12 is handed over when the view is made; 20 arrives because the peer listens to the shared
    // font.
    EXPECT_EQ(view->fontSizes, (std::vector<int>{12, 20}));

    tree.leaf.reset(); // the font outlives the component and its peer
    tree.box->removeAllComponents();
    // The leaf and its peer are gone by now and view must not be read. A font connection that
    // outlived the peer would be called here.
    font->setBold(true);
}

TEST(NativeComponent, AReplacedPeerNoLongerHearsTheComponent)
{
    sTree tree;
    tree.box->setDisplayable(true);
    auto old = tree.leaf->getNativeComponent();
    tree.leaf->setNativeComponent(std::make_shared<cRecordingPeer<cNativeComponent>>(*tree.leaf));
    tree.leaf->setBounds({1, 1, 10, 10}); // would reach the old peer's handlers
    // One owner left, the local variable: the component has let go of its old peer.
    EXPECT_EQ(old.use_count(), 1);
}

TEST(NativeComponent, RepaintsFromAWorkerReachTheViewOnTheMainThread)
{
    sTree tree;
    tree.box->setDisplayable(true);
    auto* view = viewOf(tree.leaf);
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    // Counted as serving before the worker starts: without an application, a
    // hand-over made before the wait below begins would otherwise not run.
    zopCore::cMainThreadServing serving;
    std::thread worker(
        [&]
        {
            // Blocks the worker until the main thread has drawn, so the main thread has to serve
            // hand-overs meanwhile; going straight to join() would leave both waiting for each
            // other.
            tree.leaf->paintImmediately(false); // returns once drawn
            std::lock_guard lock(mutex);
            // Exactly one drawing is expected. With any other count done stays false and the wait
            // below runs into its deadline.
            done = view->displays == 1;
            changed.notify_all();
        });
    std::unique_lock lock(mutex);
    EXPECT_TRUE(zopCore::waitServingMainThread(
        lock, changed, [&] { return done; }, std::chrono::steady_clock::now() + std::chrono::seconds(60)));
    // After a timeout the worker may still need the mutex, so it must be free before join().
    lock.unlock();
    worker.join();
}
