#include "graphics/SceneThread.h"

#include "core/cSystem.h"
#include "graphics/cNode.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_set>

namespace zopGraphics
{

namespace
{

// The claimed nodes. Kept beside the nodes, so that the check costs release
// builds nothing.
struct sClaims
{
    std::mutex mMutex;
    std::unordered_set<cNode const*> mNodes;
};

sClaims& claims()
{
    // Never destroyed: nodes may go while statics are destroyed.
    static auto* const registry = new sClaims();
    return *registry;
}

bool isClaimed(cNode const& node)
{
    sClaims& registry = claims();
    std::lock_guard lock(registry.mMutex);
    return registry.mNodes.contains(&node);
}

// Claims the node and its unclaimed descendants; a claimed node's subtree is
// claimed already.
void claimSubtree(cNode& node)
{
    {
        sClaims& registry = claims();
        std::lock_guard lock(registry.mMutex);
        if (!registry.mNodes.insert(&node).second)
            return;
    }
    for (cNode::NodePtr const& child : node.getNodes())
        claimSubtree(*child);
}

} // namespace

void checkSceneThread(char const* operation)
{
    if (!kSceneThreadChecks || zopCore::cSystem::isMainThread())
        return;
    std::fprintf(stderr, "%s: the scene graph belongs to the main thread\n", operation);
    std::abort();
}

void claimForMainThread(cNode* root)
{
    if (!kSceneThreadChecks)
        return;
    checkSceneThread("claimForMainThread");
    if (root)
        claimSubtree(*root);
}

bool isClaimedForMainThread(cNode const& node)
{
    return kSceneThreadChecks && isClaimed(node);
}

void checkNodeOwner(cNode const& node, char const* operation)
{
    if (kSceneThreadChecks && isClaimed(node))
        checkSceneThread(operation);
}

void claimJoiningNode(cNode const& parent, cNode& child)
{
    if (kSceneThreadChecks && isClaimed(parent))
        claimSubtree(child);
}

void forgetClaimedNode(cNode const& node)
{
    if (!kSceneThreadChecks)
        return;
    sClaims& registry = claims();
    std::lock_guard lock(registry.mMutex);
    registry.mNodes.erase(&node);
}

} // namespace zopGraphics
