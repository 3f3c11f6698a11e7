// The per-node step of drawing a scene: pass filtering, state scoping at
// groups and the state nodes.
#include "graphics/LightNodes.h"
#include "graphics/NodeType.h"
#include "graphics/ShapeNodes.h"
#include "graphics/TransformNodes.h"
#include "graphics/cCamera.h"
#include "graphics/cContext3D.h"
#include "graphics/cContextShaderProgram.h"
#include "graphics/cRenderer.h"
#include "graphics/cSeparator.h"
#include "graphics/cShaderProgram.h"
#include "graphics/cTexture.h"

#include <cstring>

namespace zopGraphics
{

using zopMath::Matrix4;

namespace
{

// Frees the context objects of this one node, if it asks for that and has some. Its children are
// not visited.
void releaseIfHidden(cNode& node, int32_t contextId)
{
    if (node.getReleaseWhenHidden() && node.hasContextObjects())
        node.releaseContextObjects(contextId);
}

// Element by element as floats, so that a NaN counts as a change.
bool differs(Matrix4<float> const& a, Matrix4<float> const& b)
{
    for (int i = 0; i < 16; ++i)
        if (!(a.data()[i] == b.data()[i]))
            return true;
    return false;
}

// Holds a separator's lock while its subtree is drawn.
class cSeparatorLockScope
{
public:
    // A null separator is allowed and makes the scope do nothing, so the caller can create it for
    // every type of node.
    explicit cSeparatorLockScope(cSeparator* separator) : mSeparator(separator)
    {
        if (mSeparator)
            mSeparator->lock();
    }
    ~cSeparatorLockScope()
    {
        if (mSeparator)
            mSeparator->unlock();
    }
    // A copy would unlock the separator a second time.
    cSeparatorLockScope(cSeparatorLockScope const&) = delete;
    cSeparatorLockScope& operator=(cSeparatorLockScope const&) = delete;

private:
    cSeparator* mSeparator;
};

// Collects the passes a group's subtree draws in and notes them on the group
// when its walk ends; the group's passes then count for its parent as well.
class cPassContentScope
{
public:
    // Keeps the bits gathered so far and starts the subtree from zero, so that the group is
    // credited with its own passes alone. If bit 0 was set before and the subtree adds bit 1, the
    // group is noted with 2 and the parent goes on with 3.
    cPassContentScope(uint8_t& content, cNode* group, uint64_t frame)
        : mContent(content), mOuter(content), mGroup(group), mFrame(frame)
    {
        mContent = 0;
    }
    ~cPassContentScope()
    {
        // Without a group, or with frame serial 0, no note is made, but the bits are still merged
        // into the parent's below.
        if (mGroup && mFrame != 0)
            mGroup->notePasses(mFrame, mContent);
        mContent = uint8_t(mContent | mOuter);
    }
    cPassContentScope(cPassContentScope const&) = delete;
    cPassContentScope& operator=(cPassContentScope const&) = delete;

private:
    uint8_t& mContent;
    uint8_t const mOuter;
    cNode* const mGroup;
    uint64_t const mFrame;
};

} // namespace

cRenderer::cDrawScope::cDrawScope(cRenderer& renderer, RenderState& state)
    : mRenderer(renderer), mState(state)
{
    mRenderer.applyTextures(mState);
    mRenderer.pushMatrices(mState);
}

// Undone in the reverse order of the constructor.
cRenderer::cDrawScope::~cDrawScope()
{
    mRenderer.popMatrices(mState);
    mRenderer.unbindTextures(mState);
}

// The given state goes onto the stack and the scope works on a copy of it, so changes made inside
// the scope do not reach the original.
cRenderer::cStateScope::cStateScope(cRenderer& renderer, RenderState const& state)
    : mRenderer(renderer), mState(renderer.pushState(state))
{
}

cRenderer::cStateScope::~cStateScope()
{
    mRenderer.popState();
}

// Only saves; nothing is sent. Each call needs one popMatrices, or a plain removal from the stack
// if the matrices were not changed.
void cRenderer::pushMatrices(RenderState const& state)
{
    mMatrixStack.emplace_back(state.mModelViewMatrix, state.mViewMatrix);
}

// Both matrices take the same factor, so they stay in step, and the result is sent at once.
void cRenderer::multiplyMatrices(RenderState& state, Matrix4<float> const& m)
{
    state.mModelViewMatrix.multiply(m);
    state.mViewMatrix.multiply(m);
    applyTransforms(state);
}

void cRenderer::popMatrices(RenderState& state)
{
    state.mModelViewMatrix = mMatrixStack.back().first;
    state.mViewMatrix = mMatrixStack.back().second;
    applyTransforms(state);
    mMatrixStack.pop_back();
}

RenderState cRenderer::pushState(RenderState const& state)
{
    mStateStack.push_back(state);
    return state;
}

// Sends the matrices of the saved state again. Material, lights and render options are not sent
// here.
void cRenderer::popState()
{
    applyTransforms(mStateStack.back());
    mStateStack.pop_back();
}

// Walks one node and its subtree in the current pass. Changes made by a leaf stay in the state,
// which is how a material or transform node acts on the siblings after it; a node with children
// puts the state back when it is done, except for a switch.
void cRenderer::traverseNode(std::shared_ptr<cNode> const& node, RenderState& state)
{
    if (!node)
        return;
    if (!node->isEnabled())
    {
        releaseIfHidden(*node, mContextId);
        return;
    }
    int const type = node->getType();
    if (type == kSeparatorNode)
    {
        int const phase = static_cast<cSeparator const&>(*node).getRenderPhase();
        // Noted even in pass 0, where the separator itself is left out below. Without this its
        // parents would be noted as having nothing for pass 1, and entersGroup would then skip
        // them and the separator with them.
        if (phase == kRenderPhaseTransparent)
        {
            mNeedsTransparencyPass = true;
            noteContent(1);
        }
        // Pass 0 leaves out transparent separators and pass 1 opaque ones; in pass 2 neither is
        // held back.
        if ((phase == kRenderPhaseTransparent && mCurrentPass == 0) ||
            (phase == kRenderPhaseOpaque && mCurrentPass == 1))
            return;
        if (phase == kRenderPhaseTransparent)
            state.mInTransparencyGroup = true;
    }
    // A switch leaves its children's state changes to its siblings: only other
    // nodes with children are groups the passes may leave out.
    bool const scoped = type != kSwitchNode && !node->getNodes().isEmpty();
    if (scoped && !entersGroup(*node, state))
        return;
    cPassContentScope const content(mPassContent, scoped ? node.get() : nullptr, mFrameSerial);
    // Taken before the triangle limit and the shader program change, so both are put back for a
    // group.
    RenderState saved(state);
    if (node->getTriangleRenderLimit() != 0)
        state.mTriangleLimit = static_cast<uint32_t>(node->getTriangleRenderLimit());
    if (type == kShaderProgramNode)
    {
        auto const program = std::static_pointer_cast<cShaderProgram>(node);
        mProgramChangingEvent.fire(this, state);
        // The context program is made on first use. Empty sources get the defaults before that,
        // since the program is made from them.
        if (!program->getContextObject() && mContext)
        {
            if (program->getVertexShaderSource().isEmpty())
                program->setVertexShaderSource(getDefaultVertexShaderSource());
            if (program->getPixelShaderSource().isEmpty())
                program->setPixelShaderSource(getDefaultPixelShaderSource());
            program->setContextObject(mContext->makeShaderProgram(program));
        }
        // Read before setShaderProgram replaces it, so that the new program can be told which one
        // it follows.
        cContextShaderProgram* const previous = mRenderState.mContextShaderProgram;
        mRenderState.setShaderProgram(program.get());
        if (mRenderState.mContextShaderProgram)
            mRenderState.mContextShaderProgram->setPredecessor(previous);
        mProgramAppliedEvent.fire(this, state);
    }
    if (type == kSwitchNode)
    {
        auto const& group = static_cast<cSwitch const&>(*node);
        if (group.getWhichChild() == cSwitch::kSelectAll)
            for (cNode::NodePtr const& child : node->getNodes())
                traverseNode(child, state);
        else
        {
            // The selected child may be null, which traverseNode accepts. The others are treated
            // like disabled nodes and may free their context objects.
            cNode::NodePtr const selected = group.getSelectedNode();
            traverseNode(selected, state);
            for (cNode::NodePtr const& child : node->getNodes())
                if (child && child != selected)
                    releaseIfHidden(*child, mContextId);
        }
        // Leaves without restoring the state and without renderBegin or renderEnd, as drawNode is
        // not called for a switch.
        return;
    }
    {
        cSeparatorLockScope const lock(type == kSeparatorNode ? static_cast<cSeparator*>(node.get())
                                                              : nullptr);
        // The node acts first, then its children in order, so a group that is itself a transform
        // or material applies to its whole subtree.
        drawNode(node, state);
        for (cNode::NodePtr const& child : node->getNodes())
            traverseNode(child, state);
    }
    // A leaf has already fired renderEnd in drawNode and leaves its changes for its siblings.
    if (node->getNodes().isEmpty())
        return;

    node->renderEnd.fire(*node, state);
    // The program is switched back through setShaderProgram and the two events, as on the way in,
    // before the rest of the state is overwritten.
    if (state.mContextShaderProgram != saved.mContextShaderProgram)
    {
        mProgramChangingEvent.fire(this, state);
        state.setShaderProgram(saved.mShaderProgram);
        mProgramAppliedEvent.fire(this, saved);
    }
    // Compared before the state is overwritten, so that matrices and lights are sent again only
    // after a change. Lights are compared by number.
    bool const matricesDiffer = differs(state.mProjectionMatrix, saved.mProjectionMatrix) ||
                                differs(state.mModelViewMatrix, saved.mModelViewMatrix);
    bool const lightsDiffer = state.mLights.count() != saved.mLights.count();
    // The count of triangles is carried over the restore; otherwise those drawn in this group
    // would be forgotten and not count for the rest of the walk.
    saved.mTriangleCount = state.mTriangleCount;
    state = saved;
    if (matricesDiffer)
        applyTransforms(state);
    if (lightsDiffer)
        applyLights(state);
    applyRenderOptions(state.mFaceRenderOption, state.mRenderOption);
    applyDepthState(state.mRenderOption.getDepthFunction(), state.mRenderOption.getDepthWrite());
}

// Tells whether the current pass has anything to do in the group, going by the passes noted for it
// this frame. With only bit 0 noted, 1 & (1 << 1) is 0 and pass 1 skips the group. Pass 0 always
// enters, as do groups without a note. Inside a transparency group pass 1 enters too: pass 0 does
// not walk a transparent separator's subtree, so its notes cannot speak for it.
bool cRenderer::entersGroup(cNode const& node, RenderState const& state) const
{
    if (mFrameSerial == 0 || mCurrentPass == 0 || (mCurrentPass == 1 && state.mInTransparencyGroup))
        return true;
    uint8_t const passes = node.getNotedPasses(mFrameSerial);
    return passes == cNode::kPassesUnknown || (passes & (1u << mCurrentPass)) != 0;
}

// Carries out one node without its children: state nodes change the state, shapes and meshes are
// drawn. The begin event comes first, so its listeners see the state before the node has changed
// it.
void cRenderer::drawNode(std::shared_ptr<cNode> const& node, RenderState& state)
{
    node->renderBegin.fire(*node, state);
    switch (node->getType())
    {
    case kCameraNode:
        applyCamera(static_cast<cCamera const&>(*node), state);
        break;
    case kVertexSplineNode:
        drawVertexSpline(node, state);
        break;
    case kCatmullRomSurfaceNode:
    case kCylindricalSplineNode:
    case kIrregularCylindricalSplineNode:
        drawSplineNode(node, state);
        break;
    case kDirectionalLightNode:
    case kPointLightNode:
    case kSpotLightNode:
        addLight(static_cast<cLight const&>(*node), state);
        break;
    case kFaceRenderOptionNode:
    {
        auto const& option = static_cast<cFaceRenderOption const&>(*node);
        // Sent only if culling or lighting really changes.
        if (option.getFaceCulling() != state.mFaceRenderOption.getFaceCulling() ||
            option.getFaceLighting() != state.mFaceRenderOption.getFaceLighting())
        {
            state.mFaceRenderOption = option;
            applyRenderOptions(state.mFaceRenderOption, state.mRenderOption);
        }
        break;
    }
    case kMaterialNode:
        // The state keeps plain pointers to this material and, in the cases below, to the arrays
        // of normals, colours and coordinates. The nodes must therefore live and keep their data
        // as long as the state refers to them.
        state.mMaterial = static_cast<cMaterial const*>(node.get());
        break;
    case kNormalsNode:
        state.mNormals = &static_cast<cNormals const&>(*node).getNormals();
        break;
    case kRenderOptionNode:
    {
        auto const& option = static_cast<cRenderOption const&>(*node);
        cRenderOption& current = state.mRenderOption;
        if (option.getRenderMode() != cRenderOption::kKeepRenderMode)
        {
            current.setRenderMode(option.getRenderMode());
            applyRenderOptions(state.mFaceRenderOption, current);
        }
        // A depth function of 0 means that the current one stays. Depth writing has no such value,
        // so the node's setting is always taken over.
        if (option.getDepthFunction() != 0 || option.getDepthWrite() != current.getDepthWrite())
        {
            if (option.getDepthFunction() != 0)
                current.setDepthFunction(option.getDepthFunction());
            current.setDepthWrite(option.getDepthWrite());
            applyDepthState(current.getDepthFunction(), current.getDepthWrite());
        }
        // Zero or less keeps the current width, and likewise the point size below.
        if (option.getLineWidth() > 0.0f)
            current.setLineWidth(option.getLineWidth());
        if (option.getPointSize() > 0.0f)
            current.setPointSize(option.getPointSize());
        break;
    }
    case kRotationNode:
    {
        Matrix4<float> rotation;
        rotation.setRotation(static_cast<cRotation const&>(*node).getRotation());
        multiplyMatrices(state, rotation);
        // Drawn after the multiplication, so the axes show the frame the node produces and not the
        // one it started from. The transform and translation nodes do the same.
        drawCoordinateAxes(state, static_cast<cRotation const&>(*node).getAxes());
        break;
    }
    case kScaleNode:
        multiplyMatrices(state, Matrix4<float>::scale(static_cast<cScale const&>(*node).getScaleFactor()));
        break;
    case kTransformNode:
        multiplyMatrices(state, static_cast<cTransform const&>(*node).getMatrix());
        drawCoordinateAxes(state, static_cast<cTransform const&>(*node).getAxes());
        break;
    case kTranslationNode:
        multiplyMatrices(
            state, Matrix4<float>::translation(static_cast<cTranslation const&>(*node).getTranslation()));
        drawCoordinateAxes(state, static_cast<cTranslation const&>(*node).getAxes());
        break;
    case kTextureNode:
    {
        auto texture = std::static_pointer_cast<cTexture>(node);
        // A texture without an image changes nothing, so the one set before stays current.
        if (!texture->getImage())
            break;
        // Normal map and colour texture have separate places in the state, so setting one does not
        // displace the other.
        if (texture->isNormalMap())
            state.mNormalMap.texture = std::move(texture);
        else
            state.mTexture.texture = std::move(texture);
        break;
    }
    case kTextureCoordinatesNode:
        state.mTextureCoordinates = &static_cast<cTextureCoordinates const&>(*node).getTextureCoordinates();
        break;
    case kVertexColorsNode:
        state.mVertexColors = &static_cast<cVertexColors const&>(*node).getColors();
        break;
    case kVertexCoordinatesNode:
    {
        auto const& coordinates = static_cast<cVertexCoordinates const&>(*node);
        state.mVertexCoordinates = &coordinates.getCoordinates();
        // Replaced together with the coordinates, so that tangents of an earlier node are not used
        // with the new vertices.
        state.mTangents = &coordinates.getTangents();
        break;
    }
    case kCameraVisualizationNode:
    case kCircleNode:
    case kConeNode:
    case kCoordinateAxesNode:
    case kCubeNode:
    case kCylinderNode:
    case kPyramidNode:
    case kRectangleNode:
    case kSphereNode:
    case kTextNode:
    case kIndexedTriangleSetNode:
    case kStateInvariantMeshCollectionNode:
    case kTriangleMeshNode:
        drawGeometry(node, state);
        break;
    default:
        break;
    }
    // For a node with children the end event waits until they are drawn; traverseNode fires it
    // then.
    if (node->getNodes().isEmpty())
        node->renderEnd.fire(*node, state);
}

} // namespace zopGraphics
