/*
 * Draws a pin as a small node tree and keeps it in step with its placement, the mesh node it may
 * be linked to and the size of its rendered label. The constructor builds the nodes once; later
 * calls change their values. A placement reaches the main transform from setPlacement or from the
 * linked node's change event, with mLocalPlacement holding the pose relative to the node. Label
 * layout needs the rendered text, so it can be put off until the pin's next renderBegin.
 * Visibility combines the pin's flag, the node's enabled flag and two display modes.
 */
#include "volumeapp/cGraphicalPin.h"

#include "graphics/AppearanceNodes.h"
#include "graphics/ShapeNodes.h"
#include "graphics/TransformNodes.h"
#include "graphics/cMeshNodeBase.h"
#include "graphics/cText.h"
#include "uibase/cImageButtonImageSet.h"
#include "volumeapp/cPinHitValidator.h"

#include <algorithm>

namespace zopVolumeApp
{

namespace
{

using Vec3 = zopMath::Vector3<float>;
using Quat = zopMath::QuaternionT<float>;

constexpr int kAlwaysPassDepthFunction = 7;
constexpr float kAxisEpsilon = 1e-5f;

bool isProsectionType(PinSetType type)
{
    return type == kPinSetTypeProsection || type == kPinSetTypeUserProsection;
}

bool isZero(Vec3 const& v)
{
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// The rotation that lays the pin's local +Z axis along the direction.
Quat directionRotation(Vec3 const& direction)
{
    // For a unit direction, the length of this product is the sine of its angle to Z. A direction
    // along +Z or -Z gives no usable axis, so X stands in. Direction (1, 0, 0) gives axis (0, 1,
    // 0) and (0, 0, -1) as the second vector.
    Vec3 axis = Vec3(0.0f, 0.0f, 1.0f).cross(direction);
    if (axis.length() < kAxisEpsilon)
        axis = Vec3(1.0f, 0.0f, 0.0f);
    else
        axis.normalize();
    return Quat::fromDirections(direction, axis.cross(direction), Vec3(1.0f, 0.0f, 0.0f));
}

} // namespace

cGraphicalPin::cGraphicalPin(PinPtr pin, SceneObjectType objectType, bool labelFollowsTextNormal,
                             zopCore::cString const& name)
    : zopGraphics::cSeparator(name), mPin(std::move(pin)), mLabelFollowsTextNormal(labelFollowsTextNormal)
{
    // The address tags hits below this pin; it is compared, never dereferenced
    // (the head and label validator finds the pin through the node tree).
    setHitInfo(static_cast<int64_t>(reinterpret_cast<intptr_t>(this)), objectType, 0);
    bool const prosection = isProsectionType(mPin->getPinSetType());

    mMainTransform = std::make_shared<zopGraphics::cTransform>("Main Pin");
    mLabel = std::make_shared<zopGraphics::cText>("Label");
    mLabel->setBackfaceVisible(!prosection);
    mLabel->setBackfaceText(true);
    mLabel->setHitTester(cPinHitValidator::getShared());
    mHeadOffset = std::make_shared<zopGraphics::cTranslation>("Head");
    mHead = std::make_shared<zopGraphics::cSphere>("Head");
    mHead->setHitTester(cPinHitValidator::getShared());
    mStemTransform = std::make_shared<zopGraphics::cTransform>("Stem");
    mStem = std::make_shared<zopGraphics::cCylinder>("Stem");
    mHeadMaterial = std::make_shared<zopGraphics::cMaterial>("Head Color");
    mStemMaterial = std::make_shared<zopGraphics::cMaterial>("Stem Color");

    // Prosection labels are drawn in a pass of their own that ignores depth, so
    // the prosection's geometry never hides them.
    auto labelGroup = std::make_shared<zopGraphics::cSeparator>("Label");
    if (prosection)
    {
        auto option = std::make_shared<zopGraphics::cRenderOption>();
        option->setDepthFunction(kAlwaysPassDepthFunction);
        labelGroup->addNode(option);
    }
    labelGroup->addNode(mLabel);

    // Order matters: transforms and materials act on the siblings after them. The stem transform
    // therefore adds to the head offset, and the label group comes before both materials.
    addNodes({mMainTransform, mHeadOffset, labelGroup, mHeadMaterial, mHead, mStemTransform, mStemMaterial,
              mStem});

    mHeadMaterial->setSpecularColor({1.0f, 1.0f, 1.0f});
    mHeadMaterial->setShininess(0.1f);
    mStemMaterial->setColor({0.7f, 0.7f, 0.7f});
    mStemMaterial->setSpecularColor({1.0f, 1.0f, 1.0f});
    mStemMaterial->setShininess(0.5f);
    // The cylinder stands along its own Y axis; a quarter turn about X lays it
    // along the pin's Z axis.
    mStemTransform->setRotation(Quat(0.70710677f, 0.0f, 0.0f, 0.70710677f));

    // Radius 2.5 gives a stem radius of 0.5 and a length of 12.5; the label offset below becomes
    // 2.5 + 5 = 7.5. The nodes must exist by now, since these setters write into them.
    setHeadRadius(kDefaultHeadRadius, true);
    mLabelOffset = getHeadRadius() + kLabelGap;
    updateLabelPosition(false);
    setColor({1.0f, 0.0f, 0.0f});

    renderBegin.connect(this,
                        [this](zopGraphics::cNode&, zopGraphics::RenderState&)
                        {
                            if (!mLabelLayoutPending)
                                return;
                            // The label is drawn after this node begins: render its
                            // text now so the layout takes its real height.
                            mLabel->getTexture();
                            updateLabelPosition(true);
                        });
}

cGraphicalPin::~cGraphicalPin()
{
    // The linked node holds handlers that capture this pin's raw address. Cutting the link here
    // keeps a node that outlives the pin from calling into a destroyed object.
    setModelNode(nullptr);
}

void cGraphicalPin::setHeadRadius(float radius, bool adjustStem)
{
    mHead->setRadius(radius);
    mStem->setRadius(kStemRadiusFactor * radius);
    if (adjustStem)
        setStemLength(kStemLengthFactor * radius);
}

float cGraphicalPin::getHeadRadius() const
{
    return mHead->getRadius();
}

void cGraphicalPin::setStemLength(float length)
{
    mStem->setHeight(length);
    mHeadOffset->setTranslation({0.0f, 0.0f, length});
    // The head offset has already moved to the far end, so going back half the length centres the
    // cylinder: at 12.5 the centre lands at 6.25 and the stem spans 0 to 12.5.
    mStemTransform->setTranslation(Vec3(0.0f, 0.0f, -length / 2.0f));
}

float cGraphicalPin::getStemLength() const
{
    return mStem->getHeight();
}

float cGraphicalPin::getStemRadius() const
{
    return mStem->getRadius();
}

Vec3 cGraphicalPin::getHeadPosition() const
{
    return mMainTransform->transformPoint(mHeadOffset->getTranslation());
}

void cGraphicalPin::setColor(zopMath::Color3<float> const& color)
{
    mHeadMaterial->setColor(color);
}

zopMath::Color3<float> cGraphicalPin::getColor() const
{
    return mHeadMaterial->getDiffuseColor();
}

void cGraphicalPin::setTransparency(float transparency)
{
    mHeadMaterial->setTransparency(transparency);
    mStemMaterial->setTransparency(transparency);
}

void cGraphicalPin::setLabelText(zopCore::cString const& text)
{
    mLabel->setText(text);
}

zopCore::cString cGraphicalPin::getLabelText() const
{
    return mLabel->getText();
}

void cGraphicalPin::setLabelOffset(float offset)
{
    mLabelOffset = offset;
    updateLabelPosition(false);
}

float cGraphicalPin::getRenderedLabelHeight() const
{
    return static_cast<float>(mLabel->getTexturePixelSize().y) * mLabel->getSize().y;
}

void cGraphicalPin::updateLabelPosition(bool force)
{
    // An outdated texture would give the wrong height, so the layout is left to the renderBegin
    // handler, which renders the text and then forces it.
    if (!force && !mLabel->isTextureCurrent())
    {
        mLabelLayoutPending = true;
        return;
    }
    // With radius 2.5 and label height 4, offset 7.5 puts the label's centre at 9.5, and offset 1
    // puts it at 4.5, where its edge touches the head. Negative offsets mirror this to the other
    // side; zero goes with them and gives -4.5.
    float const radius = getHeadRadius();
    float const halfHeight = getRenderedLabelHeight() / 2.0f;
    // The label's near edge never enters the head.
    float const distance = mLabelOffset > 0.0f ? std::max(radius, mLabelOffset) + halfHeight
                                               : std::min(-radius, mLabelOffset) - halfHeight;
    zopGraphics::cText::Placement placement = mLabel->getTransform();
    // The shift runs along the label's own up axis, so it depends on the rotation; orientLabel
    // calls this method again after turning the label.
    placement.setTranslation(placement.getRotation().rotateVector({0.0f, 1.0f, 0.0f}) * distance);
    mLabel->setTransform(placement);
    mLabelLayoutPending = false;
}

Vec3 cGraphicalPin::getLabelAnchor() const
{
    Vec3 const top = mHeadOffset->getTranslation() + mLabel->getTransform().getTranslation() +
                     Vec3(0.0f, getRenderedLabelHeight() / 2.0f, 0.0f);
    return mMainTransform->transformPoint(top);
}

void cGraphicalPin::setMainTransform(Placement const& placement)
{
    mMainTransform->setTranslation(placement.getTranslation());
    mMainTransform->setRotation(placement.getRotation());
}

cGraphicalPin::Placement cGraphicalPin::getModelNodePlacement(zopGraphics::cMeshNodeBase const& node) const
{
    zopGraphics::cTransform const& transform = node.getTransform();
    return {transform.getTranslation(), transform.getRotation()};
}

// With positionIsLocal set and a node linked, the direction and label normal are read in the
// node's frame too. Each path sets the main transform before orientLabel, which reads its
// rotation.
void cGraphicalPin::setPlacement(Vec3 const& position, Vec3 const& direction, Vec3 const& labelNormal,
                                 bool positionIsLocal)
{
    Quat const rotation = directionRotation(direction);

    // The sign of mLabelOffset holds the label's side: 7.5 becomes -7.5 when the text normal turns
    // against the direction, and 7.5 again when it turns back. If the label does not follow the
    // text normal, a negative offset turns positive here.
    bool const backSide = mLabelFollowsTextNormal && mPin->getTextNormal().dot(direction) < 0.0f;
    if ((backSide && mLabelOffset > 0.0f) || (!backSide && mLabelOffset < 0.0f))
    {
        mLabelOffset = -mLabelOffset;
        updateLabelPosition(false);
    }

    MeshNodePtr const node = getModelNode();
    Placement const placement(position, rotation);
    if (!node)
    {
        // Without a node the two placements are the same. If a node is linked later, setModelNode
        // reads this one as relative to it.
        mLocalPlacement = placement;
        setMainTransform(placement);
        orientLabel(labelNormal);
        return;
    }
    Placement const nodePlacement = getModelNodePlacement(*node);
    if (positionIsLocal)
    {
        mLocalPlacement = placement;
        setMainTransform(nodePlacement * placement);
        orientLabel(nodePlacement.getRotation().rotateVector(labelNormal));
        return;
    }
    setMainTransform(placement);
    // With an unrotated node at (10, 0, 0), a pin at (11, 2, 3) is stored as (1, 2, 3);
    // followModelNode multiplies it back when the node moves.
    mLocalPlacement = nodePlacement.inverse() * placement;
    orientLabel(labelNormal);
}

cGraphicalPin::Placement cGraphicalPin::getPlacement() const
{
    return {mMainTransform->getTranslation(), mMainTransform->getRotation()};
}

void cGraphicalPin::orientLabel(Vec3 const& labelNormal)
{
    Vec3 const normal = isZero(labelNormal) ? Vec3(0.0f, 1.0f, 0.0f) : labelNormal;
    Quat const rotation =
        isZero(mLabelViewUp) && isZero(mLabelViewRight)
            ? Quat::fromDirections(normal, mPin->getTextNormal(), mPin->getTextSideFallback())
            : Quat::fromDirections(normal, mLabelViewUp, mLabelViewRight);
    zopGraphics::cText::Placement placement = mLabel->getTransform();
    // The wanted rotation is in the parent's frame, but the label inherits the main transform's
    // rotation, so that part is taken out first.
    placement.setRotation(mMainTransform->getRotation().inverse() * rotation);
    mLabel->setTransform(placement);
    updateLabelPosition(false);
}

void cGraphicalPin::setLabelViewVectors(Vec3 const& up, Vec3 const& right)
{
    mLabelViewUp = up;
    mLabelViewRight = right;
}

void cGraphicalPin::setModelNode(MeshNodePtr const& node)
{
    MeshNodePtr const previous = getModelNode();
    if (node == previous && (node || mModelNode.expired()))
        return;
    if (previous)
    {
        previous->getTransform().getChangeEvent().disconnect(this);
        previous->enabledChanged.disconnect(this);
    }
    mModelNode = node;
    mFollowsNodeEnabled = static_cast<bool>(node);
    if (node)
    {
        node->getTransform().getChangeEvent().connect(this, [this](zopMath::RigidBodyTransformT<float> const&)
                                                      { followModelNode(); });
        node->enabledChanged.connect(this, [this](zopGraphics::cNode&) { updateVisibility(); });
        // The change event reports later moves, so the node's present transform is applied once
        // here.
        followModelNode();
    }
    else
    {
        setMainTransform(mLocalPlacement);
    }
    updateVisibility();
}

void cGraphicalPin::followModelNode()
{
    if (MeshNodePtr const node = getModelNode())
        setMainTransform(getModelNodePlacement(*node) * mLocalPlacement);
}

void cGraphicalPin::detachModelNode()
{
    if (MeshNodePtr const node = getModelNode())
        node->enabledChanged.disconnect(this);
}

void cGraphicalPin::setDisplayModes(int pinMode, int stemMode)
{
    mPinDisplayMode = pinMode;
    mStemDisplayMode = stemMode;
    updateVisibility();
}

void cGraphicalPin::updateVisibility()
{
    bool visible = mPin->isVisible();
    if (MeshNodePtr const node = getModelNode())
    {
        PinSetType const type = mPin->getPinSetType();
        bool const userPin = type == kPinSetTypeUser3D || type == kPinSetTypeUserProsection;
        // A linked user pin ignores its own visible flag and goes by the node; other linked pins
        // need both. Without a node the pin's flag alone decides.
        visible = userPin ? node->isEnabled() : visible && node->isEnabled();
    }
    auto const shown = [visible](int mode)
    { return mode == kDisplayAlways || (mode == kDisplayWhenVisible && visible); };
    // The stem has its own switch below the pin's. With the pin at kDisplayAlways and the stem at
    // kDisplayWhenVisible, an invisible pin keeps its head and label but loses its stem.
    mStem->setEnabled(shown(mStemDisplayMode));
    setEnabled(shown(mPinDisplayMode));
}

void cGraphicalPin::setIconImages(std::shared_ptr<zopUI::cImageButtonImageSet> images)
{
    if (images == mIconImages)
        return;
    mIconImages = std::move(images);
    refreshIcon();
}

void cGraphicalPin::setIconVisible(bool visible)
{
    if (visible == mIconShown)
        return;
    mIconShown = visible;
    refreshIcon();
}

void cGraphicalPin::setIconState(bool pointerOver, bool pressed)
{
    // Pointer-over wins over pressed: with both true the state is kIconMouseOver.
    int const state = pointerOver ? kIconMouseOver : pressed ? kIconPressed : kIconNormal;
    if (state == mIconState)
        return;
    mIconState = state;
    refreshIcon();
}

void cGraphicalPin::refreshIcon()
{
    // The state is tracked even while the icon is hidden, so showing it again picks the image for
    // the latest state.
    if (mIconImages && mIconShown)
        mLabel->setIcon(
            mIconImages->getImage(true, mIconState == kIconMouseOver, mIconState == kIconPressed));
    else
        mLabel->setIcon(nullptr);
}

} // namespace zopVolumeApp
