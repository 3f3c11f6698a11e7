#pragma once

#include "graphics/cNode.h"
#include "math/TransformT.h"

#include <memory>
#include <optional>

namespace zopGraphics
{

// The transform that leads from the root of a scene to a node, found by walking
// the tree as drawing does: enabled nodes only, switches by their selection,
// groups restoring what their children changed. Rotation, translation, scale and
// transform nodes on the way are accumulated; the target's own transform is
// included. Empty when the target is not reached (absent, disabled, hidden by a
// switch, or null).
std::optional<zopMath::TransformT<float>> getNodeTransform(std::shared_ptr<cNode> const& root,
                                                           std::shared_ptr<cNode> const& target);

// The same walk, accumulating only from the start node on (in walk order).
std::optional<zopMath::TransformT<float>> getRelativeNodeTransform(std::shared_ptr<cNode> const& root,
                                                                   std::shared_ptr<cNode> const& start,
                                                                   std::shared_ptr<cNode> const& target);

// Composes the node's own transform into the accumulated one, in its local frame.
// Nodes that do not transform leave it unchanged.
void applyNodeTransform(cNode const& node, zopMath::TransformT<float>& accumulated);

} // namespace zopGraphics
