/*
 * Checks that a claimed scene tree can be changed only on the main thread, while unclaimed nodes
 * may be built on a worker. One test joins a worker's tree to a claimed root and follows the claim
 * down to the leaf; the other expects the process to die when a second thread makes a change.
 */
#include "graphics/SceneThread.h"
#include "graphics/cSeparator.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using zopGraphics::cSeparator;

namespace
{

// A tree built on a worker is free there; joining a claimed tree claims it whole.
TEST(SceneOwnerTest, NodesBuiltOffTheMainThreadAreClaimedWhenTheyJoin)
{
    if (!zopGraphics::kSceneThreadChecks)
        GTEST_SKIP() << "owner checks are off in this build";
    auto root = std::make_shared<cSeparator>("root");
    zopGraphics::claimForMainThread(root.get());

    std::shared_ptr<cSeparator> model;
    std::shared_ptr<cSeparator> leaf;
    // Joining the thread before the nodes are used makes all its writes visible here.
    std::thread(
        [&]
        {
            model = std::make_shared<cSeparator>("model");
            leaf = std::make_shared<cSeparator>("leaf");
            model->addNode(leaf);
            leaf->setEnabled(false);
        })
        .join();
    EXPECT_FALSE(zopGraphics::isClaimedForMainThread(*leaf));

    root->addNode(model);
    EXPECT_TRUE(zopGraphics::isClaimedForMainThread(*model));
    EXPECT_TRUE(zopGraphics::isClaimedForMainThread(*leaf));
}

// Changing a claimed tree on another thread stops the program with the operation named.
TEST(SceneOwnerDeathTest, ChangingAClaimedTreeOffTheMainThreadAborts)
{
    if (!zopGraphics::kSceneThreadChecks)
        GTEST_SKIP() << "owner checks are off in this build";
    // Runs each death statement in a newly started process, so the tree in this one stays
    // unchanged for the second statement.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto root = std::make_shared<cSeparator>("root");
    auto child = std::make_shared<cSeparator>("child");
    root->addNode(child);
    zopGraphics::claimForMainThread(root.get());
    EXPECT_DEATH(std::thread([&] { root->addNode(std::make_shared<cSeparator>()); }).join(),
                 "cNode::addNode: the scene graph belongs to the main thread");
    EXPECT_DEATH(std::thread([&] { child->setEnabled(false); }).join(),
                 "cNode::setEnabled: the scene graph belongs to the main thread");
}

} // namespace
