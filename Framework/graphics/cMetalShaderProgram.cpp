/*
 * Turns shader program nodes into bound GPU pipelines, doing each step on first need and keeping
 * the result. setPredecessor selects or clears the current permutation, getCurrentPermutation
 * composes its text, and apply picks a slot by vertex layout and eye position flag, compiles it if
 * it is empty, binds arguments and textures, and then finds or builds the pipeline for the
 * context's colour attachment. Composition recurses through the predecessors, so a chain of
 * programs is composed from its front. unapply clears the texture units and the argument buffer
 * that apply filled.
 */
#include "graphics/cMetalShaderProgram.h"

#include "core/cExceptionBase.h"
#include "graphics/ShaderSourceComposition.h"
#include "graphics/cMetalTexture.h"
#include "graphics/cNativeContext3DMetal.h"
#include "graphics/cShaderProgram.h"
#include "graphics/cTexture.h"
#include "platform/foundation/SystemLog.h"

namespace zopGraphics
{

using namespace platform::gpu;

namespace
{

// Fragment buffers 0 and 1 carry the material and light blocks, so the node's arguments take the
// next index.
constexpr uint32_t kArgumentBufferIndex = 2;
constexpr uint32_t kWithoutEyePositionConstant = 5;

// Throws for a context of another back end, so callers can use the reference without a null check.
cNativeContext3DMetal& metal(cContext3D& context)
{
    auto* native = dynamic_cast<cNativeContext3DMetal*>(&context);
    if (!native)
        throw zopCore::cExceptionBase("The context is not a GPU context.");
    return *native;
}

// The entries are built from pointers into the arguments' storage, so the result must be used up
// before the node's arguments change; both callers pass it straight on to a packing or sizing
// function.
std::vector<sArgumentValues> argumentValues(cShaderProgram const& node)
{
    std::vector<sArgumentValues> values;
    for (ShaderArgument const& argument : node.getArguments())
        values.push_back({argument.componentCount, argument.elementCount, argument.values.data()});
    return values;
}

} // namespace

cMetalShaderProgram* cMetalShaderProgram::make(std::shared_ptr<cShaderProgram> const& node)
{
    return new cMetalShaderProgram(node);
}

cMetalShaderProgram::cMetalShaderProgram(std::shared_ptr<cShaderProgram> const& node)
    : cContextShaderProgram(node)
{
    node->argumentChanged.connect(this, [this](ShaderArgument&) { mArgumentsDirty = true; });
}

cMetalShaderProgram::~cMetalShaderProgram()
{
    // The handler captures this, so it has to be disconnected before the object goes; the node
    // itself may already be gone.
    if (auto node = getShaderProgram())
        node->argumentChanged.disconnect(this);
    release(kAllContexts);
}

// Drops the permutations whatever the id, and with them their libraries, pipelines and argument
// buffers. The index returns to -1 because it would otherwise point into an empty vector; the next
// use composes and compiles again.
void cMetalShaderProgram::release(int contextId)
{
    mPermutations.clear();
    mCurrentPermutation = -1;
}

void cMetalShaderProgram::setPredecessor(cContextShaderProgram* predecessor)
{
    auto* program = dynamic_cast<cMetalShaderProgram*>(predecessor);
    if (program == mPredecessor)
        return;
    mPredecessor = program;
    // Without a predecessor the key is hash 0 and an empty text, which are also the defaults of a
    // permutation composed from the node alone, so that one is found again.
    int32_t const hash = program ? program->mCurrentHash : 0;
    zopCore::cString const source = program && program->mCurrentPermutation >= 0
                                        ? program->getCurrentPermutation().pixelSource
                                        : zopCore::cString();
    // If no permutation matches, the index stays -1 and getCurrentPermutation composes a new one
    // later; nothing is compiled here.
    mCurrentPermutation = -1;
    for (size_t index = 0; index < mPermutations.size(); ++index)
        if (mPermutations[index].predecessorHash == hash && mPermutations[index].predecessorSource == source)
        {
            mCurrentPermutation = static_cast<int64_t>(index);
            break;
        }
}

// The reference points into mPermutations, so a later call that appends a permutation can
// invalidate it.
cMetalShaderProgram::sCodePermutation& cMetalShaderProgram::getCurrentPermutation()
{
    if (mCurrentPermutation == -1)
    {
        auto node = getShaderProgram();
        if (!node)
            zopCore::throwIndexOutsideOfArrayBounds();
        sCodePermutation permutation;
        if (!mPredecessor || node->isStandAlone())
        {
            permutation.pixelSource = node->getPixelShaderSource();
            permutation.vertexSource = node->getVertexShaderSource();
        }
        else
        {
            // This call composes the predecessor first if needed. The reference lies in the
            // predecessor's vector, so the push_back below does not disturb it.
            sCodePermutation const& before = mPredecessor->getCurrentPermutation();
            permutation.predecessorHash = before.hash;
            permutation.predecessorSource = before.pixelSource;
            zopCore::cString const name =
                node->getName().isEmpty() ? zopCore::cString("untitled") : node->getName();
            permutation.pixelSource = composeSource(before.pixelSource, node->getPixelShaderSource(), name);
            permutation.vertexSource =
                composeSource(before.vertexSource, node->getVertexShaderSource(), name);
        }
        permutation.hash = static_cast<int32_t>(permutation.pixelSource.hashCode());
        mPermutations.push_back(std::move(permutation));
        mCurrentPermutation = static_cast<int64_t>(mPermutations.size() - 1);
    }
    if (mCurrentPermutation < 0 || static_cast<size_t>(mCurrentPermutation) >= mPermutations.size())
        zopCore::throwIndexOutsideOfArrayBounds();
    sCodePermutation& current = mPermutations[static_cast<size_t>(mCurrentPermutation)];
    // Programs that follow this one read the hash in setPredecessor as part of their lookup key.
    mCurrentHash = current.hash;
    return current;
}

std::shared_ptr<cLibrary> cMetalShaderProgram::compileLibrary(cNativeContext3DMetal& context,
                                                              zopCore::cString const& source,
                                                              zopCore::cString& errorText)
{
    std::string log;
    auto library = context.getDevice()->newLibraryWithSource(source.toStdString(), log);
    errorText = zopCore::cString(log);
    // The log can hold mere warnings, so text in it does not mean failure; the returned library
    // decides that.
    if (!log.empty())
        platform::foundation::writeSystemLog("Compile error: " + log);
    return library;
}

// Compiles one layout and lighting form. Both entry points come from pixelSource, specialised
// through the function constants.
void cMetalShaderProgram::buildSlot(cNativeContext3DMetal& context, cShaderProgram& node,
                                    sCodePermutation& permutation, uint32_t layout, bool withoutEyePosition)
{
    sPipelineSlot& slot =
        withoutEyePosition ? permutation.slotsWithoutEyePosition[layout] : permutation.pipelineSlots[layout];
    zopCore::cString errorText;
    auto library = compileLibrary(context, permutation.pixelSource, errorText);
    cFunctionConstantValues constants = makeFunctionConstants(layout, context.isSRGB());
    constants.setConstantValue(withoutEyePosition, kWithoutEyePositionConstant);
    std::string functionError;
    std::shared_ptr<cFunction> vertex;
    std::shared_ptr<cFunction> fragment;
    if (library)
    {
        vertex = library->newFunction("vertex_main", constants, functionError);
        fragment = library->newFunction("fragment_main", constants, functionError);
    }
    // Throwing before the slot is touched leaves its vertexDescriptor empty, so the next apply
    // tries to build it again.
    if (!vertex || !fragment)
        throw zopCore::cExceptionBase(errorText);
    node.setCompilerMessages(node.getCompilerMessages() + errorText);
    slot.library = std::move(library);
    slot.vertexFunction = std::move(vertex);
    slot.fragmentFunction = std::move(fragment);
    slot.vertexDescriptor = makeVertexDescriptor(layout);
    permutation.argumentBufferSize = argumentBlockSize(argumentValues(node));
}

void cMetalShaderProgram::bindArguments(cNativeContext3DMetal& context, cShaderProgram& node,
                                        sCodePermutation& permutation)
{
    if (permutation.argumentBufferSize == 0)
        return;
    // A permutation without a buffer uploads even when no argument has changed, since a newly
    // composed one starts with none.
    if (!permutation.argumentBuffer || mArgumentsDirty)
    {
        std::vector<uint8_t> block = packArguments(argumentValues(node));
        block.resize(permutation.argumentBufferSize, 0);
        permutation.argumentBuffer.reset();
        permutation.argumentBuffer = context.getDevice()->newBufferWithBytes(block.data(), block.size(), 0);
        mArgumentsDirty = false;
    }
    if (context.getRenderEncoder())
        context.getRenderEncoder()->setFragmentBuffer(permutation.argumentBuffer, 0, kArgumentBufferIndex);
}

bool cMetalShaderProgram::apply(cContext3D& context, RenderState const* state, uint32_t vertexLayout)
{
    auto node = getShaderProgram();
    if (!node)
        return false;
    cNativeContext3DMetal& native = metal(context);
    sCodePermutation& permutation = getCurrentPermutation();
    if (vertexLayout >= kVertexLayoutCount)
        zopCore::throwIndexOutsideOfArrayBounds();
    // A program that follows no flag has a null pointer here and takes the full form. With layout
    // 2 and a clear flag the slot is slotsWithoutEyePosition[2]; otherwise it is pipelineSlots[2].
    bool const withoutEyePosition = mEyePositionNeeded && !*mEyePositionNeeded;
    sPipelineSlot& slot = withoutEyePosition ? permutation.slotsWithoutEyePosition[vertexLayout]
                                             : permutation.pipelineSlots[vertexLayout];
    // The vertex descriptor doubles as the mark of a built slot. Building must come before
    // bindArguments, which returns early while argumentBufferSize is still 0.
    if (!slot.vertexDescriptor)
        buildSlot(native, *node, permutation, vertexLayout, withoutEyePosition);

    bindArguments(native, *node, permutation);
    for (sShaderTextureBinding const& binding : node->getTextures())
    {
        if (!binding.texture)
            continue;
        // The cast gives null both when the texture has no context object yet and when that object
        // is of another type; either way one is created.
        auto texture = std::dynamic_pointer_cast<cContextTexture>(binding.texture->getContextObject());
        if (!texture)
            texture = cMetalTexture::createContextTexture(binding.texture);
        texture->apply(context, binding.unit);
    }

    ColorAttachment const& key = native.getColorAttachment();
    auto found = slot.pipelines.find(key);
    if (found == slot.pipelines.end())
    {
        // The descriptor belongs to the context and is shared by the programs, so all three fields
        // are overwritten before each build.
        auto const& templateDescriptor = native.getPipelineDescriptor();
        templateDescriptor->vertexFunction = slot.vertexFunction;
        templateDescriptor->fragmentFunction = slot.fragmentFunction;
        templateDescriptor->vertexDescriptor = slot.vertexDescriptor;
        std::string errorText;
        auto pipeline =
            native.getDevice()->newRenderPipelineStateWithDescriptor(*templateDescriptor, errorText);
        if (!pipeline)
        {
            platform::foundation::writeSystemLog("Pipeline error: " + errorText);
            if (auto* onscreen = dynamic_cast<cOnscreenContext3D*>(&context))
                onscreen->getPipelineErrorEvent().fire();
        }
        // A failed build is stored as a null pipeline too, so the same slot and attachment are not
        // built, logged and reported again on each draw; apply keeps answering false until release
        // empties the cache.
        found = slot.pipelines.emplace(key, std::move(pipeline)).first;
    }
    auto const& encoder = native.getRenderEncoder();
    if (encoder)
        encoder->setRenderPipelineState(found->second);
    return found->second != nullptr;
}

void cMetalShaderProgram::unapply(cContext3D& context)
{
    auto node = getShaderProgram();
    if (!node)
        return;
    // Unbinding goes by unit alone, so bindings without a texture, which apply skipped, are
    // cleared as well.
    for (sShaderTextureBinding const& binding : node->getTextures())
        cMetalTexture::unbind(context, binding.unit);
    auto const& encoder = metal(context).getRenderEncoder();
    if (encoder && node->getArguments().count() > 0)
        encoder->setFragmentBuffer(nullptr, 0, kArgumentBufferIndex);
}

} // namespace zopGraphics
