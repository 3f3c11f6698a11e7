/*
 * Finds the transform accumulated on the way from a root, or from a start node, to a target node.
 * A depth-first walk carries one running transform, to which applyNodeTransform adds each
 * rotation, translation, scale or transform node it meets. Leaf transforms stay in force for later
 * siblings, and a group puts back the value it was entered with. In a root holding a translation,
 * a group with a scale and a mesh, and then a second mesh, the first mesh gets both transforms and
 * the second only the translation.
 */
#include "graphics/NodeTransforms.h"

#include "graphics/NodeType.h"
#include "graphics/TransformNodes.h"
#include "graphics/cSeparator.h"
#include "graphics/cStateInvariantMeshCollection.h"

namespace zopGraphics
{

namespace
{

using Transform = zopMath::TransformT<float>;

// Serves a single query: neither the running transform nor the started flag is reset, so each
// search needs a new object.
class cNodeTransformWalk
{
public:
    cNodeTransformWalk(cNode const* start, cNode const* target) : mStart(start), mTarget(target) {}

    std::optional<Transform> run(cNode const& root)
    {
        if (mTarget != nullptr && visit(root))
            return mTransform;
        return std::nullopt;
    }

private:
    // Answers true once the target is found, and every caller then returns at once, leaving
    // mTransform as it stood at the target. A false answer means the walk goes on with the next
    // sibling.
    bool visit(cNode const& node)
    {
        // A disabled node hides its whole subtree from the search, and its own transform does not
        // reach its siblings.
        if (!node.isEnabled())
            return false;
        // Taken before the node's own transform is applied, so that restoring it also removes that
        // one.
        Transform const saved = mTransform;
        if (&node == mStart)
            mStarted = true;
        if (mStarted)
        {
            // Applied before the target check, so a target that is itself a transform node
            // includes its own transform, as does the start node.
            applyNodeTransform(node, mTransform);
            if (collectionHoldsTarget(node))
                return true;
        }
        if (&node == mTarget)
            return true;
        bool const isSwitch = node.getType() == kSwitchNode;
        if (isSwitch && static_cast<cSwitch const&>(node).getWhichChild() != cSwitch::kSelectAll)
        {
            // Only the selected child is walked; a target under another child is not found.
            // Returning here skips the restore, so a selected leaf transform carries on to the
            // switch's siblings.
            cNode::NodePtr const selected = static_cast<cSwitch const&>(node).getSelectedNode();
            return selected != nullptr && visit(*selected);
        }
        for (cNode::NodePtr const& child : node.getNodes())
            if (child != nullptr && visit(*child))
                return true;
        // Groups scope their children's transforms; a leaf transform (and a
        // switch) affects the siblings that follow it.
        if (!node.getNodes().isEmpty() && !isSwitch)
            mTransform = saved;
        return false;
    }

    // A mesh collection's meshes are not its children: the transform of a mesh
    // held by one is the collection's.
    bool collectionHoldsTarget(cNode const& node) const
    {
        if (node.getType() != kStateInvariantMeshCollectionNode)
            return false;
        for (auto const& mesh : static_cast<cStateInvariantMeshCollection const&>(node).getMeshes())
            if (mesh.get() == mTarget)
                return true;
        return false;
    }

    cNode const* mStart;
    cNode const* mTarget;
    // Without a start node, accumulation begins at the root. The initialiser reads mStart, which
    // must therefore stay declared above this field.
    bool mStarted = mStart == nullptr;
    Transform mTransform;
};

Transform combinedWith(Transform const& accumulated, Transform const& local)
{
    Transform result = Transform::combine(accumulated, local);
    // Set after combining, as it replaces the order of the combined result: a shared order is
    // kept, and differing ones fall back to kScaleRotate.
    result.setOperationsOrder(local.getOperationsOrder() == accumulated.getOperationsOrder()
                                  ? accumulated.getOperationsOrder()
                                  : Transform::kScaleRotate);
    return result;
}

} // namespace

void applyNodeTransform(cNode const& node, Transform& accumulated)
{
    // Built from poses rather than through the setters, whose change threshold
    // would drop a very small rotation.
    using Pose = zopMath::RigidBodyTransformT<float>;
    Transform local;
    switch (node.getType())
    {
    case kRotationNode:
        local = Transform(Pose({}, static_cast<cRotation const&>(node).getRotation()));
        break;
    case kTranslationNode:
        local = Transform(Pose(static_cast<cTranslation const&>(node).getTranslation(), {}));
        break;
    case kScaleNode:
        local.setScaleFactor(static_cast<cScale const&>(node).getScaleFactor());
        break;
    case kTransformNode:
        // A transform node brings its own operations order, so it skips the step below that copies
        // the accumulated one.
        accumulated = combinedWith(accumulated, static_cast<cTransform const&>(node));
        return;
    default:
        return;
    }
    // The simple nodes have no order of their own; taking over the accumulated one keeps
    // combinedWith from falling back to kScaleRotate.
    local.setOperationsOrder(accumulated.getOperationsOrder());
    accumulated = combinedWith(accumulated, local);
}

std::optional<Transform> getNodeTransform(std::shared_ptr<cNode> const& root,
                                          std::shared_ptr<cNode> const& target)
{
    if (root == nullptr)
        return std::nullopt;
    return cNodeTransformWalk(nullptr, target.get()).run(*root);
}

std::optional<Transform> getRelativeNodeTransform(std::shared_ptr<cNode> const& root,
                                                  std::shared_ptr<cNode> const& start,
                                                  std::shared_ptr<cNode> const& target)
{
    // A null start must be refused here, because the walk would read it as permission to
    // accumulate from the root. A null target is caught in run.
    if (root == nullptr || start == nullptr)
        return std::nullopt;
    return cNodeTransformWalk(start.get(), target.get()).run(*root);
}

} // namespace zopGraphics
