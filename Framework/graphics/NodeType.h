#pragma once

namespace zopGraphics
{

// The type number of every node class; the renderer, the scene writer and the
// inspection tools dispatch on it. cNode::getTypeName gives the names.
enum NodeType : int
{
    kCameraNode = 0,
    kCameraVisualizationNode = 1,
    kCatmullRomSurfaceNode = 2,
    kCircleNode = 3,
    kConeNode = 4,
    kCoordinateAxesNode = 5,
    kCubeNode = 6,
    kCylinderNode = 7,
    kCylindricalSplineNode = 8,
    kDirectionalLightNode = 9,
    kFaceRenderOptionNode = 10,
    kVertexSplineNode = 11,
    kMaterialNode = 12,
    kIndexedTriangleSetNode = 13,
    kIrregularCylindricalSplineNode = 14,
    kNormalsNode = 15,
    kPointLightNode = 16,
    kPyramidNode = 17,
    kRectangleNode = 18,
    kRenderOptionNode = 19,
    kRotationNode = 20,
    kScaleNode = 21,
    kSeparatorNode = 22,
    kShaderProgramNode = 23,
    kSphereNode = 24,
    kSpotLightNode = 25,
    kStateInvariantMeshCollectionNode = 26,
    kSwitchNode = 27,
    kTextNode = 28,
    kTextureNode = 29,
    kTextureCoordinatesNode = 30,
    kTransformNode = 31,
    kTranslationNode = 32,
    kTriangleMeshNode = 33,
    kVertexColorsNode = 34,
    kVertexCoordinatesNode = 35,
    kVertexWeightsNode = 36
};

} // namespace zopGraphics
