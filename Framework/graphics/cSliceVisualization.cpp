/*
 * Builds two small scene graphs that show one image slice on a unit square, as an image with a
 * mask over it, a filled area or an outline, and answers which pixel a line segment hits. Both
 * graphs share the transform, the mask shader, the color texture and the rectangle; each has its
 * own switch, material and render option, so their display modes are independent. The display mode
 * is not stored but read back from those nodes. Setters for levels only store values, which reach
 * the shader when its activated event runs updateShaderArguments.
 */
#include "graphics/cSliceVisualization.h"

#include "core/cExceptionBase.h"
#include "geometry/Intersections.h"
#include "graphics/AppearanceNodes.h"
#include "graphics/MetalPipelineTables.h"
#include "graphics/ShapeNodes.h"
#include "graphics/TransformNodes.h"
#include "graphics/cSeparator.h"
#include "graphics/cShaderProgram.h"
#include "graphics/cTexture.h"
#include "imaging/cImage.h"
#include "math/Color3.h"
#include "utilities/TextResources.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace zopGraphics
{

namespace
{

constexpr int kClampToEdge = 1;
constexpr int kUploadChangedRegions = 2;
constexpr int kNearest = 1;
constexpr int kMaskUnit = 1;
constexpr int kSelectionUnit = 2;
constexpr int kColorTableUnit = 3;
// The byte written for a selected label. isLabelSelected takes any nonzero byte as selected, so
// tables filled elsewhere may use other values.
constexpr uint8_t kSelectedByte = 3;

zopCore::cString shaderFileFor(int32_t language)
{
    switch (language)
    {
    case 0:
        return "SliceVisualization_PS.hlsl";
    case 1:
        return "SliceVisualization_VS_PS.metal";
    // Any other language number falls back to the GLSL file, so a file name always results.
    default:
        return "SliceVisualization_PS.glsl";
    }
}

zopMath::Color3<float> asColor(zopMath::Vector3<float> const& v)
{
    return {v.x, v.y, v.z};
}

// An unchecked cast: the node must not be null and must really be a T. This holds as long as each
// slot of mNodes keeps the type the constructor gave it. The reference is writable even from const
// methods.
template <typename T>
T& nodeAs(std::shared_ptr<cNode> const& node)
{
    return static_cast<T&>(*node);
}

// A slice coordinate in pixels, truncated toward zero; a value at or below -1,
// beyond the 32-bit range or not a number becomes the largest value, which no
// image size passes.
uint32_t truncatedPixel(float value)
{
    float const truncated = std::trunc(value);
    // Written as a negated comparison so that NaN, which fails every comparison, also ends here.
    // The upper bound keeps the cast below in range.
    if (!(truncated > -1.0f) || truncated >= 4294967295.0f)
        return std::numeric_limits<uint32_t>::max();
    // A value such as -0.4 truncates to negative zero and so becomes pixel 0; a hit slightly
    // outside the lower edge still counts as the first pixel.
    return static_cast<uint32_t>(std::fabs(truncated));
}

// The label cell of a table image: column (label & 0xFF), row (label >> 8).
bool labelCell(zopImaging::cImage const& image, uint16_t label, uint32_t& column, uint32_t& row)
{
    // Label 515 is 2 * 256 + 3, so it lies in column 3 of row 2. A table too small for the label
    // gives false, and the callers then leave the image alone.
    column = label & 0xFFu;
    row = static_cast<uint32_t>(label >> 8);
    return column < image.getWidth() && row < image.getHeight();
}

} // namespace

// The order in which children are added matters: state nodes act on the geometry after them, so
// the rectangle comes last. Nodes added to both roots are the same objects, and a change to one
// shows in both graphs.
cSliceVisualization::cSliceVisualization(zopCore::cString const& shaderFileName,
                                         zopCore::cString const& namePrefix)
{
    zopCore::cString const colorName = namePrefix + "-color";
    zopCore::cString const imageName = namePrefix + "-image";
    auto colorRoot = std::make_shared<cSeparator>(colorName);
    auto imageRoot = std::make_shared<cSeparator>(imageName);
    mNodes[kColorRoot] = colorRoot;
    mNodes[kImageRoot] = imageRoot;
    auto const addToBoth = [&](std::shared_ptr<cNode> const& node)
    {
        colorRoot->addNode(node);
        imageRoot->addNode(node);
    };

    mNodes[kTransformNode] = std::make_shared<cTransform>();
    addToBoth(mNodes[kTransformNode]);
    mNodes[kFirstMaterial] = std::make_shared<cMaterial>(colorName);
    mNodes[kFirstMaterial + 1] = std::make_shared<cMaterial>(imageName);
    colorRoot->addNode(mNodes[kFirstMaterial]);
    imageRoot->addNode(mNodes[kFirstMaterial + 1]);
    // Stands before the switch and so applies in the plain color modes too; the two-sided lighting
    // option is a child of the switch and takes part only in image mode.
    auto unlit = std::make_shared<cFaceRenderOption>();
    unlit->setFaceLighting(cFaceRenderOption::kUnlit);
    addToBoth(unlit);

    auto colorSwitch = std::make_shared<cSwitch>();
    auto imageSwitch = std::make_shared<cSwitch>();
    mNodes[kFirstSwitch] = colorSwitch;
    mNodes[kFirstSwitch + 1] = imageSwitch;
    colorRoot->addNode(colorSwitch);
    imageRoot->addNode(imageSwitch);
    auto const addToSwitches = [&](std::shared_ptr<cNode> const& node)
    {
        colorSwitch->addNode(node);
        imageSwitch->addNode(node);
    };
    auto bothLit = std::make_shared<cFaceRenderOption>();
    bothLit->setFaceLighting(cFaceRenderOption::kLightBoth);
    addToSwitches(bothLit);

    mMaskShader = std::make_shared<cShaderProgram>("maskShader");
    // An empty name selects the built-in shader for the current shading language.
    zopCore::cString const file =
        shaderFileName.isEmpty() ? shaderFileFor(getShadingLanguage()) : shaderFileName;
    mMaskShader->setPixelShaderSource(zopUtilities::loadTextResource(file, "zopGraphics"));
    mMaskShader->addArgument("highlightAlpha", ShaderArgument::kFloat, 1, 1);
    mMaskShader->addArgument("showVisibleOnly", ShaderArgument::kUnsignedInteger, 1, 1);
    mMaskShader->addArgument("highlightOnBlack", ShaderArgument::kUnsignedInteger, 1, 1);
    mMaskShader->addArgument("lowerColorLevel", ShaderArgument::kFloat, 3, 1);
    mMaskShader->addArgument("upperColorLevel", ShaderArgument::kFloat, 3, 1);
    // The arguments are refreshed whenever the program is activated, which is why the setters need
    // not touch the shader. The handler captures this, so the destructor has to disconnect it.
    mMaskShader->activated.connect(this, [this](cShaderProgram*, uint32_t) { updateShaderArguments(); });
    // Being a child of the switches, the shader is left out when a branch shows a plain color.
    addToSwitches(mMaskShader);

    auto colorImage = std::make_shared<cTexture>("ColorImage");
    colorImage->setWrapS(kClampToEdge);
    colorImage->setWrapT(kClampToEdge);
    colorImage->setUpdateMode(kUploadChangedRegions);
    mNodes[kColorImageTexture] = colorImage;
    addToSwitches(colorImage);

    for (int branch = 0; branch < 2; ++branch)
    {
        auto option = std::make_shared<cRenderOption>();
        option->setRenderMode(cRenderOption::kPolygonal);
        mNodes[static_cast<size_t>(kFirstRenderOption + branch)] = option;
        // The roots are reached by branch number here and in setDisplayMode, so they must occupy
        // slots 0 and 1, the color root first.
        mNodes[static_cast<size_t>(branch)]->addNode(option);
    }
    // The square from -0.5 to 0.5 in x and y at z = 0; textured, its texture
    // coordinate (0, 0) lies at (-0.5, -0.5), where column 0 and row 0 of the
    // slice images are.
    addToBoth(std::make_shared<cRectangle>("Slice Visualization Rectangle"));

    mMaskImageTexture = std::make_shared<cTexture>("MaskImage");
    mMaskImageTexture->setWrapS(kClampToEdge);
    mMaskImageTexture->setWrapT(kClampToEdge);
    mMaskImageTexture->setUpdateMode(kUploadChangedRegions);
    // Mask pixels are labels, not amounts: blending neighbors 2 and 4 would yield 3, a different
    // label. Nearest filtering keeps them whole.
    mMaskImageTexture->setMinifyFilter(kNearest);
    mMaskImageTexture->setMagnifyFilter(kNearest);
    // A one-pixel placeholder gives the sampler something to read before a mask is set. hasMask
    // asks for a width above 1 and so does not count it as a mask.
    mMaskImageTexture->setImage(
        std::make_shared<zopImaging::cImage>(zopImaging::cImage::kBottomUp, zopImaging::cImage::Size{1, 1},
                                             zopImaging::kColorSpaceG, zopImaging::kComponentUInt16));

    // Called only now because it uses the switch, material, render option and root of the branch,
    // which must all exist.
    setDisplayMode(0, kImage);
    setDisplayMode(1, kImage);
    mMaskShader->replaceTexture(kMaskUnit, "maskTexture", mMaskImageTexture);
}

cSliceVisualization::~cSliceVisualization()
{
    // The shader and the images are shared and may outlive this object; a handler left behind
    // would call into a destroyed one.
    mMaskShader->activated.disconnect(this);
    if (mSelectionImage)
        mSelectionImage->mChangedEvent.disconnect(this);
    if (mColorTableImage)
        mColorTableImage->mChangedEvent.disconnect(this);
}

void cSliceVisualization::setDisplayMode(int branch, int mode)
{
    // Only the lowest bit counts, so any branch number lands on one of the two graphs: 2 means 0
    // and 3 means 1.
    auto const b = static_cast<size_t>(branch & 1);
    nodeAs<cSwitch>(mNodes[kFirstSwitch + b])
        .setWhichChild(mode == kImage ? cSwitch::kSelectAll : cSwitch::kSelectNone);
    auto& material = nodeAs<cMaterial>(mNodes[kFirstMaterial + b]);
    auto& option = nodeAs<cRenderOption>(mNodes[kFirstRenderOption + b]);
    int phase = kRenderPhaseAll;
    // Image mode draws in the opaque phase, which the transparency pass skips, and switches the
    // material off below. The other modes keep the phase for all passes.
    if (mode == kImage)
    {
        material.setColor({1, 1, 1});
        option.setRenderMode(cRenderOption::kPolygonal);
        phase = kRenderPhaseOpaque;
    }
    else if (mode != kHidden)
    {
        material.setColor(asColor(mColor));
        // Every mode other than image, hidden and filled is drawn as lines. A hidden branch skips
        // this block and keeps its last color and render mode.
        option.setRenderMode(mode == kFilled ? cRenderOption::kPolygonal : cRenderOption::kLines);
    }
    auto& root = nodeAs<cSeparator>(mNodes[b]);
    root.setEnabled(mode != kHidden);
    root.setRenderPhase(phase);
    material.setEnabled(mode != kImage);
}

int cSliceVisualization::getDisplayMode(int branch) const
{
    auto const b = static_cast<size_t>(branch & 1);
    // Must be tested first: hiding a branch also sets its switch to none, so it would otherwise be
    // reported as filled or outline.
    if (!mNodes[b]->isEnabled())
        return kHidden;
    if (nodeAs<cSwitch>(mNodes[kFirstSwitch + b]).getWhichChild() == cSwitch::kSelectAll)
        return kImage;
    if (nodeAs<cRenderOption>(mNodes[kFirstRenderOption + b]).getRenderMode() == cRenderOption::kPolygonal)
        return kFilled;
    return kOutline;
}

void cSliceVisualization::setColor(int branch, zopMath::Vector3<float> const& color)
{
    auto const b = static_cast<size_t>(branch & 1);
    // One color serves both branches. The material of the given branch takes it at once unless it
    // shows the image; otherwise, and for the other branch, it is applied when setDisplayMode next
    // selects filled or outline.
    mColor = color;
    if (nodeAs<cSwitch>(mNodes[kFirstSwitch + b]).getWhichChild() == cSwitch::kSelectNone)
        nodeAs<cMaterial>(mNodes[kFirstMaterial + b]).setColor(asColor(color));
}

void cSliceVisualization::setTransparency(int branch, float transparency)
{
    nodeAs<cMaterial>(mNodes[kFirstMaterial + static_cast<size_t>(branch & 1)]).setTransparency(transparency);
}

zopMath::TransformT<float> cSliceVisualization::getTransform() const
{
    return zopMath::TransformT<float>(nodeAs<cTransform>(mNodes[kTransformNode]));
}

void cSliceVisualization::setTransform(zopMath::TransformT<float> const& transform)
{
    auto& node = nodeAs<cTransform>(mNodes[kTransformNode]);
    node.setTransform(transform);
    zopMath::Vector3<float> const& scale = transform.getScaleFactor();
    // The square is flat, so its z scale has no visible effect. Forcing it to 1 means a scale of
    // (200, 100, 0) becomes (200, 100, 1), which hitTestSlice can still invert.
    node.setScaleFactor({scale.x, scale.y, 1.0f});
    mTransformChangedEvent.fire(this);
}

std::shared_ptr<cNode> cSliceVisualization::getNode(int index) const
{
    if (index < 0 || index >= kNodeCount)
        zopCore::throwIndexOutsideOfArrayBounds();
    return mNodes[static_cast<size_t>(index)];
}

std::shared_ptr<cTexture> cSliceVisualization::getColorImageTexture() const
{
    return std::static_pointer_cast<cTexture>(mNodes[kColorImageTexture]);
}

void cSliceVisualization::setColorImageTexture(std::shared_ptr<cTexture> texture)
{
    // Checked before anything is removed, so a refused texture leaves both
    // switches showing the current one.
    if (!texture)
        throw zopCore::cExceptionBase("cNode::insertNode - adding null node is not permited.");
    // The position is looked up in the first switch and used for both, which works because both
    // receive the same children in the same order. After construction it is 2, behind the lighting
    // option and the shader.
    int64_t const index = mNodes[kFirstSwitch]->indexOfNode(mNodes[kColorImageTexture].get());
    if (index < 0)
        zopCore::throwIndexOutsideOfArrayBounds();
    auto const at = static_cast<uint64_t>(index);
    mNodes[kFirstSwitch]->removeNodeAt(at);
    mNodes[kFirstSwitch + 1]->removeNodeAt(at);
    texture->setName("ColorImage");
    mNodes[kColorImageTexture] = texture;
    // The new texture goes back to the old position, so it keeps its place after the shader. Its
    // name was changed above, which the caller sees too, since the node is shared.
    mNodes[kFirstSwitch]->insertNode(texture, at);
    mNodes[kFirstSwitch + 1]->insertNode(texture, at);
}

void cSliceVisualization::setMaskImageTexture(std::shared_ptr<cTexture> texture)
{
    mMaskImageTexture = std::move(texture);
    // Without a mask texture hasMask turns false, and the next update of the arguments sets the
    // highlight alpha to 0.
    if (!mMaskImageTexture)
        return;
    mMaskImageTexture->setName("MaskImage");
    mMaskShader->replaceTexture(kMaskUnit, "maskTexture", mMaskImageTexture);
}

void cSliceVisualization::watchImage(std::shared_ptr<zopImaging::cImage>& watched,
                                     std::shared_ptr<cTexture> const& texture)
{
    // The old image has to be disconnected before the pointer to it is overwritten. Holding the
    // image, not just the texture, keeps it reachable for that, even if the texture gets another
    // image meanwhile.
    if (watched)
        watched->mChangedEvent.disconnect(this);
    watched = texture ? texture->getImage() : nullptr;
    if (watched)
        watched->mChangedEvent.connect(
            this, [this](zopImaging::cImage*, unsigned, unsigned) { mMaskChangedEvent.fire(this); }, true);
}

void cSliceVisualization::bindMaskTexture(std::shared_ptr<cTexture>& slot,
                                          std::shared_ptr<zopImaging::cImage>& watched,
                                          std::shared_ptr<cTexture> texture, char const* name,
                                          char const* sampler, int unit)
{
    // Stored and watched before the null test, so that passing null also ends the watch on the
    // former image.
    slot = std::move(texture);
    watchImage(watched, slot);
    if (!slot)
        return;
    slot->setName(name);
    slot->setUpdateMode(kUploadChangedRegions);
    mMaskShader->replaceTexture(unit, sampler, slot);
}

void cSliceVisualization::setMaskSelectionTexture(std::shared_ptr<cTexture> texture)
{
    bindMaskTexture(mMaskSelectionTexture, mSelectionImage, std::move(texture), "MaskSelection",
                    "maskSelectionTexture", kSelectionUnit);
}

void cSliceVisualization::setMaskColorTableTexture(std::shared_ptr<cTexture> texture)
{
    bindMaskTexture(mMaskColorTableTexture, mColorTableImage, std::move(texture), "MaskColorTable",
                    "maskColorTableTexture", kColorTableUnit);
}

void cSliceVisualization::copyTexturesFrom(cSliceVisualization const& other)
{
    int64_t const index = mNodes[kFirstSwitch]->indexOfNode(mNodes[kColorImageTexture].get());
    if (index >= 0 && other.mNodes[kColorImageTexture])
    {
        // The color texture is shared with the other visualization, not duplicated. It takes the
        // same position in both switches, as in setColorImageTexture.
        auto const at = static_cast<uint64_t>(index);
        mNodes[kFirstSwitch]->removeNodeAt(at);
        mNodes[kFirstSwitch + 1]->removeNodeAt(at);
        mNodes[kColorImageTexture] = other.mNodes[kColorImageTexture];
        mNodes[kFirstSwitch]->insertNode(mNodes[kColorImageTexture], at);
        mNodes[kFirstSwitch + 1]->insertNode(mNodes[kColorImageTexture], at);
    }
    mMaskImageTexture = other.mMaskImageTexture;
    mMaskSelectionTexture = other.mMaskSelectionTexture;
    mMaskColorTableTexture = other.mMaskColorTableTexture;
}

void cSliceVisualization::setColorLevels(zopMath::Vector3<float> const& lower,
                                         zopMath::Vector3<float> const& upper)
{
    // Takes effect at the next activation of the shader, when updateShaderArguments passes the
    // levels on.
    mLowerColorLevel = lower;
    mUpperColorLevel = upper;
}

bool cSliceVisualization::hasMask() const
{
    return mMaskImageTexture && mMaskImageTexture->getImage() &&
           mMaskImageTexture->getImage()->getWidth() > 1;
}

bool cSliceVisualization::hitTestSlice(zopMath::Vector3<float> const& start,
                                       zopMath::Vector3<float> const& end, float& t,
                                       zopMath::Vector2<uint32_t>& pixel) const
{
    // The segment is moved into the frame of the square, where the slice is simply the plane z =
    // 0. An affine transform keeps ratios along a line, so t is valid for the original segment
    // too: 0 at start, 1 at end. With no transform, z going from 10 to -10 gives t = 0.5.
    zopMath::TransformT<float> const inverse = zopMath::TransformT<float>::getInverse(getTransform());
    zopMath::Vector3<float> const a = inverse.transformPoint(start);
    zopMath::Vector3<float> const b = inverse.transformPoint(end);
    if (!kwrGeometry::intersectLinePlane(a, b, {0, 0, 1}, 0.0f, t))
        return false;
    if (t < 0.0f || t > 1.0f)
        return false;

    // The mask decides the pixel grid when there is one, so the pixel can be handed to
    // getMaskValue; otherwise the color image does. Without either, width and height are 0 and the
    // last test fails for any pixel.
    std::shared_ptr<zopImaging::cImage> image = hasMask() ? mMaskImageTexture->getImage() : nullptr;
    if (!image)
        image = getColorImageTexture() ? getColorImageTexture()->getImage() : nullptr;
    float const w = image ? static_cast<float>(image->getWidth()) : 0.0f;
    float const h = image ? static_cast<float>(image->getHeight()) : 0.0f;
    float const qx = (1.0f - t) * a.x + t * b.x;
    float const qy = (1.0f - t) * a.y + t * b.y;
    // Shifts the range -0.5 to 0.5 to 0 to the image size. At width 512, qx = 0.25 gives 128 + 256
    // = 384; qx = -0.5 gives column 0, while qx = 0.5 gives 512, which is just outside.
    pixel = {truncatedPixel(qx * w + 0.5f * w), truncatedPixel(qy * h + 0.5f * h)};
    return static_cast<float>(pixel.x) < w && static_cast<float>(pixel.y) < h;
}

uint16_t cSliceVisualization::getMaskValue(zopMath::Vector2<uint32_t> const& pixel) const
{
    if (!hasMask())
        return 0;
    zopImaging::cImage const& image = *mMaskImageTexture->getImage();
    // At least two bytes, since two are copied into the label below. For one-byte pixels the
    // second byte stays 0; of wider pixels only the first two bytes count.
    std::vector<uint8_t> bytes(std::max<size_t>(image.getBytesPerPixel(), 2), 0);
    // A pixel that cannot be read gives 0, the same as having no mask, so callers cannot tell
    // these from a stored 0.
    if (!image.getPixel(pixel.x, pixel.y, bytes.data()))
        return 0;
    uint16_t value = 0;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

bool cSliceVisualization::isLabelSelected(uint16_t label) const
{
    if (!mMaskSelectionTexture || !mMaskSelectionTexture->getImage())
        return false;
    zopImaging::cImage const& image = *mMaskSelectionTexture->getImage();
    uint32_t column = 0;
    uint32_t row = 0;
    if (!labelCell(image, label, column, row))
        return false;
    // At least one byte, so that bytes[0] exists whatever the pixel size. Only this first byte
    // decides.
    std::vector<uint8_t> bytes(std::max<size_t>(image.getBytesPerPixel(), 1), 0);
    return image.getPixel(column, row, bytes.data()) && bytes[0] != 0;
}

void cSliceVisualization::setLabelSelected(uint16_t label, bool selected)
{
    if (!mMaskSelectionTexture || !mMaskSelectionTexture->getImage())
        return;
    zopImaging::cImage& image = *mMaskSelectionTexture->getImage();
    image.getWritableData();
    uint32_t column = 0;
    uint32_t row = 0;
    if (labelCell(image, label, column, row))
    {
        // The cell's first byte changes; setPixel grows the modified region.
        std::vector<uint8_t> bytes(std::max<size_t>(image.getBytesPerPixel(), 1), 0);
        // Reads the cell first so that the further bytes of a wider pixel are written back
        // unchanged.
        image.getPixel(column, row, bytes.data());
        bytes[0] = selected ? kSelectedByte : 0;
        image.setPixel(column, row, bytes.data());
    }
    image.setModified(false);
}

void cSliceVisualization::updateShaderArguments()
{
    // Highlighting needs the mask, the selection and the color table together; if one is lacking,
    // an alpha of 0 turns it off.
    bool const completeMask = mMaskSelectionTexture && mMaskColorTableTexture && hasMask();
    mMaskShader->setArgumentValue("highlightAlpha", completeMask ? mHighlightAlpha : 0.0f);
    mMaskShader->setArgumentValue("showVisibleOnly", static_cast<int32_t>(mShowVisibleOnly ? 1 : 0));
    mMaskShader->setArgumentValue("highlightOnBlack", static_cast<int32_t>(mHighlightOnBlack ? 1 : 0));
    // The pointer overload copies as many values as were declared, here 3 by 1, so the components
    // are laid out as three consecutive floats.
    float const lower[3] = {mLowerColorLevel.x, mLowerColorLevel.y, mLowerColorLevel.z};
    float const upper[3] = {mUpperColorLevel.x, mUpperColorLevel.y, mUpperColorLevel.z};
    mMaskShader->setArgumentValue("lowerColorLevel", lower);
    mMaskShader->setArgumentValue("upperColorLevel", upper);
}

} // namespace zopGraphics
