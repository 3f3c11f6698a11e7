#pragma once

namespace zopGraphics
{

class cNode;

// The scene graph and its events belong to the main thread. Debug builds check
// it: a tree is claimed for the main thread when a scene is built or a frame is
// drawn, and from then on its child lists and enabled flags change only there.
// Nodes not yet claimed (a model a loader builds on a worker) may change on any
// thread until they join a claimed tree, which claims them.

// True in builds that check the owner thread.
#ifdef NDEBUG
inline constexpr bool kSceneThreadChecks = false;
#else
inline constexpr bool kSceneThreadChecks = true;
#endif

// Aborts with a message naming the operation when checks are on and the caller
// is not the main thread.
void checkSceneThread(char const* operation);

// Checks the thread, then claims the node (when there is one) and its subtree.
void claimForMainThread(cNode* root);
bool isClaimedForMainThread(cNode const& node);

// The node's side of the checks: a claimed node changes only on the main
// thread; a child joining a claimed node is claimed with its subtree; a node
// that goes is forgotten.
void checkNodeOwner(cNode const& node, char const* operation);
void claimJoiningNode(cNode const& parent, cNode& child);
void forgetClaimedNode(cNode const& node);

} // namespace zopGraphics
