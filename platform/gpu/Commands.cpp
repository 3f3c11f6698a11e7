/*
 * Turns render and blit commands into OpenGL calls that are issued at once, while each call is
 * also recorded as text through the shared device core. A render encoder builds its own
 * framebuffer and default state, keeps the buffers, textures and samplers set on it, and binds the
 * buffers only when a draw passes prepareDraw's checks. endEncoding gives the earlier framebuffer
 * back. A command buffer therefore holds no commands: commit takes a serial for the work issued so
 * far and presents the drawables, and waiting or asking for the status goes by that serial.
 */
#include "platform/gpu/Commands.h"

#include "platform/gpu/DeviceCore.h"
#include "platform/gpu/Layer.h"

#include <algorithm>
#include <string>

namespace platform::gpu
{

namespace
{

GLenum glCompare(CompareFunction function)
{
    switch (function)
    {
    case CompareFunction::Never:
        return GL_NEVER;
    case CompareFunction::Less:
        return GL_LESS;
    case CompareFunction::Equal:
        return GL_EQUAL;
    case CompareFunction::LessEqual:
        return GL_LEQUAL;
    case CompareFunction::Greater:
        return GL_GREATER;
    case CompareFunction::NotEqual:
        return GL_NOTEQUAL;
    case CompareFunction::GreaterEqual:
        return GL_GEQUAL;
    // Covers Always and any value without a case, so such a value lets every fragment pass.
    default:
        return GL_ALWAYS;
    }
}

GLenum glBlendFactor(BlendFactor factor)
{
    switch (factor)
    {
    case BlendFactor::Zero:
        return GL_ZERO;
    case BlendFactor::SourceColor:
        return GL_SRC_COLOR;
    case BlendFactor::OneMinusSourceColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SourceAlpha:
        return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSourceAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DestinationColor:
        return GL_DST_COLOR;
    case BlendFactor::OneMinusDestinationColor:
        return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::DestinationAlpha:
        return GL_DST_ALPHA;
    case BlendFactor::OneMinusDestinationAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    // One and any value without a case end here; a factor of one leaves its colour unscaled.
    default:
        return GL_ONE;
    }
}

GLenum glBlendOperation(BlendOperation operation)
{
    switch (operation)
    {
    case BlendOperation::Subtract:
        return GL_FUNC_SUBTRACT;
    case BlendOperation::ReverseSubtract:
        return GL_FUNC_REVERSE_SUBTRACT;
    // With Min and Max OpenGL ignores the blend factors.
    case BlendOperation::Min:
        return GL_MIN;
    case BlendOperation::Max:
        return GL_MAX;
    // Add is the fallback for values without a case.
    default:
        return GL_FUNC_ADD;
    }
}

GLenum glPrimitive(PrimitiveType type)
{
    switch (type)
    {
    case PrimitiveType::Point:
        return GL_POINTS;
    case PrimitiveType::Line:
        return GL_LINES;
    case PrimitiveType::LineStrip:
        return GL_LINE_STRIP;
    case PrimitiveType::TriangleStrip:
        return GL_TRIANGLE_STRIP;
    // Values without a case are drawn as a triangle list. drawPieceOf treats them as a list too,
    // so both must change together when a strip type is added.
    default:
        return GL_TRIANGLES;
    }
}

// The most vertices one GL draw of a list submits: a longer list is drawn in
// pieces of this many (whole points, lines and triangles), each counted towards
// the device's next flush. Strips are drawn whole.
size_t drawPieceOf(PrimitiveType type, size_t count)
{
    // Cutting a strip would lose the lines or triangles that join the vertices on both sides of
    // the cut. For lists the flush count must be divisible by 2 and by 3, or a piece would end
    // inside a line or triangle.
    bool const strip = type == PrimitiveType::LineStrip || type == PrimitiveType::TriangleStrip;
    return strip ? count : static_cast<size_t>(cDeviceCore::kFlushVertexCount);
}

std::string number(uint64_t value)
{
    return std::to_string(value);
}

// The size of one attribute, which prepareDraw uses to find the last byte a draw reads. A new
// format wider than 4 bytes needs its own case, or a buffer that is too short would pass that
// check.
size_t attributeBytes(VertexFormat format)
{
    switch (format)
    {
    case VertexFormat::Float2:
        return 8;
    case VertexFormat::Float3:
        return 12;
    case VertexFormat::Float4:
        return 16;
    default:
        return 4;
    }
}

GLint maxStorageBindings()
{
    // Asked once, on the first call, and kept for the process. That first call needs a current
    // OpenGL context.
    static GLint const count = []
    {
        GLint value = 0;
        glGetIntegerv(GL_MAX_SHADER_STORAGE_BUFFER_BINDINGS, &value);
        return value;
    }();
    return count;
}

// The bytes of a set buffer's range; 0 without a buffer or with the offset past its end.
size_t rangeBytes(std::shared_ptr<cBuffer> const& buffer, size_t offset, size_t length)
{
    // This check comes before the subtraction below, which is unsigned and would wrap round for an
    // offset past the end.
    if (!buffer || offset >= buffer->length())
        return 0;
    size_t const rest = buffer->length() - offset;
    // Length 0 stands for the rest of the buffer. With 1000 bytes and offset 900, a length of 200
    // is cut to 100, a length of 40 stays 40, and length 0 gives 100.
    return length != 0 ? std::min(length, rest) : rest;
}

} // namespace

// The encoder issues its commands at once; the pass's framebuffer is made here
// and the load actions are carried out as clears.
cRenderCommandEncoder::cRenderCommandEncoder(std::shared_ptr<cDeviceCore> core,
                                             sRenderPassDescriptor const& descriptor)
    : mCore(std::move(core))
{
    mCore->use();
    mCore->forgetBufferBindings();
    sRenderPassColorAttachmentDescriptor const& first = descriptor.colorAttachments[0];
    mCore->recordWith(
        [&]
        {
            return std::string("renderCommandEncoder " + number(static_cast<uint32_t>(first.loadAction)) +
                               " " + number(static_cast<uint32_t>(descriptor.depthAttachment.loadAction)));
        });

    // The framebuffer bound before the pass (a window toolkit's) is bound
    // again when it ends.
    GLint previous = 0;
    // Must be read before the new framebuffer is bound below, or endEncoding would bind the pass's
    // own one again.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    mPreviousFramebuffer = static_cast<unsigned>(previous);
    glCreateFramebuffers(1, &mFramebuffer);
    GLenum drawBuffers[kMaxColorAttachments];
    uint32_t width = 0;
    uint32_t height = 0;
    for (uint32_t index = 0; index < kMaxColorAttachments; ++index)
    {
        auto const& attachment = descriptor.colorAttachments[index];
        // Gaps are kept, so that shader output n reaches attachment n. With textures at 0 and 2
        // only, entry 1 is GL_NONE and output 2 still goes to attachment 2.
        drawBuffers[index] = attachment.texture ? GL_COLOR_ATTACHMENT0 + index : GL_NONE;
        if (!attachment.texture)
            continue;
        // The encoder shares ownership of its targets, and endEncoding looks at these slots to
        // decide what to discard.
        mColorTextures[index] = attachment.texture;
        mDiscardColor[index] = attachment.storeAction == StoreAction::DontCare;
        glNamedFramebufferTexture(mFramebuffer, GL_COLOR_ATTACHMENT0 + index, attachment.texture->glName(),
                                  0);
        // The first colour texture gives the viewport its size; the depth texture gives it only
        // when there is no colour texture.
        if (width == 0)
        {
            width = attachment.texture->width();
            height = attachment.texture->height();
        }
    }
    // Comes before the clears, because a colour clear names an entry of this draw-buffer list and
    // not the attachment itself.
    glNamedFramebufferDrawBuffers(mFramebuffer, kMaxColorAttachments, drawBuffers);
    if (descriptor.depthAttachment.texture)
    {
        mDepthTexture = descriptor.depthAttachment.texture;
        mDiscardDepth = descriptor.depthAttachment.storeAction == StoreAction::DontCare;
        glNamedFramebufferTexture(mFramebuffer, GL_DEPTH_ATTACHMENT, mDepthTexture->glName(), 0);
        if (width == 0)
        {
            width = mDepthTexture->width();
            height = mDepthTexture->height();
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);

    // The default state of a new encoder. Clip space is that of the callers:
    // depth 0 to 1, and row 0 of a target is the top of the picture.
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    // Colours written to sRGB targets are encoded from linear values, and this holds for the
    // clears below as well.
    glEnable(GL_FRAMEBUFFER_SRGB);
    glEnable(GL_PROGRAM_POINT_SIZE);
    // A scissor rectangle left by earlier code would cut both the clears and the draws of this
    // pass.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // Depth testing stays on for the whole pass, as OpenGL writes no depth with the test off. A
    // pass without depth use gets the same effect from the compare function and the write mask.
    glEnable(GL_DEPTH_TEST);
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));

    for (uint32_t index = 0; index < kMaxColorAttachments; ++index)
    {
        auto const& attachment = descriptor.colorAttachments[index];
        glDisablei(GL_BLEND, index);
        // Clears obey the colour mask, so a mask left by an earlier pipeline has to be lifted
        // before the clear of this attachment.
        glColorMaski(index, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        if (attachment.texture && attachment.loadAction == LoadAction::Clear)
        {
            GLfloat const color[] = {static_cast<GLfloat>(attachment.clearColor.red),
                                     static_cast<GLfloat>(attachment.clearColor.green),
                                     static_cast<GLfloat>(attachment.clearColor.blue),
                                     static_cast<GLfloat>(attachment.clearColor.alpha)};
            glClearNamedFramebufferfv(mFramebuffer, GL_COLOR, static_cast<GLint>(index), color);
        }
    }
    // The depth clear obeys the depth mask as well. Writing is allowed for the clear and switched
    // off again after it, since a new encoder writes no depth until setDepthStencilState asks for
    // it.
    glDepthMask(GL_TRUE);
    if (mDepthTexture && descriptor.depthAttachment.loadAction == LoadAction::Clear)
    {
        GLfloat const depth = static_cast<GLfloat>(descriptor.depthAttachment.clearDepth);
        glClearNamedFramebufferfv(mFramebuffer, GL_DEPTH, 0, &depth);
    }
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_FALSE);
    // Empties the units, so that a texture or sampler of an earlier pass can't be read by this
    // one.
    for (uint32_t index = 0; index < kMaxTextureIndex; ++index)
    {
        glBindTextureUnit(index, 0);
        glBindSampler(index, 0);
    }
}

// An encoder dropped without endEncoding still ends its pass here, so the earlier framebuffer is
// bound again and its own one deleted.
cRenderCommandEncoder::~cRenderCommandEncoder()
{
    if (!mEnded)
        endEncoding();
}

// Installs the program, vertex array, blending and write masks together. A null state leaves
// OpenGL as it was, but prepareDraw then skips the draws until a pipeline is set.
void cRenderCommandEncoder::setRenderPipelineState(std::shared_ptr<cRenderPipelineState> state)
{
    mCore->use();
    // The lambda looks at state by reference, so recording has to come before the move below.
    mCore->recordWith(
        [&] { return std::string(state ? "setRenderPipelineState" : "setRenderPipelineState null"); });
    mPipeline = std::move(state);
    // Which slots need binding, and how many bytes of them, depends on the pipeline. Buffers set
    // before it are therefore gone through again at the next draw.
    mBuffersChanged = true;
    if (!mPipeline)
        return;
    glUseProgram(mPipeline->glProgram());
    // Kept for the draws, which attach the vertex and index buffers to this vertex array.
    mVertexArray = mPipeline->glVertexArray(mCore);
    glBindVertexArray(mVertexArray);
    for (uint32_t index = 0; index < kMaxColorAttachments; ++index)
    {
        auto const& attachment = mPipeline->colorAttachment(index);
        if (attachment.blendingEnabled)
        {
            glEnablei(GL_BLEND, index);
            glBlendFuncSeparatei(index, glBlendFactor(attachment.sourceRGBBlendFactor),
                                 glBlendFactor(attachment.destinationRGBBlendFactor),
                                 glBlendFactor(attachment.sourceAlphaBlendFactor),
                                 glBlendFactor(attachment.destinationAlphaBlendFactor));
            glBlendEquationSeparatei(index, glBlendOperation(attachment.rgbBlendOperation),
                                     glBlendOperation(attachment.alphaBlendOperation));
        }
        else
            glDisablei(GL_BLEND, index);
        // Taken per attachment and also without blending: a mask of red and alpha leaves the
        // target's green and blue untouched.
        uint32_t const mask = attachment.writeMask;
        glColorMaski(index, (mask & ColorWriteMaskRed) != 0, (mask & ColorWriteMaskGreen) != 0,
                     (mask & ColorWriteMaskBlue) != 0, (mask & ColorWriteMaskAlpha) != 0);
    }
}

void cRenderCommandEncoder::setDepthStencilState(std::shared_ptr<cDepthStencilState> state)
{
    mCore->use();
    mCore->recordWith([] { return std::string("setDepthStencilState"); });
    mDepthStencil = std::move(state);
    // Null falls back to a default-constructed descriptor, so the state before it doesn't linger.
    sDepthStencilDescriptor const descriptor =
        mDepthStencil ? mDepthStencil->descriptor() : sDepthStencilDescriptor{};
    glDepthFunc(glCompare(descriptor.depthCompareFunction));
    glDepthMask(descriptor.depthWriteEnabled ? GL_TRUE : GL_FALSE);
}

void cRenderCommandEncoder::setTriangleFillMode(TriangleFillMode mode)
{
    mCore->use();
    mCore->recordWith([&]
                      { return std::string("setTriangleFillMode " + number(static_cast<uint32_t>(mode))); });
    glPolygonMode(GL_FRONT_AND_BACK, mode == TriangleFillMode::Lines ? GL_LINE : GL_FILL);
}

void cRenderCommandEncoder::setCullMode(CullMode mode)
{
    mCore->use();
    mCore->recordWith([&] { return std::string("setCullMode " + number(static_cast<uint32_t>(mode))); });
    if (mode == CullMode::None)
    {
        // Leaves the face chosen by glCullFace alone; it has no effect while culling is off, and
        // the other modes set it anew.
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(mode == CullMode::Front ? GL_FRONT : GL_BACK);
}

void cRenderCommandEncoder::setFrontFacingWinding(Winding winding)
{
    mCore->use();
    mCore->recordWith(
        [&] { return std::string("setFrontFacingWinding " + number(static_cast<uint32_t>(winding))); });
    glFrontFace(winding == Winding::Clockwise ? GL_CW : GL_CCW);
}

// Only notes the buffer; bindBuffers hands it to OpenGL at the next draw. A null buffer counts as
// set too, which tells it apart from a slot that was never used. Clearing bound makes a replaced
// buffer count as not yet bound.
void cRenderCommandEncoder::keepBuffer(sBoundBuffer& slot, std::shared_ptr<cBuffer> buffer, size_t offset,
                                       size_t length)
{
    slot.buffer = std::move(buffer);
    slot.offset = offset;
    slot.length = length;
    slot.set = true;
    slot.bound = false;
    if (slot.buffer)
        slot.buffer->markUsed();
    mBuffersChanged = true;
}

// Vertex and fragment buffers share one row of binding numbers, vertex slots first: fragment
// buffer 2 has binding kFragmentBufferBinding + 2. The binding must be below kBufferBindingCount.
cRenderCommandEncoder::sBoundBuffer& cRenderCommandEncoder::slotAt(uint32_t binding)
{
    return binding < kFragmentBufferBinding ? mVertexBuffers[binding]
                                            : mFragmentBuffers[binding - kFragmentBufferBinding];
}

// A uniform block's range is cut to the block: the shader reads no more, and a
// software driver copies the range it is given for every draw that changes it.
void cRenderCommandEncoder::bindBuffers()
{
    // Draws that follow each other without a change of buffer or pipeline skip the whole walk. The
    // walk reads mPipeline unchecked, so prepareDraw tests for null first.
    if (!mBuffersChanged)
        return;
    mBuffersChanged = false;
    for (uint32_t binding = 0; binding < kBufferBindingCount; ++binding)
    {
        sBoundBuffer& slot = slotAt(binding);
        uint32_t const blockSize = mPipeline->uniformBlockSize(binding);
        bool const storage = mPipeline->readsStorage(binding);
        // A set slot that this pipeline doesn't read is passed over and keeps its bound flag. A
        // later pipeline may still pick it up, and otherwise bindUnusedBuffers does at the end of
        // the pass.
        if (!slot.set || (blockSize == 0 && !storage))
            continue;
        size_t const bytes = rangeBytes(slot.buffer, slot.offset, slot.length);
        // With a 64-byte block, a slot that has 256 bytes left is bound with 64.
        if (blockSize != 0)
            mCore->bindBufferRange(GL_UNIFORM_BUFFER, binding, slot.buffer, slot.offset,
                                   std::min<size_t>(bytes, blockSize));
        // Not an alternative to the uniform case: one binding number may serve a uniform block and
        // a storage block, which are separate targets in OpenGL. The storage range isn't cut to a
        // block size.
        if (storage)
            mCore->bindBufferRange(GL_SHADER_STORAGE_BUFFER, binding, slot.buffer, slot.offset, bytes);
        slot.bound = true;
    }
}

// Binds, once at the end of the pass, the buffers that were set but that no draw's pipeline read.
// Without a pipeline to ask, it binds each to both targets and with its full range.
void cRenderCommandEncoder::bindUnusedBuffers()
{
    for (uint32_t binding = 0; binding < kBufferBindingCount; ++binding)
    {
        sBoundBuffer const& slot = slotAt(binding);
        if (!slot.set || slot.bound)
            continue;
        size_t const bytes = rangeBytes(slot.buffer, slot.offset, slot.length);
        mCore->bindBufferRange(GL_UNIFORM_BUFFER, binding, slot.buffer, slot.offset, bytes);
        // OpenGL refuses storage bindings from its limit upwards: with a limit of 8 only bindings
        // 0 to 7 are bound here.
        if (static_cast<GLint>(binding) < maxStorageBindings())
            mCore->bindBufferRange(GL_SHADER_STORAGE_BUFFER, binding, slot.buffer, slot.offset, bytes);
    }
}

void cRenderCommandEncoder::setVertexBuffer(std::shared_ptr<cBuffer> buffer, size_t offset, uint32_t index)
{
    mCore->use();
    // Recorded before the move below, which empties buffer and would make each call look like one
    // with null. The record is also written for an index that is out of range and then ignored.
    mCore->recordWith(
        [&] {
            return std::string("setVertexBuffer " + number(index) + " " + number(offset) +
                               (buffer ? "" : " null"));
        });
    if (index < kMaxBufferIndex)
        keepBuffer(mVertexBuffers[index], std::move(buffer), offset);
}

void cRenderCommandEncoder::setFragmentBuffer(std::shared_ptr<cBuffer> buffer, size_t offset, uint32_t index)
{
    mCore->use();
    mCore->recordWith(
        [&]
        {
            return std::string("setFragmentBuffer " + number(index) + " " + number(offset) +
                               (buffer ? "" : " null"));
        });
    if (index < kMaxBufferIndex)
        keepBuffer(mFragmentBuffers[index], std::move(buffer), offset);
}

void cRenderCommandEncoder::setFragmentBufferRange(std::shared_ptr<cBuffer> buffer, size_t offset,
                                                   size_t length, uint32_t index)
{
    mCore->use();
    mCore->recordWith(
        [&]
        {
            return std::string("setFragmentBufferRange " + number(index) + " " + number(offset) + " " +
                               number(length));
        });
    // Differs from setFragmentBuffer in giving the range an end; the length is cut to the buffer
    // when it is bound.
    if (index < kMaxBufferIndex)
        keepBuffer(mFragmentBuffers[index], std::move(buffer), offset, length);
}

void cRenderCommandEncoder::setVertexTexture(std::shared_ptr<cTexture> texture, uint32_t index)
{
    mCore->use();
    mCore->recordWith(
        [&] { return std::string("setVertexTexture " + number(index) + (texture ? "" : " null")); });
    if (index < kMaxTextureIndex)
    {
        // Shared with setFragmentTexture: there is one row of texture units for both stages, so
        // the texture set last at an index is the one both stages see.
        mTextures[index] = std::move(texture);
        bindTexture(index);
    }
}

void cRenderCommandEncoder::setFragmentTexture(std::shared_ptr<cTexture> texture, uint32_t index)
{
    mCore->use();
    mCore->recordWith(
        [&] { return std::string("setFragmentTexture " + number(index) + (texture ? "" : " null")); });
    if (index < kMaxTextureIndex)
    {
        mTextures[index] = std::move(texture);
        bindTexture(index);
    }
}

void cRenderCommandEncoder::setFragmentSamplerState(std::shared_ptr<cSamplerState> sampler, uint32_t index)
{
    mCore->use();
    mCore->recordWith(
        [&] { return std::string("setFragmentSamplerState " + number(index) + (sampler ? "" : " null")); });
    if (index < kMaxTextureIndex)
    {
        // Goes through bindTexture, as the texture at the same index decides whether the sampler
        // may be used. Texture and sampler can therefore be set in either order.
        mSamplers[index] = std::move(sampler);
        bindTexture(index);
    }
}

// Integer textures keep their own nearest filtering: a sampler with linear
// filtering would make them incomplete in OpenGL.
void cRenderCommandEncoder::bindTexture(uint32_t index)
{
    auto const& texture = mTextures[index];
    // Unit index is emptied for a null texture, so the one before it can no longer be read.
    glBindTextureUnit(index, texture ? texture->glName() : 0);
    bool const integer = texture && glFormatOf(texture->pixelFormat()).integer;
    glBindSampler(index, mSamplers[index] && !integer ? mSamplers[index]->glName() : 0);
}

// Answers whether the draw may go ahead and, if so, attaches its buffers. vertexEnd is one past
// the last vertex read; 0 means that it isn't known and leaves out the range check, as for indexed
// draws. A refused draw is recorded as skipped, before any buffer is bound for it.
bool cRenderCommandEncoder::prepareDraw(char const* call, size_t vertexEnd)
{
    if (!mPipeline)
    {
        mCore->recordWith([&] { return std::string(std::string(call) + " skipped"); });
        return false;
    }
    sVertexDescriptor const& vertex = mPipeline->vertexDescriptor();
    for (auto const& attribute : vertex.attributes)
    {
        if (attribute.format == VertexFormat::Invalid || attribute.bufferIndex >= kMaxBufferIndex ||
            vertexEnd == 0)
            continue;
        auto const& bound = mVertexBuffers[attribute.bufferIndex];
        size_t const stride = vertex.layouts[attribute.bufferIndex].stride;
        // The last vertex needs only the bytes up to the attribute's end, not a whole stride. With
        // buffer offset 256, stride 20, attribute offset 12, Float2 and vertexEnd 3, this gives
        // 256 + 40 + 12 + 8 = 316 bytes.
        size_t const needed =
            bound.offset + (vertexEnd - 1) * stride + attribute.offset + attributeBytes(attribute.format);
        if (!bound.buffer || needed > bound.buffer->length())
        {
            mCore->recordWith([&] { return std::string(std::string(call) + " skipped"); });
            return false;
        }
    }
    bindBuffers();
    // Attributes that share a buffer share its binding: it is set once.
    std::array<bool, kMaxBufferIndex> attached{};
    for (auto const& attribute : vertex.attributes)
    {
        if (attribute.format == VertexFormat::Invalid || attribute.bufferIndex >= kMaxBufferIndex ||
            attached[attribute.bufferIndex])
            continue;
        attached[attribute.bufferIndex] = true;
        auto const& bound = mVertexBuffers[attribute.bufferIndex];
        // Done for each draw, because the vertex array comes from the pipeline while the buffers
        // belong to the encoder and may have changed since.
        glVertexArrayVertexBuffer(mVertexArray, attribute.bufferIndex,
                                  bound.buffer ? bound.buffer->glName() : 0,
                                  static_cast<GLintptr>(bound.offset),
                                  static_cast<GLsizei>(vertex.layouts[attribute.bufferIndex].stride));
    }
    return true;
}

void cRenderCommandEncoder::memoryBarrierWithScope(uint32_t scope, uint32_t afterStages,
                                                   uint32_t beforeStages)
{
    mCore->use();
    mCore->recordWith(
        [&]
        {
            return std::string("memoryBarrierWithScope " + number(scope) + " " + number(afterStages) + " " +
                               number(beforeStages));
        });
    // The scopes add up, and the stages are only recorded, since glMemoryBarrier takes none. A
    // scope with neither bit issues no barrier.
    GLbitfield bits = 0;
    if (scope & BarrierScopeBuffers)
        bits |= GL_SHADER_STORAGE_BARRIER_BIT | GL_UNIFORM_BARRIER_BIT;
    if (scope & BarrierScopeTextures)
        bits |= GL_SHADER_IMAGE_ACCESS_BARRIER_BIT | GL_TEXTURE_FETCH_BARRIER_BIT;
    if (bits != 0)
        glMemoryBarrier(bits);
}

void cRenderCommandEncoder::drawPrimitives(PrimitiveType type, size_t vertexStart, size_t vertexCount)
{
    mCore->use();
    mCore->recordWith(
        [&]
        {
            return std::string("drawPrimitives " + number(static_cast<uint32_t>(type)) + " " +
                               number(vertexStart) + " " + number(vertexCount));
        });
    // A count of 0 is turned away first, so prepareDraw gets a vertexEnd of at least 1 and does
    // check the range. Vertices 10 to 15 are start 10 and count 6, thus vertexEnd 16.
    if (vertexCount == 0 || !prepareDraw("drawPrimitives", vertexStart + vertexCount))
        return;
    size_t const piece = drawPieceOf(type, vertexCount);
    // If the piece were 6000, a list of 15000 vertices would go out as 6000, 6000 and 3000. The
    // start moves along with each piece, so the shader's vertex numbers run on as in a single
    // draw.
    for (size_t first = 0; first < vertexCount; first += piece)
    {
        size_t const count = std::min(piece, vertexCount - first);
        glDrawArrays(glPrimitive(type), static_cast<GLint>(vertexStart + first), static_cast<GLsizei>(count));
        mCore->noteDrawnVertices(count);
    }
}

void cRenderCommandEncoder::drawIndexedPrimitives(PrimitiveType type, size_t indexCount, IndexType indexType,
                                                  std::shared_ptr<cBuffer> const& indexBuffer,
                                                  size_t indexBufferOffset)
{
    mCore->use();
    mCore->recordWith(
        [&]
        {
            return std::string("drawIndexedPrimitives " + number(static_cast<uint32_t>(type)) + " " +
                               number(indexCount) + " " + number(static_cast<uint32_t>(indexType)) + " " +
                               number(indexBufferOffset));
        });
    // Indices past the end of their buffer would be read from outside it.
    size_t const indexBytes = indexType == IndexType::UInt32 ? 4 : 2;
    // Six 16-bit indices at offset 100 need a buffer of at least 112 bytes. The check also covers
    // a null buffer, which the code below reads from.
    if (!indexBuffer || indexBufferOffset + indexCount * indexBytes > indexBuffer->length())
    {
        mCore->recordWith([] { return std::string("drawIndexedPrimitives skipped"); });
        return;
    }
    // Passes 0 because the highest vertex is known only from the indices, which aren't read here.
    if (indexCount == 0 || !prepareDraw("drawIndexedPrimitives", 0))
        return;
    indexBuffer->markUsed();
    // The index buffer belongs to the vertex array's state, so it is attached after prepareDraw
    // has made sure that there is a pipeline and with it a vertex array.
    glVertexArrayElementBuffer(mVertexArray, indexBuffer->glName());
    GLenum const type32 = indexType == IndexType::UInt32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    size_t const piece = drawPieceOf(type, indexCount);
    for (size_t first = 0; first < indexCount; first += piece)
    {
        size_t const count = std::min(piece, indexCount - first);
        // With an index buffer attached, the pointer argument is a byte offset into it: offset 100
        // and first 6000 give 12100 for 16-bit indices.
        glDrawElements(glPrimitive(type), static_cast<GLsizei>(count), type32,
                       reinterpret_cast<void const*>(indexBufferOffset + first * indexBytes));
        mCore->noteDrawnVertices(count);
    }
}

void cRenderCommandEncoder::endEncoding()
{
    if (mEnded)
        return;
    // Set before the work, so that a second call, or the destructor after an explicit call, does
    // nothing.
    mEnded = true;
    mCore->use();
    mCore->recordWith([] { return std::string("endEncoding"); });
    bindUnusedBuffers();
    mCore->forgetBufferBindings();
    // One entry more than there are colour attachments, to leave room for depth.
    GLenum discard[kMaxColorAttachments + 1];
    GLsizei count = 0;
    for (uint32_t index = 0; index < kMaxColorAttachments; ++index)
        if (mColorTextures[index] && mDiscardColor[index])
            discard[count++] = GL_COLOR_ATTACHMENT0 + index;
    if (mDepthTexture && mDiscardDepth)
        discard[count++] = GL_DEPTH_ATTACHMENT;
    // Tells the driver that these contents needn't be kept. It has to come before the framebuffer
    // is deleted, and after the last draw.
    if (count > 0)
        glInvalidateNamedFramebufferData(mFramebuffer, count, discard);
    // The pass's program and vertex array are unbound too, so that code drawing afterwards doesn't
    // change or use them by accident.
    glBindFramebuffer(GL_FRAMEBUFFER, mPreviousFramebuffer);
    glBindVertexArray(0);
    glUseProgram(0);
    glDeleteFramebuffers(1, &mFramebuffer);
    mFramebuffer = 0;
    // Later passes see what this one wrote to buffers and textures.
    glMemoryBarrier(GL_ALL_BARRIER_BITS);
}

cBlitCommandEncoder::cBlitCommandEncoder(std::shared_ptr<cDeviceCore> core) : mCore(std::move(core))
{
    mCore->recordWith([] { return std::string("blitCommandEncoder"); });
}

void cBlitCommandEncoder::generateMipmapsForTexture(std::shared_ptr<cTexture> const& texture)
{
    mCore->use();
    mCore->recordWith([] { return std::string("generateMipmapsForTexture"); });
    // Levels are computed from the base level, so a texture with one level has nothing to fill.
    // Compressed textures are left as they are.
    if (texture && texture->mipmapLevelCount() > 1 && !isCompressed(texture->pixelFormat()))
        glGenerateTextureMipmap(texture->glName());
}

void cBlitCommandEncoder::copyFromTexture(std::shared_ptr<cTexture> const& texture, uint32_t slice,
                                          uint32_t level, sOrigin origin, sSize size,
                                          std::shared_ptr<cBuffer> const& buffer, size_t destinationOffset,
                                          size_t bytesPerRow, size_t bytesPerImage)
{
    mCore->use();
    mCore->recordWith(
        [&]
        {
            return std::string("copyFromTexture " + number(level) + " " + number(bytesPerRow) + " " +
                               number(bytesPerImage));
        });
    // Reads back single-sampled, uncompressed pixels of slice 0 only; other requests are recorded
    // and then ignored. The offset test also keeps the size passed below above zero.
    if (!texture || !buffer || slice != 0 || texture->sampleCount() > 1 ||
        isCompressed(texture->pixelFormat()) || destinationOffset >= buffer->length())
        return;
    buffer->markUsed();
    size_t const pixelBytes = bytesPerPixel(texture->pixelFormat());
    sGLFormat const format = glFormatOf(texture->pixelFormat());
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer->glName());
    // The default alignment of 4 would pad rows: a row of 6 bytes would take 8 and shift those
    // after it.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL counts a row in pixels: 1024 bytes per row at 4 bytes per pixel give 256. bytesPerRow
    // should be a multiple of the pixel size, as the division drops a remainder.
    glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(bytesPerRow / pixelBytes));
    // With a pack buffer bound, the last argument is an offset into that buffer, and the size
    // before it is what remains from there, so OpenGL refuses a copy that would run past the end.
    glGetTextureSubImage(texture->glName(), static_cast<GLint>(level), static_cast<GLint>(origin.x),
                         static_cast<GLint>(origin.y), 0, static_cast<GLsizei>(size.width),
                         static_cast<GLsizei>(size.height), 1, format.format, format.type,
                         static_cast<GLsizei>(buffer->length() - destinationOffset),
                         reinterpret_cast<void*>(destinationOffset));
    // Both settings outlive the call. If the pack buffer stayed bound, a later read into plain
    // memory would have its pointer taken as a buffer offset.
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glMemoryBarrier(GL_CLIENT_MAPPED_BUFFER_BARRIER_BIT);
}

void cBlitCommandEncoder::copyToFramebuffer(std::shared_ptr<cTexture> const& texture, unsigned framebuffer)
{
    // Uses the texture's own size, which makes it an unscaled copy. The sizes are 0 for null, and
    // the call below then records and returns.
    copyToFramebuffer(texture, framebuffer, texture ? texture->width() : 0, texture ? texture->height() : 0);
}

void cBlitCommandEncoder::copyToFramebuffer(std::shared_ptr<cTexture> const& texture, unsigned framebuffer,
                                            uint32_t width, uint32_t height)
{
    mCore->use();
    mCore->recordWith([&] { return std::string("copyToFramebuffer " + number(framebuffer)); });
    if (!texture || texture->sampleCount() > 1)
        return;
    // A blit works between framebuffers, so the texture is wrapped in one for the length of this
    // call; deleting it leaves the texture alone.
    GLuint source = 0;
    glCreateFramebuffers(1, &source);
    glNamedFramebufferTexture(source, GL_COLOR_ATTACHMENT0, texture->glName(), 0);
    auto const sourceWidth = static_cast<GLint>(texture->width());
    auto const sourceHeight = static_cast<GLint>(texture->height());
    // At equal size nearest filtering copies pixels exactly; otherwise the picture is scaled with
    // linear filtering. The target's vertical range runs from height down to 0, which flips it: at
    // height 600, texture row 0 lands in window row 599.
    bool const same = width == texture->width() && height == texture->height();
    // Row 0 of a texture is the top of its picture; row 0 of a window's
    // framebuffer is the bottom.
    glBlitNamedFramebuffer(source, framebuffer, 0, 0, sourceWidth, sourceHeight, 0,
                           static_cast<GLint>(height), static_cast<GLint>(width), 0, GL_COLOR_BUFFER_BIT,
                           same ? GL_NEAREST : GL_LINEAR);
    glDeleteFramebuffers(1, &source);
}

void cBlitCommandEncoder::endEncoding()
{
    // Nothing else is left to do, as the copies were issued when they were called.
    mCore->recordWith([] { return std::string("endEncoding"); });
}

cCommandBuffer::cCommandBuffer(std::shared_ptr<cDeviceCore> core) : mCore(std::move(core))
{
    mCore->recordWith([] { return std::string("commandBuffer"); });
}

std::shared_ptr<cRenderCommandEncoder>
cCommandBuffer::renderCommandEncoderWithDescriptor(sRenderPassDescriptor const& descriptor)
{
    // Making the encoder already starts the pass: its constructor binds the framebuffer and
    // clears.
    return std::make_shared<cRenderCommandEncoder>(mCore, descriptor);
}

std::shared_ptr<cBlitCommandEncoder> cCommandBuffer::blitCommandEncoder()
{
    return std::make_shared<cBlitCommandEncoder>(mCore);
}

void cCommandBuffer::presentDrawable(std::shared_ptr<cDrawable> drawable)
{
    mCore->recordWith([] { return std::string("presentDrawable"); });
    // Kept until commit, which presents the drawables in the order they were added; null is
    // recorded but not kept.
    if (drawable)
        mDrawables.push_back(std::move(drawable));
}

// The serial is taken before the drawables are presented, so it stands for this buffer's
// rendering. Clearing the list releases the drawables and keeps them from being presented twice.
void cCommandBuffer::commit()
{
    mCore->recordWith([] { return std::string("commit"); });
    mSerial = mCore->commitSerial();
    mStatus = CommandBufferStatus::Committed;
    for (auto const& drawable : mDrawables)
        drawable->present();
    mDrawables.clear();
}

// Waits on this buffer's fence: later work keeps running.
void cCommandBuffer::waitUntilCompleted()
{
    mCore->recordWith([] { return std::string("waitUntilCompleted"); });
    // Before commit there is no serial to wait for, so the call returns at once and the status
    // stays as it is.
    if (mStatus == CommandBufferStatus::NotEnqueued)
        return;
    mCore->waitForSerial(mSerial);
    mStatus = CommandBufferStatus::Completed;
}

// Nothing announces completion, so a committed buffer asks the core each time. Once the answer is
// yes it is kept in mStatus and not asked for again.
CommandBufferStatus cCommandBuffer::status() const
{
    if (mStatus == CommandBufferStatus::Committed && mCore->isCompleted(mSerial))
        mStatus = CommandBufferStatus::Completed;
    return mStatus;
}

std::shared_ptr<cCommandBuffer> cCommandQueue::commandBuffer()
{
    // Buffers of a queue share its core, and since encoders issue commands at once, work reaches
    // OpenGL in the order of the encoder calls and not of the commits.
    return std::make_shared<cCommandBuffer>(mCore);
}

} // namespace platform::gpu
