/*
 * Checks the search that walks a node tree and gathers the transforms in force at a target node.
 * The result is optional: empty when the target cannot be reached, otherwise a transform from the
 * target's space to that of the root. Each test builds a small tree and compares where a known
 * point ends up, which shows a wrong order or a leaked group at once.
 */
#include "graphics/NodeTransforms.h"

#include "graphics/TransformNodes.h"
#include "graphics/cSeparator.h"

#include "TransformNodeMakers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace zopGraphics;
using Vec3 = zopMath::Vector3<float>;

namespace
{

// The angle is pi / 2 as a float, so (1, 0, 0) turns to (0, 1, 0). The result is not exact, which
// is why points are compared with a tolerance.
std::shared_ptr<cRotation> quarterTurnAboutZ()
{
    auto node = std::make_shared<cRotation>();
    node->setRotation(zopMath::QuaternionT<float>::fromAxisAngle({0, 0, 1}, 1.5707964f));
    return node;
}

// Where the found transform puts the point, or NaN when the target was not found.
Vec3 placed(std::optional<zopMath::TransformT<float>> const& transform, Vec3 const& point)
{
    // A comparison with NaN is false, so a target that was not found fails expectNear instead of
    // passing by chance.
    float const nan = std::nanf("");
    return transform ? transform->transformPoint(point) : Vec3{nan, nan, nan};
}

void expectNear(Vec3 const& actual, Vec3 const& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

} // namespace

TEST(NodeTransformsTest, AccumulatesInTreeOrderAndScopesGroups)
{
    // root: [ separator{ translation(5, 0, 0) }, translation(1, 0, 0), rotation,
    //         scale(2), separator{ translation(0, 0, 3), target } ]
    auto root = std::make_shared<cSeparator>();
    auto scoped = std::make_shared<cSeparator>();
    scoped->addNode(translation({5, 0, 0}));
    auto inner = std::make_shared<cSeparator>();
    auto target = std::make_shared<cSeparator>();
    inner->addNode(translation({0, 0, 3}));
    inner->addNode(target);
    auto rotation = quarterTurnAboutZ();
    // The point meets the nearest transform first: (1, 0, 0) is lifted to z 3 by the inner
    // translation, and the scale makes that 6. Were the translation in the first separator to leak
    // out, x would end at 6 instead of 1.
    root->addNodes({scoped, translation({1, 0, 0}), rotation, scale({2, 2, 2}), inner});

    // The scale applies too: (1, 0, 0) -> scaled (2, 0, 0) -> turned (0, 2, 0) -> moved.
    expectNear(placed(getNodeTransform(root, target), {1, 0, 0}), {1, 2, 6});
    // Starting at the rotation leaves out the translation before it, so x is 0 instead of 1, but
    // the turn itself still counts.
    expectNear(placed(getRelativeNodeTransform(root, rotation, target), {1, 0, 0}), {0, 2, 6});
    // The target of a transform node includes its own transform.
    expectNear(placed(getNodeTransform(root, rotation), {1, 0, 0}), {1, 1, 0});
}

TEST(NodeTransformsTest, ReportsTargetsThatAreNotReached)
{
    auto root = std::make_shared<cSeparator>();
    auto hidden = std::make_shared<cSeparator>();
    auto behindDisabled = std::make_shared<cSeparator>();
    hidden->addNodes({translation({7, 0, 0}), behindDisabled});
    hidden->setEnabled(false);
    auto chooser = std::make_shared<cSwitch>();
    auto first = std::make_shared<cSeparator>();
    auto second = std::make_shared<cSeparator>();
    chooser->addNodes({first, second});
    auto after = std::make_shared<cSeparator>();
    root->addNodes({translation({1, 0, 0}), hidden, chooser, after});

    EXPECT_FALSE(getNodeTransform(root, behindDisabled));
    // A node outside the tree and a null target both give an empty result, the same as a hidden
    // one.
    EXPECT_FALSE(getNodeTransform(root, std::make_shared<cSeparator>()));
    EXPECT_FALSE(getNodeTransform(root, nullptr));
    // A disabled branch contributes nothing to what follows it.
    expectNear(placed(getNodeTransform(root, after), {0, 0, 0}), {1, 0, 0});

    chooser->setWhichChild(1);
    // Only the selected child is searched, so a node that sits in the tree can still count as not
    // reached.
    EXPECT_FALSE(getNodeTransform(root, first));
    EXPECT_TRUE(getNodeTransform(root, second));
    chooser->setWhichChild(cSwitch::kSelectNone);
    EXPECT_FALSE(getNodeTransform(root, second));
    chooser->setWhichChild(cSwitch::kSelectAll);
    EXPECT_TRUE(getNodeTransform(root, second));
}
