/*
 * Holds the state a drawing walk hands from node to node, and lets it be copied, cleared and
 * switched to another shader program. Construction sets the face options and then calls the same
 * reset that later clears a used state. Copy and assignment duplicate the pointers to arrays,
 * material and programs without taking ownership, while the two embedded option nodes are
 * transferred value by value. Only a program change through the setter fires program events;
 * copying or resetting the state changes the current program silently.
 */
#include "graphics/RenderState.h"

#include "graphics/cContextShaderProgram.h"
#include "graphics/cShaderProgram.h"
#include "graphics/cTexture.h"

namespace zopGraphics
{

namespace
{

// Option values without the node's identity: a copy keeps fresh events.
void copyOptions(cRenderOption& target, cRenderOption const& source)
{
    // The depth function and depth write travel here too, although reset leaves them alone. A
    // value added to cRenderOption has to be added here as well, or assignment would leave the
    // target's old one in place.
    target.setRenderMode(source.getRenderMode());
    target.setDepthFunction(source.getDepthFunction());
    target.setDepthWrite(source.getDepthWrite());
    target.setLineWidth(source.getLineWidth());
    target.setPointSize(source.getPointSize());
}

void copyOptions(cFaceRenderOption& target, cFaceRenderOption const& source)
{
    target.setFaceCulling(source.getFaceCulling());
    target.setFaceLighting(source.getFaceLighting());
}

} // namespace

RenderState::RenderState()
{
    // Reset does not touch the face options, so their starting values are given here.
    mFaceRenderOption.setFaceCulling(cFaceRenderOption::kCullNone);
    mFaceRenderOption.setFaceLighting(cFaceRenderOption::kLightFront);
    reset();
}

RenderState::RenderState(RenderState const& other)
    : mProjectionMatrix(other.mProjectionMatrix), mCameraProjectionMatrix(other.mCameraProjectionMatrix),
      mModelViewMatrix(other.mModelViewMatrix), mViewMatrix(other.mViewMatrix),
      mShaderProgram(other.mShaderProgram), mContextShaderProgram(other.mContextShaderProgram),
      mVertexCoordinates(other.mVertexCoordinates), mNormals(other.mNormals),
      mVertexColors(other.mVertexColors), mTextureCoordinates(other.mTextureCoordinates),
      mTangents(other.mTangents), mTexture(other.mTexture), mNormalMap(other.mNormalMap),
      mMaterial(other.mMaterial), mInTransparencyGroup(other.mInTransparencyGroup),
      mRenderOption(other.mRenderOption), mFaceRenderOption(other.mFaceRenderOption), mLights(other.mLights),
      mLightPositions(other.mLightPositions), mSpotDirections(other.mSpotDirections),
      mTriangleCount(other.mTriangleCount), mTriangleLimit(other.mTriangleLimit)
{
    copyOptions(mRenderOption, other.mRenderOption);
    copyOptions(mFaceRenderOption, other.mFaceRenderOption);
}

RenderState& RenderState::operator=(RenderState const& other)
{
    if (this == &other)
        return *this;
    mProjectionMatrix = other.mProjectionMatrix;
    mCameraProjectionMatrix = other.mCameraProjectionMatrix;
    mModelViewMatrix = other.mModelViewMatrix;
    mViewMatrix = other.mViewMatrix;
    mShaderProgram = other.mShaderProgram;
    mContextShaderProgram = other.mContextShaderProgram;
    mVertexCoordinates = other.mVertexCoordinates;
    mNormals = other.mNormals;
    mVertexColors = other.mVertexColors;
    mTextureCoordinates = other.mTextureCoordinates;
    mTangents = other.mTangents;
    mTexture = other.mTexture;
    mNormalMap = other.mNormalMap;
    mMaterial = other.mMaterial;
    mInTransparencyGroup = other.mInTransparencyGroup;
    copyOptions(mRenderOption, other.mRenderOption);
    copyOptions(mFaceRenderOption, other.mFaceRenderOption);
    mLights = other.mLights;
    mLightPositions = other.mLightPositions;
    mSpotDirections = other.mSpotDirections;
    mTriangleCount = other.mTriangleCount;
    mTriangleLimit = other.mTriangleLimit;
    return *this;
}

void RenderState::reset()
{
    mProjectionMatrix = zopMath::Matrix4<float>::identity;
    mModelViewMatrix = zopMath::Matrix4<float>::identity;
    // Cleared directly rather than through setShaderProgram, so the outgoing program gets no
    // deactivated event.
    mShaderProgram = nullptr;
    mVertexCoordinates = nullptr;
    mNormals = nullptr;
    mVertexColors = nullptr;
    mTextureCoordinates = nullptr;
    mTangents = nullptr;
    mTexture = {};
    mNormalMap = {};
    mMaterial = nullptr;
    mInTransparencyGroup = false;
    mRenderOption.setRenderMode(cRenderOption::kPolygonal);
    mRenderOption.setLineWidth(1.0f);
    mRenderOption.setPointSize(3.0f);
    mLights.clear();
    mLightPositions.clear();
    mSpotDirections.clear();
    mTriangleCount = 0;
    mTriangleLimit = 0;
}

// Setting the program that is already current returns early, so repeated calls fire nothing. Null
// is accepted and leaves no current program.
void RenderState::setShaderProgram(cShaderProgram* program)
{
    if (program == mShaderProgram)
        return;
    // Fired while the old program is still the current one; the activated event below comes after
    // both pointers have changed, so its handlers find the new state in place.
    if (mShaderProgram)
        mShaderProgram->deactivated.fire(mShaderProgram, 0u);
    mShaderProgram = program;
    // Null when the program has no context object or has one of another class.
    mContextShaderProgram =
        program ? dynamic_cast<cContextShaderProgram*>(program->getContextObject().get()) : nullptr;
    if (program)
        program->activated.fire(program, 0u);
}

} // namespace zopGraphics
