#include "graphics/cMetalRenderer.h"

#include "core/cExceptionBase.h"
#include "graphics/LightNodes.h"
#include "graphics/NodeType.h"
#include "graphics/cMetalShaderProgram.h"
#include "graphics/cMetalTransparencyRenderer.h"
#include "graphics/cNativeContext3DMetal.h"
#include "graphics/cShaderProgram.h"
#include "platform/gpu/Commands.h"
#include "utilities/TextResources.h"

#include <cmath>
#include <cstring>

namespace zopGraphics
{

using platform::gpu::BlendFactor;
using platform::gpu::BlendOperation;
using platform::gpu::CompareFunction;
using platform::gpu::PixelFormat;
using zopMath::Matrix4;

namespace
{

constexpr uint32_t kTransformBufferIndex = 1;
constexpr uint32_t kMaterialBufferIndex = 0;
constexpr uint32_t kLightBufferIndex = 1;

std::array<float, 16> columnMajor(Matrix4<float> const& m)
{
    std::array<float, 16> out{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            out[static_cast<size_t>(4 * c + r)] = m(r, c);
    return out;
}

// The transpose of the inverse of the upper-left 3x3 (its cofactors over the
// determinant); all zeros there when the determinant is exactly 0.
Matrix4<float> normalMatrix(Matrix4<float> const& m)
{
    using V = zopMath::Vector3<float>;
    V const a{m(0, 0), m(0, 1), m(0, 2)};
    V const b{m(1, 0), m(1, 1), m(1, 2)};
    V const c{m(2, 0), m(2, 1), m(2, 2)};
    auto const cross = [](V const& u, V const& v) {
        return V{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    };
    std::array<V, 3> const cofactorRows{cross(b, c), cross(c, a), cross(a, b)};
    float const determinant = a.x * cofactorRows[0].x + a.y * cofactorRows[0].y + a.z * cofactorRows[0].z;
    Matrix4<float> normal;
    for (int r = 0; r < 3; ++r)
    {
        V const& row = cofactorRows[static_cast<size_t>(r)];
        float const scale = determinant == 0.0f ? 0.0f : 1.0f / determinant;
        normal(r, 0) = row.x * scale;
        normal(r, 1) = row.y * scale;
        normal(r, 2) = row.z * scale;
    }
    return normal;
}

CompareFunction compareFunction(int32_t code)
{
    switch (code)
    {
    case 2:
        return CompareFunction::Equal;
    case 3:
        return CompareFunction::LessEqual;
    case 4:
        return CompareFunction::Greater;
    case 5:
        return CompareFunction::GreaterEqual;
    case 6:
        return CompareFunction::NotEqual;
    case 7:
        return CompareFunction::Always;
    case 8:
        return CompareFunction::Never;
    default:
        return CompareFunction::Less;
    }
}

std::array<float, 4> padded(zopMath::Color3<float> const& color)
{
    return {color.red, color.green, color.blue, 0.0f};
}

float lengthSquared(zopMath::Color3<float> const& color)
{
    return color.red * color.red + color.green * color.green + color.blue * color.blue;
}

zopCore::cArray<ColorAttachmentPtr>& colorAttachments()
{
    static zopCore::cArray<ColorAttachmentPtr> cache;
    return cache;
}

PixelFormat pixelFormat(bool sRGB)
{
    return sRGB ? PixelFormat::BGRA8Unorm_sRGB : PixelFormat::BGRA8Unorm;
}

} // namespace

ColorAttachmentPtr findBlendedColorAttachment(bool sRGB, BlendFactor sourceRGB, BlendFactor destinationRGB,
                                              BlendFactor sourceAlpha, BlendFactor destinationAlpha,
                                              BlendOperation rgbOperation, BlendOperation alphaOperation,
                                              uint32_t writeMask)
{
    for (ColorAttachmentPtr const& d : colorAttachments())
        if (d->blendingEnabled && d->sourceRGBBlendFactor == sourceRGB &&
            d->destinationRGBBlendFactor == destinationRGB && d->sourceAlphaBlendFactor == sourceAlpha &&
            d->destinationAlphaBlendFactor == destinationAlpha && d->rgbBlendOperation == rgbOperation &&
            d->alphaBlendOperation == alphaOperation && d->writeMask == writeMask &&
            d->pixelFormat == pixelFormat(sRGB))
            return d;
    auto descriptor = std::make_shared<platform::gpu::sRenderPipelineColorAttachmentDescriptor>();
    descriptor->blendingEnabled = true;
    descriptor->sourceRGBBlendFactor = sourceRGB;
    descriptor->destinationRGBBlendFactor = destinationRGB;
    descriptor->sourceAlphaBlendFactor = sourceAlpha;
    descriptor->destinationAlphaBlendFactor = destinationAlpha;
    descriptor->rgbBlendOperation = rgbOperation;
    descriptor->alphaBlendOperation = alphaOperation;
    descriptor->writeMask = writeMask;
    descriptor->pixelFormat = pixelFormat(sRGB);
    colorAttachments().append(descriptor);
    return descriptor;
}

ColorAttachmentPtr findOpaqueColorAttachment(bool sRGB)
{
    for (ColorAttachmentPtr const& d : colorAttachments())
        if (!d->blendingEnabled && d->pixelFormat == pixelFormat(sRGB))
            return d;
    auto descriptor = std::make_shared<platform::gpu::sRenderPipelineColorAttachmentDescriptor>();
    descriptor->pixelFormat = pixelFormat(sRGB);
    colorAttachments().append(descriptor);
    return descriptor;
}

cMetalRenderer* cMetalRenderer::make()
{
    return new cMetalRenderer();
}

cMetalRenderer::cMetalRenderer() : cRenderer(0)
{
    setViewportSize({100, 100});
    mDefaultRenderOption.setRenderMode(cRenderOption::kPolygonal);
    mDefaultRenderOption.setDepthFunction(1);
    mDefaultRenderOption.setDepthWrite(1);
    mDefaultRenderOption.setLineWidth(1.0f);
    mDefaultRenderOption.setPointSize(3.0f);
    mHighlightOwner = nullptr;
    mHighlightKind = 0;
    reserveHighlightCapacity(1000);
    loadDefaultProgram();
}

cMetalRenderer::~cMetalRenderer()
{
    releaseResources();
}

void cMetalRenderer::releaseResources()
{
    if (mDefaultShaderProgram)
        mDefaultShaderProgram->releaseContextObjects(mContextId);
    mHighlightVertexArraySets.clear();
}

void cMetalRenderer::setContext(std::shared_ptr<cContext3D> context)
{
    cRenderer::setContext(std::move(context));
    mNativeContext = dynamic_cast<cNativeContext3DMetal*>(mContext.get());
    if (mNativeContext)
        mDevice = mNativeContext->getDevice();
    if (mTransparencyRenderer)
        mTransparencyRenderer->setContext(mContext);
}

std::shared_ptr<cTransparencyRenderer> cMetalRenderer::makeTransparencyRenderer()
{
    return std::shared_ptr<cTransparencyRenderer>(cMetalTransparencyRenderer::make(mContext));
}

void cMetalRenderer::abandonFrame()
{
    if (mNativeContext)
        mNativeContext->finish();
}

void cMetalRenderer::loadDefaultProgram()
{
    if (mDefaultShaderProgram)
        return;
    if (getDefaultVertexShaderSource().isEmpty())
        getDefaultPixelShaderSource() = zopUtilities::loadTextResource("Default_VS_PS.metal", "zopGraphics");
    mDefaultShaderProgram = std::make_shared<cShaderProgram>(zopCore::cString());
    mDefaultShaderProgram->setVertexShaderSource(getDefaultVertexShaderSource());
    mDefaultShaderProgram->setPixelShaderSource(getDefaultPixelShaderSource());
}

std::shared_ptr<platform::gpu::cRenderCommandEncoder> cMetalRenderer::encoder() const
{
    return mNativeContext ? mNativeContext->getRenderEncoder() : nullptr;
}

cMetalRenderer::sUniformSlice cMetalRenderer::writeUniforms(void const* bytes, size_t length)
{
    if (!mNativeContext || !mNativeContext->getDevice())
        return {};
    std::shared_ptr<platform::gpu::cCommandBuffer> const& commandBuffer = mNativeContext->getCommandBuffer();
    if (commandBuffer && commandBuffer != mUniformCommandBuffer)
    {
        // A new command buffer: the buffers of the last one join the ring.
        for (auto& buffer : mUniformBuffers)
            mSpareUniformBuffers.push_back(std::move(buffer));
        mUniformBuffers.clear();
        mUniformCommandBuffer = commandBuffer;
    }
    if (mUniformBuffers.empty() || mUniformOffset + length > kUniformBufferSize)
    {
        mUniformBuffers.push_back(takeUniformBuffer());
        mUniformOffset = 0;
    }
    sUniformSlice slice{mUniformBuffers.back(), mUniformOffset};
    std::memcpy(static_cast<char*>(slice.buffer->contents()) + slice.offset, bytes, length);
    mUniformOffset += (length + kUniformAlignment - 1) / kUniformAlignment * kUniformAlignment;
    return slice;
}

std::shared_ptr<platform::gpu::cBuffer> cMetalRenderer::takeUniformBuffer()
{
    // The oldest spare is the first the GPU is done with.
    if (!mSpareUniformBuffers.empty() && mSpareUniformBuffers.front()->isIdle())
    {
        auto buffer = std::move(mSpareUniformBuffers.front());
        mSpareUniformBuffers.pop_front();
        return buffer;
    }
    return mNativeContext->getDevice()->newBufferWithBytes(nullptr, kUniformBufferSize, 0);
}

void cMetalRenderer::beginFrame()
{
    // The default program is made here rather than at its first pass so that
    // it follows the blocks this renderer sends.
    if (mDefaultShaderProgram && !mDefaultShaderProgram->getContextObject())
    {
        cMetalShaderProgram* const program = cMetalShaderProgram::make(mDefaultShaderProgram);
        program->followEyePositionNeed(mEyePositionNeeded);
        mDefaultShaderProgram->setContextObject(std::shared_ptr<cNodeContextObject>(program));
    }
    mCurrentDepthStencilState = -1;
    mEncoderStateUnknown = true;
    applyRenderOptions(mRenderState.mFaceRenderOption, mRenderState.mRenderOption);
    applyDepthState(mRenderState.mRenderOption.getDepthFunction(),
                    mRenderState.mRenderOption.getDepthWrite());
}

sTransformUniforms cMetalRenderer::makeTransformBlock(RenderState const& state)
{
    sTransformUniforms block;
    block.modelViewProjection = columnMajor(state.mProjectionMatrix * state.mModelViewMatrix);
    block.modelView = columnMajor(state.mModelViewMatrix);
    block.normalMatrix = columnMajor(normalMatrix(state.mModelViewMatrix));
    return block;
}

void cMetalRenderer::applyTransforms(RenderState& state)
{
    sTransformUniforms const block = makeTransformBlock(state);
    mTransformBuffer = writeUniforms(&block, sizeof block);
    if (auto const e = encoder())
        e->setVertexBuffer(mTransformBuffer.buffer, mTransformBuffer.offset, kTransformBufferIndex);
}

sLightUniforms cMetalRenderer::makeLightBlock(RenderState const& state)
{
    sLightUniforms block;
    for (uint64_t i = 0; i < state.mLights.count(); ++i)
    {
        cLight const& light = *state.mLights[i];
        zopMath::Vector4<float> const& position = state.mLightPositions[i];
        block.position = {position.x, position.y, position.z, position.w};
        block.color = padded(light.getColor());
        block.diffuseIntensity = light.getDiffuseIntensity();
        block.specularIntensity = light.getSpecularIntensity();
        block.spotCosCutoff = 0;
        block.spotExponent = 0;
        if (light.getType() == kSpotLightNode)
        {
            auto const& spot = static_cast<cSpotLight const&>(light);
            block.spotCosCutoff = std::cos(spot.getCutoffAngle());
            block.spotExponent = spot.getSpotExponent();
        }
    }
    return block;
}

void cMetalRenderer::applyLights(RenderState& state)
{
    sLightUniforms const block = makeLightBlock(state);
    mLightBuffer = writeUniforms(&block, sizeof block);
    mSentLight = block;
    *mEyePositionNeeded = needsEyePosition(mSentLight, mSentMaterial);
    if (auto const e = encoder())
        e->setFragmentBuffer(mLightBuffer.buffer, mLightBuffer.offset, kLightBufferIndex);
}

sMaterialUniforms cMetalRenderer::makeMaterialBlock(RenderState const& state) const
{
    sMaterialUniforms block;
    int const mode = state.mRenderOption.getRenderMode();
    int const faceLighting = state.mFaceRenderOption.getFaceLighting();
    bool const lineMode =
        mode == cRenderOption::kLines || mode == cRenderOption::kPoints || mode == cRenderOption::kLinePoints;
    cMaterial const* material = state.mMaterial && state.mMaterial->isEnabled() ? state.mMaterial : nullptr;
    if (!lineMode && faceLighting != cFaceRenderOption::kUnlit)
    {
        if (material)
        {
            zopMath::Color3<float> const& ambient = material->getAmbientColor();
            block.firstColor = {ambient.red * mAmbientColor.red, ambient.green * mAmbientColor.green,
                                ambient.blue * mAmbientColor.blue, 0.0f};
            block.diffuseColor = padded(material->getDiffuseColor());
            block.specularColor = padded(material->getSpecularColor());
            block.emissiveColor = padded(material->getEmissiveColor());
            block.highlightColor = material->getHighlightColor();
            block.shininess = material->getShininess();
            block.transparency = material->getTransparency();
        }
        block.faceLighting = faceLighting;
    }
    else if (material)
    {
        zopMath::Color3<float> const& ambient = material->getAmbientColor();
        zopMath::Color3<float> const& diffuse = material->getDiffuseColor();
        block.firstColor = padded(lengthSquared(ambient) > lengthSquared(diffuse) ? ambient : diffuse);
        block.highlightColor = material->getHighlightColor();
        block.transparency = material->getTransparency();
    }
    return block;
}

bool cMetalRenderer::needsEyePosition(sLightUniforms const& light, sMaterialUniforms const& material)
{
    // Unlit faces read neither the light nor the eye position.
    if (material.faceLighting == 0)
        return false;
    if (light.position[3] != 0.0f)
        return true;
    // The specular term is colour x light colour x intensity per channel; it
    // adds nothing only when that product is exactly zero in every channel
    // (NaN compares unequal and keeps the eye position).
    for (size_t channel = 0; channel < 3; ++channel)
        if (!(material.specularColor[channel] == 0.0f || light.color[channel] == 0.0f ||
              light.specularIntensity == 0.0f))
            return true;
    return false;
}

void cMetalRenderer::applyMaterial(RenderState& state)
{
    sMaterialUniforms const block = makeMaterialBlock(state);
    mMaterialBuffer = writeUniforms(&block, sizeof block);
    mSentMaterial = block;
    *mEyePositionNeeded = needsEyePosition(mSentLight, mSentMaterial);
    if (auto const e = encoder())
        e->setFragmentBuffer(mMaterialBuffer.buffer, mMaterialBuffer.offset, kMaterialBufferIndex);
    if (block.transparency > 0)
        state.mInTransparencyGroup = true;
}

void cMetalRenderer::applyRenderOptions(cFaceRenderOption const& faceRenderOption,
                                        cRenderOption const& renderOption)
{
    auto const e = encoder();
    int32_t const lineFill = renderOption.getRenderMode() != cRenderOption::kPolygonal ? 1 : 0;
    if (mEncoderStateUnknown || lineFill != mLineFill)
    {
        mLineFill = lineFill;
        if (e)
            e->setTriangleFillMode(lineFill ? platform::gpu::TriangleFillMode::Lines
                                            : platform::gpu::TriangleFillMode::Fill);
    }
    int32_t const culling = faceRenderOption.getFaceCulling();
    if (mEncoderStateUnknown || culling != mFaceCulling)
    {
        mFaceCulling = culling;
        if (e && culling == cFaceRenderOption::kCullNone)
        {
            // Without culling the front faces stay the counter-clockwise ones:
            // two-sided lighting tells the sides apart by the winding.
            e->setCullMode(platform::gpu::CullMode::None);
            e->setFrontFacingWinding(platform::gpu::Winding::CounterClockwise);
        }
        else if (e)
        {
            e->setCullMode(platform::gpu::CullMode::Back);
            e->setFrontFacingWinding(culling == cFaceRenderOption::kCullCCW
                                         ? platform::gpu::Winding::Clockwise
                                         : platform::gpu::Winding::CounterClockwise);
        }
    }
    mEncoderStateUnknown = false;
}

void cMetalRenderer::applyDepthState(int32_t depthFunction, int32_t depthWrite)
{
    bool write = depthWrite != 2;
    if (depthFunction == 0 || depthWrite == 0)
    {
        if (mCurrentDepthStencilState == -1)
            throw zopCore::cExceptionBase(
                "Both depth function and depth write enabled must be specified on first "
                "render.");
        DepthStencilStateEntry const& bound =
            mDepthStencilStates[static_cast<uint64_t>(mCurrentDepthStencilState)];
        if (depthFunction == 0)
            depthFunction = bound.depthFunction;
        if (depthWrite == 0)
            write = bound.depthWriteEnabled;
    }
    int64_t index = -1;
    for (uint64_t i = 0; i < mDepthStencilStates.count() && index < 0; ++i)
        if (mDepthStencilStates[i].depthFunction == depthFunction &&
            mDepthStencilStates[i].depthWriteEnabled == write)
            index = static_cast<int64_t>(i);
    if (index < 0)
    {
        platform::gpu::sDepthStencilDescriptor descriptor;
        descriptor.depthWriteEnabled = write;
        descriptor.depthCompareFunction = compareFunction(depthFunction);
        DepthStencilStateEntry entry{depthFunction, write, nullptr};
        if (mNativeContext && mNativeContext->getDevice())
            entry.state = mNativeContext->getDevice()->newDepthStencilStateWithDescriptor(descriptor);
        else
            entry.state = std::make_shared<platform::gpu::cDepthStencilState>(descriptor);
        mDepthStencilStates.append(entry);
        index = static_cast<int64_t>(mDepthStencilStates.count()) - 1;
    }
    if (index == mCurrentDepthStencilState)
        return;
    mCurrentDepthStencilState = index;
    if (auto const e = encoder())
        e->setDepthStencilState(mDepthStencilStates[static_cast<uint64_t>(index)].state);
}

void cMetalRenderer::setBlendingEnabled(bool on)
{
    bool const sRGB = mContext && mContext->isSRGB();
    ColorAttachmentPtr attachment =
        on ? findBlendedColorAttachment(sRGB, BlendFactor::SourceAlpha, BlendFactor::OneMinusSourceAlpha,
                                        BlendFactor::SourceAlpha, BlendFactor::OneMinusSourceAlpha,
                                        BlendOperation::Add, BlendOperation::Add,
                                        platform::gpu::ColorWriteMaskAll)
           : findOpaqueColorAttachment(sRGB);
    if (mNativeContext)
        mNativeContext->setColorAttachment(std::move(attachment));
}

} // namespace zopGraphics
