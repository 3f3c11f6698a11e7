// The built-in test scenes of the render tool, made in code.
#include "BuiltinScenes.h"
#include "SceneRendering.h"

#include "core/cExceptionBase.h"
#include "graphics/AppearanceNodes.h"
#include "graphics/ShapeNodes.h"
#include "graphics/TransformNodes.h"
#include "graphics/cSeparator.h"
#include "graphics/cStateInvariantMeshCollection.h"
#include "graphics/cText.h"
#include "graphics/cTriangleMeshNode.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>

namespace zopRenderTool
{

using namespace zopGraphics;
using zopMath::Vector3;

namespace
{

std::shared_ptr<cMaterial> makeMaterial(zopMath::Color3<float> const& color)
{
    auto material = std::make_shared<cMaterial>();
    material->setColor(color);
    return material;
}

// The offset is assigned through the node's Vector3 part, which sets the translation and leaves
// the rest of the node as constructed.
std::shared_ptr<cTranslation> makeTranslation(Vector3<float> const& offset)
{
    auto translation = std::make_shared<cTranslation>();
    static_cast<Vector3<float>&>(*translation) = offset;
    return translation;
}

// A lit red sphere mesh.
std::shared_ptr<cNode> meshScene()
{
    auto root = std::make_shared<cSeparator>();
    // The material comes before the mesh so that it applies to it. Asking for 20000 triangles
    // yields 20448.
    root->addNodes({makeMaterial({0.9f, 0.2f, 0.2f}),
                    std::make_shared<cTriangleMeshNode>(makeSphereMesh(20000), "sphere")});
    return root;
}

// The seven shapes side by side, each in a colour of its own.
std::shared_ptr<cNode> shapesScene()
{
    auto root = std::make_shared<cSeparator>();
    auto sphere = std::make_shared<cSphere>();
    auto circle = std::make_shared<cCircle>();
    auto cylinder = std::make_shared<cCylinder>();
    auto cone = std::make_shared<cCone>();
    cone->setHeight(0.8f);
    auto rectangle = std::make_shared<cRectangle>();
    auto cube = std::make_shared<cCube>();
    cube->setHalfExtents({0.35f, 0.35f, 0.35f});
    auto pyramid = std::make_shared<cPyramid>();
    std::shared_ptr<cNode> const shapes[] = {sphere, circle, cylinder, cone, rectangle, cube, pyramid};
    zopMath::Color3<float> const colors[] = {{0.9f, 0.2f, 0.2f}, {0.2f, 0.9f, 0.2f}, {0.2f, 0.2f, 0.9f},
                                             {0.9f, 0.9f, 0.2f}, {0.2f, 0.9f, 0.9f}, {0.9f, 0.2f, 0.9f},
                                             {0.9f, 0.6f, 0.3f}};
    // The index is made a float before 3 is subtracted, as an unsigned difference would wrap for
    // the first three shapes. The offsets run from -3.6 to 3.6 in steps of 1.2, with the cone at
    // 0. Each shape has a separator of its own, so its translation and colour do not carry over to
    // the next.
    for (size_t i = 0; i < std::size(shapes); ++i)
    {
        auto group = std::make_shared<cSeparator>();
        group->addNodes({makeTranslation({1.2f * (static_cast<float>(i) - 3.0f), 0, 0}),
                         makeMaterial(colors[i]), shapes[i]});
        root->addNode(group);
    }
    return root;
}

// A white label with a dark background box.
std::shared_ptr<cNode> textScene()
{
    auto text = std::make_shared<cText>("label");
    text->getTextRegion().setBackgroundColor({0.1f, 0.1f, 0.3f, 1.0f});
    text->setText("Quoravex");
    text->setSize({0.02f, 0.02f});
    auto root = std::make_shared<cSeparator>();
    root->addNode(text);
    return root;
}

// Four spheres in one collection under a green material: the first overrides
// every property, the last only the highlight colour.
std::shared_ptr<cNode> collectionScene()
{
    auto collection = std::make_shared<cStateInvariantMeshCollection>("spheres");
    auto const mesh = makeSphereMesh(2000);
    // Every sphere is given the same red below, so the mask alone decides what shows: 127 sets the
    // low seven bits, 64 one of them, and 0 leaves the sphere with the green material around the
    // collection.
    int const masks[] = {127, 0, 0, 64};
    for (int i = 0; i < 4; ++i)
    {
        auto node = std::make_shared<cTriangleMeshNode>(mesh, zopCore::cString());
        zopMath::TransformT<float> place;
        // Centres lie at -3.3, -1.1, 1.1 and 3.3, which leaves a gap of 0.2 between spheres of
        // radius 1.
        place.setTranslation({2.2f * (static_cast<float>(i) - 1.5f), 0, 0});
        node->setTransformValue(place);
        node->setTransformEnabled(true);
        node->getMaterial().setColor({0.9f, 0.2f, 0.2f});
        node->getMaterial().setPropertyMask(masks[i]);
        collection->addMesh(node);
    }
    auto root = std::make_shared<cSeparator>();
    root->addNodes({makeMaterial({0.2f, 0.8f, 0.2f}), collection});
    return root;
}

// Holds functions rather than nodes, so a scene is built only when asked for. The map is created
// on the first call and keeps the names in alphabetical order, which is also the order
// getBuiltinSceneNames returns.
std::map<std::string, std::function<std::shared_ptr<cNode>()>> const& sceneMakers()
{
    static std::map<std::string, std::function<std::shared_ptr<cNode>()>> const makers{
        {"collection", collectionScene}, {"mesh", meshScene}, {"shapes", shapesScene}, {"text", textScene}};
    return makers;
}

} // namespace

// With twice as many segments as rings, the count is 4 r (r - 1). For 2000 triangles the root is
// 22.4, rounded up to 23, plus 1 gives 24 rings and 48 segments, hence 2208 triangles. Even a
// request for 0 gives 2 rings, 4 segments and 8 triangles.
std::shared_ptr<kwrGeometry::cTriangleMesh> makeSphereMesh(uint32_t triangleCount)
{
    // 2 rings x segments triangles less the pole caps' halves: 2 r s - 2 s.
    auto const rings = static_cast<uint32_t>(std::ceil(std::sqrt(triangleCount / 4.0 + 1.0))) + 1;
    uint32_t const segments = 2 * rings;
    auto mesh = std::make_shared<kwrGeometry::cTriangleMesh>();
    mesh->reserve((rings + 1) * (segments + 1), 2 * rings * segments, 0);
    float const pi = std::numbers::pi_v<float>;
    for (uint32_t r = 0; r <= rings; ++r)
    {
        float const polar = pi * static_cast<float>(r) / static_cast<float>(rings);
        // The last column repeats the positions of the first, and each pole is a whole row of
        // vertices. Every row thus has segments + 1 entries, the stride the index function below
        // relies on.
        for (uint32_t s = 0; s <= segments; ++s)
        {
            float const azimuth = 2 * pi * static_cast<float>(s) / static_cast<float>(segments);
            Vector3<float> const p{std::sin(polar) * std::cos(azimuth), std::cos(polar),
                                   -std::sin(polar) * std::sin(azimuth)};
            // On a unit sphere about the origin the position is also the outward normal.
            mesh->addVertex(p, p);
        }
    }
    auto const v = [segments](uint32_t r, uint32_t s) { return r * (segments + 1) + s; };
    for (uint32_t r = 0; r < rings; ++r)
        for (uint32_t s = 0; s < segments; ++s)
        {
            // In the first ring the two upper corners coincide at the pole, and in the last ring
            // the two lower ones do, so the triangle using both would have no area and is left
            // out. The rest run counter-clockwise seen from outside; swapping two corners would
            // turn a face inward.
            if (r > 0)
                mesh->addTriangle(v(r, s), v(r + 1, s), v(r, s + 1));
            if (r + 1 < rings)
                mesh->addTriangle(v(r, s + 1), v(r + 1, s), v(r + 1, s + 1));
        }
    mesh->update();
    return mesh;
}

std::vector<std::string> getBuiltinSceneNames()
{
    std::vector<std::string> names;
    for (auto const& entry : sceneMakers())
        names.push_back(entry.first);
    return names;
}

// Names must match exactly, including case. Each call builds a new scene, so callers do not share
// nodes.
std::shared_ptr<cNode> makeBuiltinScene(std::string const& name)
{
    auto const found = sceneMakers().find(name);
    if (found == sceneMakers().end())
        throw zopCore::cExceptionBase(zopCore::cString::format("Unknown built-in scene: %s", name));
    return found->second();
}

} // namespace zopRenderTool
