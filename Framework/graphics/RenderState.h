#pragma once

#include "core/cArray.h"
#include "graphics/AppearanceNodes.h"
#include "math/Matrix4.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

#include <cstdint>
#include <memory>

namespace zopGraphics
{

class cContextShaderProgram;
class cLight;
class cShaderProgram;
class cTexture;

// A texture node and the unit it was last bound to.
struct sTextureSlot
{
    std::shared_ptr<cTexture> texture;
    int32_t unit = 0;
};

// Everything a node below the current position of a traversal inherits. Groups
// copy it and drop the copy when they are done, so a child's changes never leak
// to its siblings.
struct RenderState
{
    RenderState();
    RenderState(RenderState const& other);
    RenderState& operator=(RenderState const& other);
    virtual ~RenderState() = default;

    // Identity projection and model-view, no program, arrays, textures,
    // material or lights, render mode Polygonal with line width 1 and point
    // size 3, no triangles counted. Camera matrices, the face render option,
    // the depth settings and the context program stay.
    void reset();
    // Makes the program current: the old one is told it was deactivated, the
    // new one that it was activated (both with 0).
    void setShaderProgram(cShaderProgram* program);

    zopMath::Matrix4<float> mProjectionMatrix;
    zopMath::Matrix4<float> mCameraProjectionMatrix;
    zopMath::Matrix4<float> mModelViewMatrix;
    zopMath::Matrix4<float> mViewMatrix;
    cShaderProgram* mShaderProgram = nullptr;
    cContextShaderProgram* mContextShaderProgram = nullptr;
    zopCore::cArray<zopMath::Vector3<float>> const* mVertexCoordinates = nullptr;
    zopCore::cArray<zopMath::Vector3<float>> const* mNormals = nullptr;
    zopCore::cArray<zopMath::Vector3<float>> const* mVertexColors = nullptr;
    zopCore::cArray<zopMath::Vector2<float>> const* mTextureCoordinates = nullptr;
    zopCore::cArray<zopMath::Vector4<float>> const* mTangents = nullptr;
    sTextureSlot mTexture;
    sTextureSlot mNormalMap;
    cMaterial const* mMaterial = nullptr;
    bool mInTransparencyGroup = false;
    cRenderOption mRenderOption;
    cFaceRenderOption mFaceRenderOption;
    zopCore::cArray<cLight const*> mLights;
    zopCore::cArray<zopMath::Vector4<float>> mLightPositions;
    zopCore::cArray<zopMath::Vector3<float>> mSpotDirections;
    uint32_t mTriangleCount = 0;
    uint32_t mTriangleLimit = 0;
};

} // namespace zopGraphics
