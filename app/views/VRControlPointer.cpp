/*
 * Builds and updates a small scene graph that draws a pointing ray as a textured tube, plus a
 * separate group holding the head's transform. The tube is modelled once with length 1, and setRay
 * places and stretches it through its transform instead of rebuilding the geometry. Colours live
 * in a texture one texel high, which writeTexture refills when a setter brings a new colour. The
 * whole graph starts disabled, so it has to be enabled through its root before it shows.
 */
#include "app/views/VRControlPointer.h"

#include "geometry/tubes/cCylindricalSpline.h"
#include "graphics/cTexture.h"
#include "imaging/cImage.h"
#include "math/TransformT.h"

#include <array>

namespace Quoravex
{
namespace
{
using Color4b = zopMath::Color4<unsigned char>;

// Adds the nodes in the order listed, which matters where a transform has to come before the
// geometry it acts on.
std::shared_ptr<zopGraphics::cSeparator>
separator(char const* name, std::initializer_list<std::shared_ptr<zopGraphics::cNode>> nodes)
{
    auto group = std::make_shared<zopGraphics::cSeparator>(zopCore::cString(name));
    for (auto const& node : nodes)
        group->addNode(node);
    return group;
}

// Four points along -Z: the outer two shape the ends, so the tube runs from 0 to -1.
std::shared_ptr<kwrGeometry::cCylindricalSpline> rayCenterLine()
{
    auto spline = std::make_shared<kwrGeometry::cCylindricalSpline>(kwrGeometry::cGeometricObjectId(),
                                                                    zopCore::cString());
    for (float const z : {1.0f, 0.0f, -1.0f, -2.0f})
        spline->addControlPoint({{0, 0, z}, 1.0f, {0, 1, 0}});
    return spline;
}
} // namespace

VRControlPointer::VRControlPointer()
    : mRayTransform(std::make_shared<zopGraphics::cTransform>()),
      mHeadTransform(std::make_shared<zopGraphics::cTransform>()),
      mRayNode(std::make_shared<zopGraphics::cCylindricalSplineNode>(rayCenterLine(), zopCore::cString())),
      mStartColor(zopMath::Color3<float>::kWhite), mEndColor(zopMath::Color4<float>::kWhite)
{
    mRayTransform->setOperationsOrder(1);
    // The zero length keeps the ray flat until setRay supplies a real one; x and y set the tube's
    // thickness.
    mRayTransform->setScaleFactor({kRayRadius, kRayRadius, 0.0f});
    auto const image = std::make_shared<zopImaging::cImage>(
        zopImaging::cImage::Size{kTextureWidth, 1}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8);
    auto const texture = std::make_shared<zopGraphics::cTexture>(image, zopCore::cString());
    texture->setUpdateMode(zopGraphics::cTexture::kUpdateRows);
    mRayNode->setColorTexture(texture);
    mRayGroup = separator("sepRay", {mRayTransform, mRayNode});
    // The head transform sits in a group of its own, apart from the ray, whose pose is set
    // independently.
    mRoot = separator("VRControlPointer", {separator("sepHMD", {mHeadTransform}), mRayGroup});
    mRoot->setEnabled(false);
    // Has to come last: it writes into the texture attached above and sets the render phase on
    // mRoot.
    writeTexture();
}

void VRControlPointer::setHeadTransform(zopMath::RigidBodyTransformT<float> const& transform)
{
    mHeadTransform->setTransform(zopMath::TransformT<float>(transform));
}

void VRControlPointer::setRay(zopMath::RigidBodyTransformT<float> const& pose, float length)
{
    mRayTransform->setTranslation(pose.getTranslation());
    mRayTransform->setRotation(pose.getRotation());
    // Only z changes with the length; x and y are read back so the tube keeps its thickness.
    auto const scale = mRayTransform->getScaleFactor();
    mRayTransform->setScaleFactor({scale.x, scale.y, length});
    // The repeat length is set against the stretch: a ray of length 4 gets 0.25. A zero length
    // would divide by zero, so the former repeat length then stays.
    if (length != 0.0f)
        mRayNode->setTextureRepeatLength(1.0f / length);
}

void VRControlPointer::setStartColor(zopMath::Color3<float> const& color)
{
    // An unchanged colour returns early, so setting it every frame does not rewrite the texture.
    if (color == mStartColor)
        return;
    mStartColor = color;
    writeTexture();
}

void VRControlPointer::setEndColor(zopMath::Color4<float> const& color)
{
    if (color == mEndColor)
        return;
    mEndColor = color;
    writeTexture();
}

// The first half of the texels in the start colour, the rest in the end colour;
// the pass follows the end colour's alpha.
void VRControlPointer::writeTexture()
{
    auto const& image = mRayNode->getColorTexture()->getImage();
    if (image && image->getData())
    {
        // The start colour has no alpha of its own and is written fully opaque.
        Color4b const start(
            zopMath::Color4<float>(mStartColor.red, mStartColor.green, mStartColor.blue, 1.0f));
        Color4b const end(mEndColor);
        unsigned const width = image->getSize().x;
        for (unsigned x = 0; x < width; ++x)
        {
            // Integer division gives the odd texel to the end colour: of 5 texels, 2 take the
            // start colour and 3 the end colour.
            Color4b const& texel = x < width / 2 ? start : end;
            std::array<unsigned char, 4> const bytes{texel.red, texel.green, texel.blue, texel.alpha};
            image->setPixel(x, 0, bytes.data());
        }
        // Marks the pixels as changed, so that the texture can pick up the new content.
        image->setModified(true);
    }
    // Set even when there is no image to write. An end alpha of 0.5 moves the whole pointer to the
    // transparent phase, although the start half is opaque.
    mRoot->setRenderPhase(mEndColor.alpha < 1.0f ? zopGraphics::kRenderPhaseTransparent
                                                 : zopGraphics::kRenderPhaseAll);
}

} // namespace Quoravex
