// Drawing of geometry built from meshes: indexed triangle sets, triangle mesh
// nodes and state-invariant mesh collections, with the highlight overlay.
#include "graphics/TransparencyFlagScope.h"
#include "graphics/UnitMeshes.h"
#include "graphics/cContext3D.h"
#include "graphics/cContextMeshBase.h"
#include "graphics/cContextShaderProgram.h"
#include "graphics/cContextTexture.h"
#include "graphics/cIndexedTriangleSet.h"
#include "graphics/cRenderer.h"
#include "graphics/cStateInvariantMeshCollection.h"
#include "graphics/cTriangleMeshNode.h"

namespace zopGraphics
{

using zopMath::Matrix4;
using zopMath::Vector3;

namespace
{

constexpr int kColorTextureUnit = 0;
constexpr std::size_t kCollectionTimeStatistic = 5;

// A null, disabled or imageless texture all give false, so a node whose texture fails here leaves
// whatever texture the state already carries in place.
bool hasImage(std::shared_ptr<cTexture> const& texture)
{
    return texture && texture->isEnabled() && texture->getImage();
}

// Looks at the image alone; unlike hasImage, it does not ask whether the texture is enabled.
bool hasTransparentImage(std::shared_ptr<cTexture> const& texture)
{
    return texture && texture->getImage() && texture->getImage()->hasTransparency();
}

// The values a collection member's own material lays over the current one,
// by the bits of its property mask (emissive is never taken over).
void overrideMaterial(cMaterial& target, cMaterial const& saved, cMaterial const& own)
{
    // Starting from saved each time wipes out what the previous member laid over target, so a mask
    // holding only the diffuse bit ends as saved with one colour changed.
    target = saved;
    int const mask = own.getPropertyMask();
    if (mask & cMaterial::kMaskAmbient)
        target.setAmbientColor(own.getAmbientColor());
    if (mask & cMaterial::kMaskDiffuse)
        target.setDiffuseColor(own.getDiffuseColor());
    if (mask & cMaterial::kMaskSpecular)
        target.setSpecularColor(own.getSpecularColor());
    if (mask & cMaterial::kMaskHighlight)
        target.setHighlightColor(own.getHighlightColor());
    if (mask & cMaterial::kMaskShininess)
        target.setShininess(own.getShininess());
    if (mask & cMaterial::kMaskTransparency)
        target.setTransparency(own.getTransparency());
}

} // namespace

// The casts are unchecked, so a node's type value must agree with its class. Types without a case
// of their own go to drawShapeNode.
void cRenderer::drawGeometry(std::shared_ptr<cNode> const& node, RenderState& state)
{
    switch (node->getType())
    {
    case kIndexedTriangleSetNode:
        drawIndexedTriangleSet(std::static_pointer_cast<cIndexedTriangleSet>(node), state);
        break;
    case kTriangleMeshNode:
        drawTriangleMesh(std::static_pointer_cast<cTriangleMeshNode>(node), state);
        break;
    case kStateInvariantMeshCollectionNode:
        drawMeshCollection(std::static_pointer_cast<cStateInvariantMeshCollection>(node), state);
        break;
    default:
        drawShapeNode(node, state);
        break;
    }
}

// Returns false when the upload or the triangle count is refused, and true once both are accepted,
// even if no shader program could be applied. drawTriangleMesh uses the result to decide whether
// the highlight overlay follows.
bool cRenderer::drawContextMesh(std::shared_ptr<cMeshNodeBase> const& node, RenderState& state)
{
    std::shared_ptr<cContextMeshBase> const mesh = cContextMeshBase::make(node);
    if (!mayUpload(*mesh) || !countTriangles(state, mesh->getPrimitiveCount()))
        return false;
    cDrawScope const scope(*this, state);
    if (node->getTransform().isEnabled())
        multiplyMatrices(state, node->getTransform().getMatrix());
    mesh->update(*mContext, state.mRenderOption);
    // The simplified form is asked for only while mMoving is set and the mode is polygonal;
    // passing false otherwise selects the full mesh again after a movement ends.
    mesh->selectSimplified(*mContext,
                           mMoving && state.mRenderOption.getRenderMode() == cRenderOption::kPolygonal);
    // The program is applied for this mesh's vertex layout, so the mesh must have been updated
    // first. unapply is paired with a successful apply only.
    if (state.mContextShaderProgram &&
        state.mContextShaderProgram->apply(*mContext, &state, mesh->getVertexLayout()))
    {
        mesh->draw(*mContext, state.mRenderOption);
        state.mContextShaderProgram->unapply(*mContext);
    }
    return true;
}

void cRenderer::drawIndexedTriangleSet(std::shared_ptr<cIndexedTriangleSet> const& node, RenderState& state)
{
    // Positions reach the set through the state, not through its node. A set with no positions
    // ahead of it draws nothing and fires no events.
    if (!state.mVertexCoordinates || state.mVertexCoordinates->isEmpty() || !mContext)
        return;
    // The attribute arrays and textures wait for this set only: they are
    // consumed whether or not the set is drawn in this pass.
    auto const consume = [&state]
    {
        state.mTextureCoordinates = nullptr;
        state.mVertexCoordinates = nullptr;
        state.mNormals = nullptr;
        state.mTangents = nullptr;
        state.mTexture.texture.reset();
        state.mNormalMap.texture.reset();
    };
    cTransparencyFlagScope const flag(state);
    if (!countTriangles(state, node->getTriangleCount()))
    {
        consume();
        return;
    }
    // Transparency in the image matters only when the image can show, which takes polygonal mode
    // and texture coordinates. The flag has to be raised before isDrawnInCurrentPass, so that the
    // pass is chosen with the texture taken into account.
    if (state.mRenderOption.getRenderMode() == cRenderOption::kPolygonal && state.mTextureCoordinates &&
        hasTransparentImage(state.mTexture.texture))
        state.mInTransparencyGroup = true;
    // Fires before the pass test, so listeners also hear of sets that this pass then skips.
    // mAfterDrawEvent fires only for those that get past the test.
    mBeforeDrawEvent.fire(this, state);
    applyMaterial(state);
    if (!isDrawnInCurrentPass(state))
    {
        consume();
        return;
    }
    applyTextures(state);
    // The GPU-side arrays are kept on the node and reused from draw to draw. The cast gives null
    // both for a missing context object and for one of another class, and either is replaced by a
    // new one.
    auto arrays = std::dynamic_pointer_cast<cContextIndexedTriangleArrays>(node->getContextObject());
    if (!arrays)
    {
        arrays = std::make_shared<cContextIndexedTriangleArrays>(node);
        node->setContextObject(arrays);
    }
    arrays->update(
        *mContext, state.mRenderOption, *state.mVertexCoordinates,
        sVertexAttributeArrays(state.mNormals, state.mTextureCoordinates, state.mTangents, nullptr));
    if (state.mContextShaderProgram &&
        state.mContextShaderProgram->apply(*mContext, &state, arrays->getVertexLayout()))
    {
        arrays->draw(*mContext, state.mRenderOption);
        state.mContextShaderProgram->unapply(*mContext);
    }
    unbindTextures(state);
    mAfterDrawEvent.fire(this, state);
    // Has to run before consume, because the overlay recognises its geometry by the address of the
    // coordinates still held in the state.
    drawHighlightOverlay(state);
    consume();
}

void cRenderer::drawTriangleMesh(std::shared_ptr<cTriangleMeshNode> const& node, RenderState& state)
{
    std::shared_ptr<kwrGeometry::cTriangleMesh> const& mesh = node->getTriangleMesh();
    if (!mesh || mesh->getVertices().isEmpty() || !mContext)
        return;
    // The textures taken for this mesh are dropped on every way out, drawn or
    // not, so that they never reach the siblings after it.
    auto const consume = [&state]
    {
        state.mTexture.texture.reset();
        state.mNormalMap.texture.reset();
        state.mTangents = nullptr;
    };
    cTransparencyFlagScope const flag(state);
    if (node->getShowBoundingBox())
    {
        // The box is drawn from a state of its own, so that its translation and line mode stay out
        // of the mesh's drawing below.
        cStateScope scope(*this, state);
        RenderState& box = scope.state();
        auto const bounds = mesh->getBoundingBox(false);
        Vector3<float> const centre = (bounds.minimum + bounds.maximum) * 0.5f;
        box.mModelViewMatrix.multiply(Matrix4<float>::translation(centre));
        box.mViewMatrix.multiply(Matrix4<float>::translation(centre));
        applyTransforms(box);
        box.mRenderOption.setRenderMode(cRenderOption::kLines);
        // The cube is given half extents around the translated origin. Bounds from (0, 0, 0) to
        // (4, 2, 2) give the centre (2, 1, 1) and half extents (2, 1, 1).
        drawCube(box, (bounds.maximum - bounds.minimum) * 0.5f);
    }
    if (state.mRenderOption.getRenderMode() == cRenderOption::kPolygonal)
    {
        if (hasImage(node->getColorTexture()))
            state.mTexture.texture = node->getColorTexture();
        // A normal texture is taken only when the mesh has tangents; without them the state's
        // normal map stays as it was.
        if (hasImage(node->getNormalTexture()) && !mesh->getTangents().isEmpty())
            state.mNormalMap.texture = node->getNormalTexture();
        // Tests the texture now in the state, so one inherited from earlier nodes counts as well
        // when the node has no usable texture of its own.
        if (hasTransparentImage(state.mTexture.texture))
            state.mInTransparencyGroup = true;
    }
    mBeforeDrawEvent.fire(this, state);
    if (node->getMaterial().isEnabled())
    {
        // The node's material is lent to the state for this one call. The pointer goes back at
        // once, so the event and overlay below see the inherited material in the state.
        cMaterial const* const current = state.mMaterial;
        state.mMaterial = &node->getMaterial();
        applyMaterial(state);
        state.mMaterial = current;
    }
    else
        applyMaterial(state);
    applyTransforms(state);
    if (!isDrawnInCurrentPass(state))
    {
        consume();
        return;
    }
    bool const drawn = drawContextMesh(node, state);
    mAfterDrawEvent.fire(this, state);
    if (drawn)
    {
        // The positions are lent to the state because drawHighlightOverlay compares their address
        // with mHighlightOwner. Clearing the pointer afterwards keeps a following indexed triangle
        // set from drawing with this mesh's positions.
        state.mVertexCoordinates = &mesh->getVertices();
        drawHighlightOverlay(state);
        state.mVertexCoordinates = nullptr;
    }
    consume();
}

void cRenderer::drawMeshCollection(std::shared_ptr<cStateInvariantMeshCollection> const& collection,
                                   RenderState& state)
{
    if (!mContext)
        return;
    applyMaterial(state);
    applyTransforms(state);
    // The pass is decided once, from the collection's own state; the members are not tested one by
    // one.
    if (!isDrawnInCurrentPass(state))
        return;
    zopCore::sStopwatch stopwatch;
    stopwatch.start();
    state.mNormalMap.texture.reset();

    // The members see the current material through a working copy that takes
    // their overrides; the current material node itself never changes.
    cMaterial const* const current = state.mMaterial;
    // With no current material, a default one serves as the base for the members' overrides.
    cMaterial const saved = current ? *current : cMaterial();
    cMaterial working(saved);
    Matrix4<float> const savedModelView = state.mModelViewMatrix;
    Matrix4<float> const savedView = state.mViewMatrix;
    cFaceRenderOption const savedFaces(state.mFaceRenderOption);
    // Tracks the culling last applied in this loop, so that render options are applied again only
    // when a member needs a different one.
    int32_t workingCulling = savedFaces.getFaceCulling();
    bool previousOverride = false;
    bool textureBound = false;

    for (std::shared_ptr<cMeshNodeBase> const& mesh : collection->getMeshes())
    {
        if (!mesh || !mesh->isEnabled())
            continue;
        if (mesh->getType() == kStateInvariantMeshCollectionNode)
        {
            // The nested collection starts from this collection's matrices and current material,
            // since each member's transform and material pointer are put back before the next
            // member is reached.
            drawMeshCollection(std::static_pointer_cast<cStateInvariantMeshCollection>(mesh), state);
            continue;
        }
        std::shared_ptr<cContextMeshBase> const geometry = cContextMeshBase::make(mesh);
        // A refused member is skipped before previousOverride changes, so an override left by the
        // member before it is still undone by the next one drawn.
        if (!mayUpload(*geometry) || !countTriangles(state, geometry->getPrimitiveCount()))
            continue;

        bool const overrides = mesh->getMaterial().getPropertyMask() != 0;
        // For three members with masks set, 0 and 0, the first applies working, the second applies
        // current again because previousOverride is true, and the third applies nothing.
        if (overrides || previousOverride)
        {
            if (overrides)
                overrideMaterial(working, saved, mesh->getMaterial());
            state.mMaterial = overrides ? &working : current;
            applyMaterial(state);
            state.mMaterial = current;
        }
        previousOverride = overrides;

        cFaceRenderOption const& faces = mesh->getFaceRenderOption();
        if (faces.isEnabled() && faces.getFaceCulling() != workingCulling)
        {
            applyRenderOptions(faces, state.mRenderOption);
            workingCulling = faces.getFaceCulling();
        }
        else if (!faces.isEnabled() && workingCulling != savedFaces.getFaceCulling())
        {
            applyRenderOptions(savedFaces, state.mRenderOption);
            workingCulling = savedFaces.getFaceCulling();
        }

        bool const transformed = mesh->getTransform().isEnabled();
        if (transformed)
            multiplyMatrices(state, mesh->getTransform().getMatrix());

        std::shared_ptr<cTexture> const texture = mesh->getColorTexture();
        if (texture && mTexturingEnabled && hasImage(texture))
        {
            std::shared_ptr<cContextTexture> contextTexture = texture->getContextTexture();
            if (!contextTexture)
                contextTexture = mContext->makeTexture(texture);
            // If no context texture could be made, the member is still drawn, only without binding
            // one. textureBound records that the unit needs unbinding after the loop.
            if (contextTexture)
            {
                contextTexture->apply(*mContext, kColorTextureUnit);
                textureBound = true;
            }
        }

        geometry->update(*mContext, state.mRenderOption);
        geometry->selectSimplified(*mContext, mMoving && state.mRenderOption.getRenderMode() ==
                                                             cRenderOption::kPolygonal);
        if (state.mContextShaderProgram &&
            state.mContextShaderProgram->apply(*mContext, &state, geometry->getVertexLayout()))
        {
            geometry->draw(*mContext, state.mRenderOption);
            state.mContextShaderProgram->unapply(*mContext);
        }

        auto const* const triangleMesh = mesh->getType() == kTriangleMeshNode
                                             ? static_cast<cTriangleMeshNode const*>(mesh.get())
                                             : nullptr;
        bool const showBox =
            triangleMesh && triangleMesh->getShowBoundingBox() && triangleMesh->getTriangleMesh();
        if (showBox)
        {
            auto const bounds = triangleMesh->getTriangleMesh()->getBoundingBox(false);
            // Multiplied on top of the member's own transform, which is still in force, so the box
            // surrounds the mesh where it was drawn.
            multiplyMatrices(state, Matrix4<float>::translation((bounds.minimum + bounds.maximum) * 0.5f));
            int32_t const mode = state.mRenderOption.getRenderMode();
            state.mRenderOption.setRenderMode(cRenderOption::kLines);
            drawCube(state, (bounds.maximum - bounds.minimum) * 0.5f);
            state.mRenderOption.setRenderMode(mode);
            // A next member without overrides may skip applyMaterial altogether, so the current
            // material has to be in place again after the cube.
            applyMaterial(state);
        }
        if (transformed || showBox)
        {
            // Copying the saved matrices back undoes the member's transform and the box's
            // translation together, with no inverse and no rounding drift from member to member.
            state.mModelViewMatrix = savedModelView;
            state.mViewMatrix = savedView;
            applyTransforms(state);
        }
    }

    if (textureBound)
        mContext->unbindTexture(kColorTextureUnit);
    state.mModelViewMatrix = savedModelView;
    state.mViewMatrix = savedView;
    state.mMaterial = current;
    state.mFaceRenderOption = savedFaces;
    // Putting the fields back is not enough: the settings last applied may belong to the last
    // member, so each group is applied again for the nodes that follow.
    applyMaterial(state);
    applyRenderOptions(state.mFaceRenderOption, state.mRenderOption);
    applyTransforms(state);

    float const seconds = stopwatch.stop();
    // A measured time of zero is replaced by a lap of mStopwatch. Nested collections write the
    // same slot, but the outer one writes last, with a time that includes theirs.
    mTimeStatistics[kCollectionTimeStatistic] = seconds > 0 ? seconds : mStopwatch.lap();
}

void cRenderer::drawHighlightOverlay(RenderState& state)
{
    // The highlight belongs to one coordinate array, known by the address of its data. Other
    // geometry leaves here at once, and so does the same geometry if its data moves without
    // mHighlightOwner following.
    if (!mContext || !state.mVertexCoordinates || mHighlightOwner != state.mVertexCoordinates->data() ||
        mHighlightIndices.isEmpty())
        return;
    if (!mHighlightVertexArraySets.contains(kHighlightOverlay))
    {
        std::unique_ptr<cContextVertexArraySet> made =
            mContext->makeIndexedVertexArraySet(0, *state.mVertexCoordinates, mHighlightIndices, {});
        // Nothing has been changed yet, so leaving here needs no restoring, and the next call
        // tries to make the set again.
        if (!made)
            return;
        mHighlightVertexArraySets.insert(kHighlightOverlay, std::move(made));
    }
    cContextVertexArraySet& set = *mHighlightVertexArraySets.get(kHighlightOverlay);

    cMaterial overlayMaterial(state.mMaterial ? *state.mMaterial : cMaterial());
    overlayMaterial.setEnabled(true);
    overlayMaterial.setAmbientColor({1.0f, 0.56f, 0.24f});
    overlayMaterial.setDiffuseColor({1.0f, 0.56f, 0.24f});
    // The overlay's settings go into a copy, so the caller's state keeps its values and can be
    // applied again at the end. The copy points at the local overlayMaterial and must not outlive
    // it.
    RenderState overlay(state);
    overlay.mMaterial = &overlayMaterial;
    overlay.mFaceRenderOption.setFaceLighting(cFaceRenderOption::kUnlit);
    overlay.mRenderOption.setRenderMode(0);
    applyMaterial(overlay);
    // The depth test passes everywhere, so the highlighted parts show even where nearer surfaces
    // cover them.
    applyDepthState(cRenderOption::kDepthAlways, 1);
    applyRenderOptions(overlay.mFaceRenderOption, overlay.mRenderOption);

    // The set is kept between calls, so positions and indices are brought up to date before each
    // draw; both may have changed since it was made.
    set.updatePositions(*mContext, *state.mVertexCoordinates, true);
    set.updateIndices(*mContext, mHighlightIndices, false);
    if (overlay.mContextShaderProgram &&
        overlay.mContextShaderProgram->apply(*mContext, &overlay, set.getVertexLayout()))
    {
        static constexpr int32_t kPrimitiveOfKind[] = {kPrimitivePoints, kPrimitiveLines,
                                                       kPrimitiveTriangles};
        // The kind indexes the table above: 0 draws points, 1 lines and 2 triangles. Another value
        // draws nothing, yet the program is still unapplied.
        if (mHighlightKind >= 0 && mHighlightKind <= 2)
            set.draw(*mContext, kPrimitiveOfKind[mHighlightKind], true,
                     static_cast<uint32_t>(mHighlightIndices.count()), 0);
        overlay.mContextShaderProgram->unapply(*mContext);
    }

    // The overlay's material, depth and face settings were applied to the context, which the
    // copied state does not protect, so the caller's are applied again here.
    applyMaterial(state);
    applyDepthState(state.mRenderOption.getDepthFunction(), state.mRenderOption.getDepthWrite());
    applyRenderOptions(state.mFaceRenderOption, state.mRenderOption);
}

} // namespace zopGraphics
