/*
 * Walks a scene tree depth first and grows one box around the geometry it meets. A placement, made
 * of the accumulated matrix and the latest vertex coordinates, travels by reference, so a
 * transform or coordinates node affects what follows it. Nodes with children hand them a copy,
 * except switches, which hand on the original. Local boxes go through one corner routine, which
 * places them and extends the scene's box. The casts rely on each node's type number matching its
 * class.
 */
#include "graphics/SceneBounds.h"

#include "graphics/AppearanceNodes.h"
#include "graphics/NodeType.h"
#include "graphics/ShapeNodes.h"
#include "graphics/TransformNodes.h"
#include "graphics/cIndexedTriangleSet.h"
#include "graphics/cSeparator.h"
#include "graphics/cStateInvariantMeshCollection.h"
#include "graphics/cTriangleMeshNode.h"

namespace zopGraphics
{

namespace
{

using Box = zopMath::cBoundingBox<float>;
using zopMath::Matrix4;
using zopMath::Vector3;
using zopMath::Vector4;

// What the walk carries from node to node, as the render state does.
struct sPlacement
{
    Matrix4<float> matrix;
    // Points into the coordinates node, which must outlive the walk; null until one is met and
    // again after a triangle set has used it.
    zopCore::cArray<Vector3<float>> const* vertices = nullptr;
};

// The eight corners of a local box, placed, into the scene's box.
void addBox(Box& scene, Matrix4<float> const& matrix, Box const& local)
{
    if (local.isEmpty())
        return;
    // All eight corners are needed, since a rotation can make any of them the outermost. The bits
    // of the counter choose the sides: 5 is binary 101 and takes maximum x, minimum y and maximum
    // z. The result may be looser than the shape: a sphere of radius 1 turned 45 degrees about z
    // reaches 1.41 in x and y.
    for (int corner = 0; corner < 8; ++corner)
    {
        Vector4<float> const point{corner & 1 ? local.maximum.x : local.minimum.x,
                                   corner & 2 ? local.maximum.y : local.minimum.y,
                                   corner & 4 ? local.maximum.z : local.minimum.z, 1.0f};
        Vector4<float> const placed = matrix * point;
        scene.extend({placed.x, placed.y, placed.z});
    }
}

Box centred(Vector3<float> const& halfExtents)
{
    return {-halfExtents, halfExtents};
}

// Declared ahead because meshes and collections call each other: a collection may hold further
// collections.
void addMesh(Box& scene, Matrix4<float> const& matrix, cMeshNodeBase const& mesh);

void addCollection(Box& scene, Matrix4<float> const& matrix, cStateInvariantMeshCollection const& collection)
{
    for (std::shared_ptr<cMeshNodeBase> const& mesh : collection.getMeshes())
        if (mesh && mesh->isEnabled())
            addMesh(scene, matrix, *mesh);
}

// Does not look at the mesh's own enabled flag; both callers have tested it.
void addMesh(Box& scene, Matrix4<float> const& matrix, cMeshNodeBase const& mesh)
{
    // The mesh's transform goes into a copy, so it reaches the mesh and, in a collection, its
    // members, but not the nodes after it.
    Matrix4<float> placed = matrix;
    if (mesh.getTransform().isEnabled())
        placed.multiply(mesh.getTransform().getMatrix());
    if (mesh.getType() == kStateInvariantMeshCollectionNode)
        addCollection(scene, placed, static_cast<cStateInvariantMeshCollection const&>(mesh));
    else if (mesh.getType() == kTriangleMeshNode)
        if (auto const& triangles = static_cast<cTriangleMeshNode const&>(mesh).getTriangleMesh())
            addBox(scene, placed, triangles->getBoundingBox(false));
}

// The unit shapes at their drawn sizes: cylinders and cones stand along y,
// rectangles and circles lie in z = 0.
Box shapeBox(cNode const& node)
{
    switch (node.getType())
    {
    case kSphereNode:
    {
        float const r = static_cast<cSphere const&>(node).getRadius();
        return centred({r, r, r});
    }
    case kCircleNode:
    {
        float const r = static_cast<cCircle const&>(node).getRadius();
        return centred({r, r, 0});
    }
    case kCylinderNode:
    case kConeNode:
    {
        // The radius is used whole and the height halved: radius 1 and height 4 give x and z from
        // -1 to 1 and y from -2 to 2.
        auto const& solid = static_cast<cRoundSolid const&>(node);
        return centred({solid.getRadius(), solid.getHeight() * 0.5f, solid.getRadius()});
    }
    case kCubeNode:
        return centred(static_cast<cCube const&>(node).getHalfExtents());
    case kRectangleNode:
    {
        auto const& half = static_cast<cRectangle const&>(node).getHalfExtents();
        return centred({half.x, half.y, 0});
    }
    case kPyramidNode:
    {
        auto const& pyramid = static_cast<cPyramid const&>(node);
        // The base's second component is its depth along z.
        return centred({pyramid.getBase().x * 0.5f, pyramid.getHeight() * 0.5f, pyramid.getBase().y * 0.5f});
    }
    default:
        // Groups, lights and other nodes without a shape get an empty box, which addBox skips.
        return {};
    }
}

void addNode(Box& scene, cNode const& node, sPlacement& placement);

void addChildren(Box& scene, cNode const& node, sPlacement& placement)
{
    if (node.getType() == kSwitchNode)
    {
        // A switch passes its selection's state on, as drawing does.
        if (auto const selected = static_cast<cSwitch const&>(node).getSelectedNode();
            static_cast<cSwitch const&>(node).getWhichChild() != cSwitch::kSelectAll)
        {
            if (selected)
                addNode(scene, *selected, placement);
            return;
        }
        for (cNode::NodePtr const& child : node.getNodes())
            if (child)
                addNode(scene, *child, placement);
        return;
    }
    // The children share this one copy, so a translation moves the siblings after it. The copy is
    // dropped at the end, so nodes after this group stay where they were.
    sPlacement inner = placement;
    for (cNode::NodePtr const& child : node.getNodes())
        if (child)
            addNode(scene, *child, inner);
}

void addNode(Box& scene, cNode const& node, sPlacement& placement)
{
    // Returning here leaves out the node's whole subtree, and its transform with it.
    if (!node.isEnabled())
        return;
    switch (node.getType())
    {
    case kTransformNode:
        placement.matrix.multiply(static_cast<cTransform const&>(node).getMatrix());
        break;
    case kTranslationNode:
        placement.matrix.multiply(
            Matrix4<float>::translation(static_cast<cTranslation const&>(node).getTranslation()));
        break;
    case kRotationNode:
    {
        Matrix4<float> rotation;
        rotation.setRotation(static_cast<cRotation const&>(node).getRotation());
        placement.matrix.multiply(rotation);
        break;
    }
    case kScaleNode:
        placement.matrix.multiply(Matrix4<float>::scale(static_cast<cScale const&>(node).getScaleFactor()));
        break;
    case kVertexCoordinatesNode:
        placement.vertices = &static_cast<cVertexCoordinates const&>(node).getCoordinates();
        break;
    case kIndexedTriangleSetNode:
        if (placement.vertices)
        {
            Box local;
            for (Vector3<float> const& vertex : *placement.vertices)
                local.extend(vertex);
            addBox(scene, placement.matrix, local);
            placement.vertices = nullptr;
        }
        break;
    case kTriangleMeshNode:
    case kStateInvariantMeshCollectionNode:
        addMesh(scene, placement.matrix, static_cast<cMeshNodeBase const&>(node));
        break;
    default:
        addBox(scene, placement.matrix, shapeBox(node));
        break;
    }
    // Children come after the node's own effect, so a transform node with children also places
    // them.
    if (!node.getNodes().isEmpty())
        addChildren(scene, node, placement);
}

} // namespace

Box computeSceneBounds(std::shared_ptr<cNode> const& root)
{
    Box scene;
    if (!root)
        return scene;
    sPlacement placement;
    addNode(scene, *root, placement);
    return scene;
}

} // namespace zopGraphics
