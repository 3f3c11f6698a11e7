#pragma once

#include "math/cBoundingBox.h"

#include <memory>

namespace zopGraphics
{

class cNode;

// The box, in the root's coordinates, around what a scene draws: triangle
// meshes (with their own transforms), mesh collections, indexed triangle sets
// and the unit shapes, placed by the transforms before them as drawing places
// them (a group's transforms hold for its children, a switch passes only its
// selection). Disabled nodes and what a switch leaves out do not count; text,
// splines, lights and cameras neither. Empty when the scene draws no geometry.
// Walks the whole tree: for a "view all" request, not for every frame.
zopMath::cBoundingBox<float> computeSceneBounds(std::shared_ptr<cNode> const& root);

} // namespace zopGraphics
