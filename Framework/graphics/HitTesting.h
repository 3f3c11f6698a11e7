#pragma once

#include "graphics/cHitTester.h"
#include "math/Matrix4.h"
#include "math/Vector3.h"

#include <cstdint>
#include <optional>

namespace zopGraphics
{

class cNode;

// What a hit test looks at (its flags).
enum HitTestFlag : int32_t
{
    // Triangle-mesh nodes and state-invariant mesh collections.
    kHitTestMeshes = 1,
    // A custom tester that takes over a node runs its own test even when it does
    // not test the node's children.
    kHitTestOwnTesters = 2,
    // Circle, rectangle and cube nodes.
    kHitTestShapes = 4
};

// The identity a hit reports (owner object, object type, sub-index) and the
// caller's flags, carried down a hit test's walk.
struct sHitIdentity
{
    int32_t flags = 0;
    int64_t object = -1;
    int32_t type = 0;
    int32_t index = 0;
};

// The identity below the node: each field is the node's own unless that is -1,
// then the parent's; the flags stay the parent's.
sHitIdentity inheritHitIdentity(sHitIdentity const& parent, cNode const& node);

// Each of the hit's object, type and index that is -1 is taken from the
// identity, so that a hit reports, field by field, the nearest value set on its
// path (an invalid hit throws "Object cannot set on invalid hit."); the hit is
// handed on.
cHitTester::HitPtr finishHit(sHitIdentity const& identity, cHitTester::HitPtr hit);

// The matrix that takes the parent's frame into the frame below a rotation,
// translation, scale or transform node; none for other nodes. A transform that
// cannot be inverted gives the zero matrix: everything below collapses to a
// point and nothing there is hit.
std::optional<zopMath::Matrix4<float>> parentToNodeFrame(cNode const& node);

// A point and a direction mapped by a matrix of parentToNodeFrame.
zopMath::Vector3<float> mapPoint(zopMath::Matrix4<float> const& m, zopMath::Vector3<float> const& p);
zopMath::Vector3<float> mapVector(zopMath::Matrix4<float> const& m, zopMath::Vector3<float> const& v);

} // namespace zopGraphics
