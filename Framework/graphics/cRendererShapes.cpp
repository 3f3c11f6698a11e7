// Drawing of the shapes the renderer builds itself: the unit meshes scaled to
// each node's dimensions, the camera visualization, coordinate axes and the 3D
// text quads.
#include "graphics/NodeType.h"
#include "graphics/ShapeNodes.h"
#include "graphics/TransparencyFlagScope.h"
#include "graphics/UnitMeshes.h"
#include "graphics/cCamera.h"
#include "graphics/cContext3D.h"
#include "graphics/cContextShaderProgram.h"
#include "graphics/cContextTexture.h"
#include "graphics/cCoordinateAxes.h"
#include "graphics/cRenderer.h"
#include "graphics/cText.h"
#include "graphics/cTexture.h"
#include "math/TransformT.h"

#include <algorithm>
#include <cmath>

namespace zopGraphics
{

using zopMath::Matrix4;
using zopMath::Vector3;

namespace
{

// Tests for the pure point mode. kLinePoints is not included: it counts as a line mode in
// isLineMode, so the shapes test for points first and then for lines, and treat what is left as
// filled.
bool isPointMode(int32_t mode)
{
    return mode == cRenderOption::kPoints;
}

bool isLineMode(int32_t mode)
{
    return mode == cRenderOption::kLines || mode == cRenderOption::kLinePoints;
}

// The matrix applied to the point, divided by w.
Vector3<float> project(Matrix4<float> const& m, Vector3<float> const& p)
{
    // The point gets w = 1, so the matrix's translation applies to it. A result with w = 0 has no
    // finite image; it is divided by 1 instead, which keeps infinities and NaNs out of the axis
    // lengths computed from it.
    zopMath::Vector4<float> const r = m * zopMath::Vector4<float>{p.x, p.y, p.z, 1.0f};
    float const w = r.w == 0.0f ? 1.0f : r.w;
    return {r.x / w, r.y / w, r.z / w};
}

} // namespace

// Picks the draw method by the node's type tag. The static casts are unchecked, so getType() must
// match the real class of the node; a new shape type needs a case here, and a type without one
// draws nothing.
void cRenderer::drawShapeNode(std::shared_ptr<cNode> const& node, RenderState& state)
{
    switch (node->getType())
    {
    case kSphereNode:
        drawSphere(state, static_cast<cSphere const&>(*node).getRadius());
        break;
    case kCircleNode:
        drawCircle(state, static_cast<cCircle const&>(*node).getRadius());
        break;
    case kCylinderNode:
    {
        auto const& cylinder = static_cast<cCylinder const&>(*node);
        drawCylinder(state, cylinder.getHeight(), cylinder.getRadius());
        break;
    }
    case kConeNode:
    {
        auto const& cone = static_cast<cCone const&>(*node);
        drawCone(state, cone.getHeight(), cone.getRadius());
        break;
    }
    case kRectangleNode:
        drawRectangle(state, static_cast<cRectangle const&>(*node).getHalfExtents());
        break;
    case kCubeNode:
        drawCube(state, static_cast<cCube const&>(*node).getHalfExtents());
        break;
    case kPyramidNode:
    {
        auto const& pyramid = static_cast<cPyramid const&>(*node);
        drawPyramid(state, pyramid.getHeight(), pyramid.getBase());
        break;
    }
    case kCameraVisualizationNode:
        drawCameraVisualization(static_cast<cCameraVisualization const&>(*node), state);
        break;
    case kCoordinateAxesNode:
        drawCoordinateAxes(state, static_cast<cCoordinateAxes const&>(*node));
        break;
    case kTextNode:
        drawText(std::static_pointer_cast<cText>(node), state);
        break;
    default:
        break;
    }
}

// Returns the vertex arrays for a unit mesh, building them on first use. One set serves every
// shape with that key, since size comes from the matrix and not from the vertices. The map keeps
// ownership and the caller gets a plain pointer. Needs mContext to be set, which drawUnitShape
// checks first.
cContextVertexArraySet* cRenderer::unitMesh(uint32_t key)
{
    if (!mHighlightVertexArraySets.contains(key))
    {
        std::unique_ptr<cContextVertexArraySet> made;
        sUnitMesh const mesh = makeUnitMesh(key);
        // Attributes the unit mesh lacks are passed as null, not as empty arrays.
        sVertexAttributeArrays const arrays(
            mesh.normals.isEmpty() ? nullptr : &mesh.normals,
            mesh.textureCoordinates.isEmpty() ? nullptr : &mesh.textureCoordinates, nullptr, nullptr);
        made = mContext->makeIndexedVertexArraySet(0, mesh.positions, mesh.indices, arrays);
        // A failed creation is not stored, so the next draw with this key tries again.
        if (!made)
            return nullptr;
        mHighlightVertexArraySets.insert(key, std::move(made));
    }
    return mHighlightVertexArraySets.get(key).get();
}

// Common path of the unit shapes: announce, set the material, test the pass, scale, bind the
// shader and let the callback issue the draw calls. A null scale means the mesh already has the
// right size, which saves sending the matrices. The callback runs between apply and unapply of the
// shader program and may change the state's matrices, because they are put back afterwards.
void cRenderer::drawUnitShape(RenderState& state, uint32_t key, Vector3<float> const* scale,
                              std::function<void(cContextVertexArraySet&, int32_t mode)> const& draws)
{
    cContextVertexArraySet* const unit = mContext ? unitMesh(key) : nullptr;
    if (!unit)
        return;
    cContextVertexArraySet& set = *unit;
    cTransparencyFlagScope const flag(state);
    // Fired before the pass test, so listeners also hear of a shape that this pass then leaves
    // out; the matching after-draw event comes only if the shape gets past the tests below.
    mBeforeDrawEvent.fire(this, state);
    applyMaterial(state);
    // Just the rectangle keys look at the texture's image. An image with transparency makes the
    // rectangle count as transparent, and that has to be settled before isDrawnInCurrentPass reads
    // the state.
    bool const rectangle = key == kUnitRectangle || key == kUnitTexturedRectangle;
    std::shared_ptr<cTexture> const& texture = state.mTexture.texture;
    if (rectangle && texture && texture->getImage() && texture->getImage()->hasTransparency())
        state.mInTransparencyGroup = true;
    if (!isDrawnInCurrentPass(state))
        return;
    if (rectangle && texture && (!texture->getImage() || texture->getImage()->getDataSize() == 0))
    {
        // Without pixels only a GPU texture made earlier can be shown.
        std::shared_ptr<cContextTexture> const made = texture->getContextTexture();
        if (!made || !made->getNativeTexture())
            return;
    }
    // Saved even if scale is null, because the callback can multiply the matrices itself, as the
    // second half of the sphere does.
    pushMatrices(state);
    if (scale)
        multiplyMatrices(state, Matrix4<float>::scale(*scale));
    // If there is no program, or it cannot be applied, nothing is drawn, but the steps below still
    // run so that the matrix stack stays balanced.
    if (state.mContextShaderProgram &&
        state.mContextShaderProgram->apply(*mContext, &state, set.getVertexLayout()))
    {
        draws(set, state.mRenderOption.getRenderMode());
        state.mContextShaderProgram->unapply(*mContext);
    }
    mAfterDrawEvent.fire(this, state);
    // The matrices are sent again only when the shape changed them.
    if (mMatrixStack.back().first == state.mModelViewMatrix &&
        mMatrixStack.back().second == state.mViewMatrix)
        mMatrixStack.pop_back();
    else
        popMatrices(state);
}

// The unit mesh holds just the upper half of a sphere, so it is drawn twice, the second time
// mirrored. With radius 2 the halves are scaled by (2, 2, 2) and (2, 2, -2).
void cRenderer::drawSphere(RenderState& state, float radius)
{
    Vector3<float> const scale{radius, radius, radius};
    drawUnitShape(state, kUnitSphere, radius == 1.0f ? nullptr : &scale,
                  [&](cContextVertexArraySet& set, int32_t mode)
                  {
                      if (isPointMode(mode))
                      {
                          // A single vertex, number 325, stands for the whole sphere in point
                          // mode, so no mirrored draw is needed.
                          set.draw(*mContext, kPrimitivePoints, false, 1, 325);
                          return;
                      }
                      bool const lines = isLineMode(mode);
                      // The index list holds 1836 triangle indices, which is 612 triangles per
                      // half, followed by 1296 line indices, which is 648 segments. The line draw
                      // therefore starts at offset 1836.
                      auto const drawHemisphere = [&]
                      {
                          if (lines)
                              set.draw(*mContext, kPrimitiveLines, true, 1296, 1836);
                          else
                              set.draw(*mContext, kPrimitiveTriangles, true, 1836, 0);
                      };
                      drawHemisphere();
                      // The lower half is the upper one mirrored in z, which turns
                      // its winding over: the culled side is swapped for that draw,
                      // so that both halves show their outside.
                      multiplyMatrices(state, Matrix4<float>::scale({1, 1, -1}));
                      int32_t const culling = state.mFaceRenderOption.getFaceCulling();
                      // With culling off there is no side to swap, and the render options need not
                      // be sent twice.
                      bool const swapCulling =
                          culling == cFaceRenderOption::kCullCW || culling == cFaceRenderOption::kCullCCW;
                      if (swapCulling)
                      {
                          // The swap is made on a copy, so the state keeps the option the scene
                          // asked for and the call after the draw can send that one again.
                          cFaceRenderOption mirrored(state.mFaceRenderOption);
                          mirrored.setFaceCulling(culling == cFaceRenderOption::kCullCW
                                                      ? cFaceRenderOption::kCullCCW
                                                      : cFaceRenderOption::kCullCW);
                          applyRenderOptions(mirrored, state.mRenderOption);
                      }
                      drawHemisphere();
                      if (swapCulling)
                          applyRenderOptions(state.mFaceRenderOption, state.mRenderOption);
                  });
}

void cRenderer::drawCircle(RenderState& state, float radius)
{
    // The circle lies in the xy plane. z keeps the factor 1, since a zero there would make the
    // matrix singular.
    Vector3<float> const scale{radius, radius, 1};
    drawUnitShape(state, kUnitCircle, radius == 1.0f ? nullptr : &scale,
                  [&](cContextVertexArraySet& set, int32_t mode)
                  {
                      // Indices 0 to 89 form 30 triangles; the outline follows at offset 90 as a
                      // strip of 31 indices, giving 30 segments.
                      if (isPointMode(mode))
                          set.draw(*mContext, kPrimitivePoints, false, 1,
                                   30); // the centre, as the sphere does
                      else if (isLineMode(mode))
                          set.draw(*mContext, kPrimitiveLineStrip, true, 31, 90);
                      else
                          set.draw(*mContext, kPrimitiveTriangles, true, 90, 0);
                  });
}

void cRenderer::drawCylinder(RenderState& state, float height, float radius)
{
    // The axis of the unit cylinder is y, so the height goes into y and the radius into x and z.
    // drawCoordinateAxes relies on this when it turns the cylinder onto the other axes.
    Vector3<float> const scale{radius, height, radius};
    drawUnitShape(state, kUnitCylinder, height == 1.0f && radius == 1.0f ? nullptr : &scale,
                  [&](cContextVertexArraySet& set, int32_t)
                  { set.draw(*mContext, kPrimitiveTriangles, true, 432, 0); });
}

void cRenderer::drawCone(RenderState& state, float height, float radius)
{
    Vector3<float> const scale{radius, height, radius};
    drawUnitShape(state, kUnitCone, height == 1.0f && radius == 1.0f ? nullptr : &scale,
                  [&](cContextVertexArraySet& set, int32_t mode)
                  {
                      // The two indices behind the 216 triangle indices serve both simple modes:
                      // as two points, or as the one line that joins them.
                      if (isPointMode(mode))
                          set.draw(*mContext, kPrimitivePoints, true, 2, 216);
                      else if (isLineMode(mode))
                          set.draw(*mContext, kPrimitiveLines, true, 2, 216);
                      else
                          set.draw(*mContext, kPrimitiveTriangles, true, 216, 0);
                  });
}

void cRenderer::drawRectangle(RenderState& state, zopMath::Vector2<float> const& halfExtents)
{
    // The unit rectangle has sides of length 1, hence the doubling: half extents of (3, 2) give a
    // scale of (6, 4, 1). A negative half extent mirrors the rectangle, which drawText uses in y.
    Vector3<float> const scale{2 * halfExtents.x, 2 * halfExtents.y, 1};
    // The mesh is chosen by whether the state has a texture at this moment, so a caller that wants
    // a textured rectangle must set the texture before the call.
    uint32_t const key = state.mTexture.texture ? kUnitTexturedRectangle : kUnitRectangle;
    drawUnitShape(state, key, &scale,
                  [&](cContextVertexArraySet& set, int32_t mode)
                  {
                      if (isPointMode(mode))
                          set.draw(*mContext, kPrimitivePoints, true, 4, 0);
                      else if (isLineMode(mode))
                          set.draw(*mContext, kPrimitiveLineStrip, true, 5, 0);
                      else
                      {
                          // Textures are bound around the filled draw alone; points and lines are
                          // drawn without them.
                          applyTextures(state);
                          set.draw(*mContext, kPrimitiveTriangles, true, 6, 0);
                          unbindTextures(state);
                      }
                  });
}

void cRenderer::drawCube(RenderState& state, Vector3<float> const& halfExtents)
{
    Vector3<float> const scale = halfExtents * 2.0f;
    drawUnitShape(state, kUnitCube, &scale,
                  [&](cContextVertexArraySet& set, int32_t mode)
                  {
                      // The 36 triangle indices make 12 triangles, two for each face. The wire
                      // frame behind them is one strip of 16 indices, so 15 segments: a single
                      // strip cannot cover the 12 edges of a cube without going over some of them
                      // again.
                      if (isLineMode(mode))
                          set.draw(*mContext, kPrimitiveLineStrip, true, 16, 36);
                      else
                          set.draw(*mContext, kPrimitiveTriangles, true, 36, 0);
                  });
}

void cRenderer::drawPyramid(RenderState& state, float height, zopMath::Vector2<float> const& base)
{
    // The base lies in x and y and the height runs along z, unlike the cylinder and cone, whose
    // height is y.
    Vector3<float> const scale{base.x, base.y, height};
    drawUnitShape(state, kUnitPyramid, &scale,
                  [&](cContextVertexArraySet& set, int32_t mode)
                  {
                      // Points are drawn straight from the first 12 vertices, without indices. The
                      // 18 triangle indices make 6 triangles, four sides and two for the base; the
                      // 16 line indices after them make the 8 edges.
                      if (isPointMode(mode))
                          set.draw(*mContext, kPrimitivePoints, false, 12, 0);
                      else if (isLineMode(mode))
                          set.draw(*mContext, kPrimitiveLines, true, 16, 18);
                      else
                          set.draw(*mContext, kPrimitiveTriangles, true, 18, 0);
                  });
}

// Draws a pyramid at the position and orientation of the camera the node refers to, on top of the
// matrices current at the node. A node without a camera draws nothing.
void cRenderer::drawCameraVisualization(cCameraVisualization const& node, RenderState& state)
{
    std::shared_ptr<cCamera> const& camera = node.getCamera();
    if (!camera)
        return;
    pushMatrices(state);
    Matrix4<float> pose = Matrix4<float>::translation(camera->getPosition());
    pose.setRotation(camera->getOrientation());
    multiplyMatrices(state, pose);
    drawPyramid(state, node.getHeight(), node.getBaseSize());
    popMatrices(state);
}

// Draws three thin cylinders along x, y and z. Sizes may be given relative to the screen, so the
// size of a pixel at the node's origin is worked out first by going to device space and back.
// Drawing uses a copy of the state; the caller's matrices and material are sent again at the end.
void cRenderer::drawCoordinateAxes(RenderState& state, cCoordinateAxes const& axes)
{
    if (!axes.isEnabled() || !mContext)
        return;
    // u: the length in the node's frame of 1/W in normalised device x at its
    // origin (half a pixel).
    float const width = static_cast<float>(std::max<uint32_t>(mViewportSize.x, 1));
    // At least 1, so that an empty viewport does not cause a division by zero.
    float const height = static_cast<float>(std::max<uint32_t>(mViewportSize.y, 1));
    Matrix4<float> const toDevice = state.mProjectionMatrix * state.mModelViewMatrix;
    Matrix4<float> fromDevice = toDevice;
    fromDevice.invert();
    Vector3<float> device = project(toDevice, {0, 0, 0});
    // Device x runs from -1 to 1, so a pixel is 2 / width wide and this step is half of one.
    // Taking the moved point back into the node's frame gives its distance from the origin, which
    // is u.
    device.x += 1.0f / width;
    Vector3<float> const back = project(fromDevice, device);
    float const u = back.length();

    // A negative length is taken as units of the node's frame. From 0 to 1 it is a share of the
    // larger viewport side, with 0 standing for the full side; above 1 it is in pixels. In an 800
    // by 600 viewport 0.5 gives 2 * 800 * 0.5 * u = 800u, or 400 pixels, and 50 gives 100u, or 50
    // pixels.
    float const v = axes.getLength();
    float length = 0;
    if (v < 0)
        length = -v;
    else if (v <= 1)
        length = 2.0f * std::max(width, height) * (v == 0.0f ? 1.0f : v) * u;
    else
        length = 2.0f * v * u;
    // A negative thickness is a diameter in the node's units, so -0.2 gives a radius of 0.1. Other
    // values are multiplied by u and so keep their size on screen as the distance changes.
    float const t = axes.getThickness();
    float const radius = t >= 0 ? 0.5f * t * u : -0.5f * t;

    cMaterial const current = state.mMaterial ? *state.mMaterial : mDefaultMaterial;
    zopMath::Color3<float> const ambient = current.getAmbientColor();
    zopMath::Color3<float> const diffuse = current.getDiffuseColor();
    cMaterial axisMaterial(current);
    RenderState copy(state);
    // The copy points at the local material, so the colours set in the loop reach applyMaterial
    // inside drawCylinder without touching the material of the scene.
    copy.mMaterial = &axisMaterial;
    struct Axis
    {
        Vector3<float> direction;
        zopMath::QuaternionT<float> turn;
        zopMath::Color3<float> diffuse, ambient;
    };
    // The sine and cosine of 45 degrees, the parts of a quaternion that turns by 90 degrees.
    float const halfTurn = std::sqrt(0.5f);
    // The cylinder already lies along y. A quarter turn about x brings it to z, and a quarter turn
    // back about z brings it to x. Each axis keeps one channel of the current material, so a white
    // material gives a red x, a green y and a blue z.
    Axis const axisList[] = {
        {{0, 1, 0}, {0, 0, 0, 1}, {0, diffuse.green, 0}, {0, ambient.green, 0}},
        {{0, 0, 1}, {halfTurn, 0, 0, halfTurn}, {0, 0, diffuse.blue}, {0, 0, ambient.blue}},
        {{1, 0, 0}, {0, 0, -halfTurn, halfTurn}, {diffuse.red, 0, 0}, {ambient.red, 0, 0}},
    };
    for (Axis const& axis : axisList)
    {
        // For the positive half the cylinder is moved along its axis by half its length, so that
        // it starts at the origin instead of being centred on it.
        Matrix4<float> place = Matrix4<float>::translation(
            axes.isPositiveHalf() ? axis.direction * (length / 2) : Vector3<float>{});
        place.setRotation(axis.turn);
        copy.mModelViewMatrix = state.mModelViewMatrix * place;
        copy.mViewMatrix = state.mViewMatrix * place;
        // Needed because drawUnitShape sends no matrices when height and radius are both 1.
        applyTransforms(copy);
        axisMaterial.setDiffuseColor(axis.diffuse);
        axisMaterial.setAmbientColor(axis.ambient);
        drawCylinder(copy, length, radius);
    }
    // The cylinders left their own matrices and material in the context, while the state still
    // holds the earlier ones; sending these brings the two back together.
    applyTransforms(state);
    applyMaterial(state);
}

// Draws the text's image on a rectangle, and a second, turned copy if the back is to show text
// too. Text without an image, or with an empty one, draws nothing.
void cRenderer::drawText(std::shared_ptr<cText> const& text, RenderState& state)
{
    std::shared_ptr<cTexture> const texture = text->getTexture();
    std::shared_ptr<zopImaging::cImage> const image = texture ? texture->getImage() : nullptr;
    if (!image || image->getWidth() == 0 || image->getHeight() == 0)
        return;
    // Has to come before drawRectangle, which picks the textured mesh, and the transparent pass if
    // the image asks for it, from the state's texture.
    state.mTexture.texture = texture;
    zopMath::Vector2<float> const& size = text->getSize();
    // The size is a factor per pixel: an image of 200 by 50 pixels with a size of 0.01 in both
    // directions covers 2 by 0.5 units.
    Vector3<float> const extent{static_cast<float>(image->getWidth()) * size.x,
                                static_cast<float>(image->getHeight()) * size.y, 1.0f};
    auto const quadMatrix = [&](zopMath::QuaternionT<float> const& rotation)
    {
        zopMath::TransformT<float> quad(
            zopMath::RigidBodyTransformT<float>(text->getTransform().getTranslation(), rotation));
        quad.setScaleFactor(extent);
        quad.setScaleOrientation(rotation);
        return quad.getMatrix();
    };
    zopMath::QuaternionT<float> const rotation = text->getTransform().getRotation();
    pushMatrices(state);
    multiplyMatrices(state, quadMatrix(rotation));
    cFaceRenderOption quadFaces;
    quadFaces.setFaceLighting(cFaceRenderOption::kLightFront);
    // One side is culled if the back is to stay hidden, and also if it has its own copy of the
    // text; otherwise each copy would show through mirrored behind the other.
    quadFaces.setFaceCulling(!text->getBackfaceVisible() || text->getBackfaceText()
                                 ? cFaceRenderOption::kCullCCW
                                 : cFaceRenderOption::kCullNone);
    applyRenderOptions(quadFaces, state.mRenderOption);
    // These half extents give the scale (1, -1, 1), so the rectangle is flipped in y and its size
    // comes from the quad matrix alone.
    drawRectangle(state, {0.5f, -0.5f});
    if (text->getBackfaceText())
    {
        // Goes back to the node's matrices first, so that the second quad is placed from there and
        // not relative to the first.
        popMatrices(state);
        pushMatrices(state);
        // A half turn about the text's own y axis, so the copy reads correctly from behind.
        multiplyMatrices(state, quadMatrix(rotation * zopMath::QuaternionT<float>{0, 1, 0, -0.0000000437f}));
        drawRectangle(state, {0.5f, -0.5f});
    }
    popMatrices(state);
    // The image of the text must not stay current for the nodes that follow.
    state.mTexture.texture.reset();
}

} // namespace zopGraphics
