/*
 * Connects a scene to the pin manager: sets of the chosen kinds are shown when they are registered
 * and hidden when they are removed, with their events bound to the scene. Changes in a set reach
 * the scene's listeners through the pins changed event, or lead to a new visibility pass over the
 * pins by their distance from the section planes. Pointer input takes two steps: updatePinHover
 * stores the hit under the pointer, then handlePinPointer uses that stored hit to start or end a
 * drag in the manager. initializePins has to run before sets appear or pointer events have an
 * effect, and it needs a scene already owned by a shared_ptr.
 */
#include "volumeapp/cPinScene.h"

#include "core/cSystem.h"
#include "core/cThreadBoundary.h"
#include "graphics/HitRecords.h"
#include "graphics/cCamera.h"
#include "graphics/cNode.h"
#include "uibase/ManipulationEventArg.h"
#include "volumeapp/PinHit.h"
#include "volumeapp/PlaneHit.h"
#include "volumeapp/cCombinedPinSets.h"
#include "volumeapp/cGraphicalPin.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace zopVolumeApp
{

namespace
{

// Moves the pin into the frame of the cross-section, where the distance to a plane is one
// coordinate. With a local position of (2, -4, 7), axis 1 gives -4 signed and 4 absolute; values
// other than 1 and 2 read x.
float planeDistance(zopMath::RigidBodyTransformT<float> const& crossSection, PinPtr const& pin, uint32_t axis,
                    bool signedDistance)
{
    zopMath::Vector3<float> const local = crossSection.inverse().transformPoint(pin->getPosition());
    float const distance = axis == 2 ? local.z : axis == 1 ? local.y : local.x;
    return signedDistance ? distance : std::fabs(distance);
}

bool isProsectionType(PinSetType type)
{
    return type == kPinSetTypeProsection || type == kPinSetTypeUserProsection;
}

} // namespace

// The hover hit starts as an empty record, and updatePinHover ignores null hits, so it does not
// become null later.
cPinScene::cPinScene(bool followsModels)
    : mFollowsModels(followsModels), mHoverHit(std::make_shared<zopGraphics::NodeHit>(nullptr))
{
}

cPinScene::~cPinScene()
{
    // The listeners are keyed by this scene; none may outlive it. The sets that
    // outlive the scene drop their drawing for it.
    if (mPinManager)
    {
        mPinManager->getPinSetAddedEvent().disconnect(this);
        mPinManager->getPinSetRemovedEvent().disconnect(this);
    }
    // The sets are held weakly, so one that has already been destroyed is skipped.
    for (std::weak_ptr<cPinSet> const& shown : mShownPinSets)
        if (std::shared_ptr<cPinSet> const pinSet = shown.lock())
        {
            pinSet->getGraphicsChangedEvent().disconnect(this);
            pinSet->getVisiblePinsChangedEvent().disconnect(this);
            // During destruction this weak pointer has already expired and can no longer be
            // locked; it identifies the scene just by its ownership.
            pinSet->removePinScene(weak_from_this());
        }
}

void cPinScene::firePinsChangedOnMainThread(bool regenerating)
{
    if (zopCore::cSystem::isMainThread())
    {
        mPinsChangedEvent.fire(regenerating);
        return;
    }
    // Captures a weak pointer, not this, so a waiting call neither keeps the scene alive nor
    // touches a destroyed one.
    zopCore::cThreadBoundary::call(
        [weak = weak_from_this(), regenerating]
        {
            if (std::shared_ptr<cPinScene> const scene = weak.lock())
                scene->mPinsChangedEvent.fire(regenerating);
        });
}

void cPinScene::notifyChangedOnMainThread(std::shared_ptr<zopGraphics::cNode> const& node)
{
    if (!node)
        return;
    if (zopCore::cSystem::isMainThread())
    {
        node->notifyChanged();
        return;
    }
    zopCore::cThreadBoundary::call(
        [weak = std::weak_ptr<zopGraphics::cNode>(node)]
        {
            if (std::shared_ptr<zopGraphics::cNode> const locked = weak.lock())
                locked->notifyChanged();
        });
}

// The manager must not be null. Call it once the scene is owned by a shared_ptr, not from a
// constructor, since showPinSet uses shared_from_this and a virtual method of the derived scene.
// The kinds should be distinct: a repeated one would show its set twice.
void cPinScene::initializePins(std::shared_ptr<cPinManager> pinManager, PinSetTypes const& pinSetTypes)
{
    mPinManager = std::move(pinManager);
    mPinSetTypes = pinSetTypes;
    // Kept for isPinCode, which compares the type of each hit with this list.
    mPinObjectCodes = mPinManager->getPinSetCodes(mPinSetTypes);
    mPinManager->getPinSetAddedEvent().connect(this,
                                               [this](std::shared_ptr<cPinSet> pinSet, PinSetType type)
                                               {
                                                   if (showsPinSetType(type))
                                                       showPinSet(pinSet);
                                               });
    mPinManager->getPinSetRemovedEvent().connect(this,
                                                 [this](std::shared_ptr<cPinSet> pinSet, PinSetType type)
                                                 {
                                                     if (showsPinSetType(type))
                                                         hidePinSet(pinSet);
                                                 });
    // The listeners above catch sets registered from now on; this loop takes in those already
    // there.
    for (PinSetType type : mPinSetTypes)
        if (std::shared_ptr<cPinSet> const pinSet = mPinManager->getPinSet(type))
            showPinSet(pinSet);
}

// Registers the scene with the set before the derived scene adds the group, so the set already
// knows the scene when its node is asked for.
void cPinScene::showPinSet(std::shared_ptr<cPinSet> const& pinSet)
{
    pinSet->addPinScene(shared_from_this());
    pinSet->getGraphicsChangedEvent().connect(this, [this] { mPinsChangedEvent.fire(false); });
    pinSet->getVisiblePinsChangedEvent().connect(this, [this] { updatePinsForPlanes(); });
    // Drops entries of destroyed sets, so the list does not grow as sets come and go.
    std::erase_if(mShownPinSets, [](std::weak_ptr<cPinSet> const& shown) { return shown.expired(); });
    mShownPinSets.push_back(pinSet);
    addPinSetToScene(pinSet);
}

// Undoes showPinSet. The events are cut first, so changes made during removal do not come back to
// this scene, and the set forgets the scene last, after the derived scene has taken the group out.
void cPinScene::hidePinSet(std::shared_ptr<cPinSet> const& pinSet)
{
    pinSet->getGraphicsChangedEvent().disconnect(this);
    pinSet->getVisiblePinsChangedEvent().disconnect(this);
    std::erase_if(mShownPinSets, [&pinSet](std::weak_ptr<cPinSet> const& shown)
                  { return shown.expired() || shown.lock() == pinSet; });
    removePinSetFromScene(pinSet);
    pinSet->removePinScene(weak_from_this());
}

bool cPinScene::showsPinSetType(PinSetType type) const
{
    return std::find(mPinSetTypes.begin(), mPinSetTypes.end(), type) != mPinSetTypes.end();
}

float cPinScene::getPinPlaneDistance(PinPtr const& pin, uint32_t axis, bool signedDistance) const
{
    // Without a dataset the identity stands in, and the distance is measured from the coordinate
    // planes through the origin.
    std::shared_ptr<cVolumeAppDataset> const dataset = getDataset();
    return planeDistance(dataset ? dataset->getCrossSectionTransform()
                                 : zopMath::RigidBodyTransformT<float>(),
                         pin, axis, signedDistance);
}

uint32_t cPinScene::getNearestPlaneAxis(PinPtr const& pin, PlaneAxes const& axes) const
{
    uint32_t nearest = kNoAxis;
    float nearestDistance = std::numeric_limits<float>::max();
    for (uint32_t axis : axes)
    {
        float const distance = getPinPlaneDistance(pin, axis, false);
        // The first axis is taken whatever its distance, so a non-empty list yields one of its
        // axes even for a NaN. With distances 4, 2 and 2 for axes 0, 1 and 2 the result is 1,
        // because an equal distance does not replace the earlier axis.
        if (nearest == kNoAxis || distance < nearestDistance)
        {
            nearest = axis;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void cPinScene::updateVisiblePinVisibilityForPlane(cVolumeAppDataset const& dataset, uint32_t axis,
                                                   bool orientLabels)
{
    updateVisiblePinVisibilityForPlanes(dataset, PlaneAxes{axis}, orientLabels);
}

void cPinScene::updateVisiblePinVisibilityForPlanes(cVolumeAppDataset const& dataset, PlaneAxes const& axes,
                                                    bool orientLabels)
{
    // Before initializePins there is nothing to update, and the changed event is not fired either.
    if (!mPinManager)
        return;
    if (std::shared_ptr<cCombinedPinSets> const sets = mPinManager->getPinSets(mPinSetTypes))
    {
        std::shared_ptr<cPinScene> const self = shared_from_this();
        for (std::shared_ptr<cPinSet> const& pinSet : sets->getPinSets())
            pinSet->forEachVisiblePin(
                [&](PinPtr const& pin)
                {
                    // A pin that has no drawing in this scene is skipped.
                    if (std::shared_ptr<cGraphicalPin> const graphicalPin =
                            pinSet->getGraphicalPin(pin, self))
                        applyPlaneRule(dataset, pin, *graphicalPin, axes, orientLabels);
                });
    }
    mPinsChangedEvent.fire(false);
}

// Chooses the display modes of the pin and its stem from the nearest of the given planes. Each
// closer axis overwrites the modes, so the last write belongs to the smallest distance.
void cPinScene::applyPlaneRule(cVolumeAppDataset const& dataset, PinPtr const& pin,
                               cGraphicalPin& graphicalPin, PlaneAxes const& axes, bool orientLabels)
{
    using Mode = int;
    // Without planes, or for prosection pins, distance plays no part: prosection pins are
    // displayed when visible, and others just while their structure is available.
    if (axes.empty() || isProsectionType(pin->getPinSetType()))
    {
        Mode const mode = isProsectionType(pin->getPinSetType()) || pin->isStructureAvailable()
                              ? cGraphicalPin::kDisplayWhenVisible
                              : cGraphicalPin::kDisplayHidden;
        graphicalPin.setDisplayModes(mode, mode);
        return;
    }
    zopMath::RigidBodyTransformT<float> const& crossSection = dataset.getCrossSectionTransform();
    float minimum = std::numeric_limits<float>::max();
    for (uint32_t axis : axes)
    {
        float const distance = planeDistance(crossSection, pin, axis, false);
        // Written as a negation so that a NaN distance is skipped too; if no distance is usable,
        // the modes stay as they were.
        if (!(distance < minimum))
            continue;
        minimum = distance;
        bool const pinNear = minimum <= kPinShownDistance;
        bool const stemNear = minimum <= kStemShownDistance;
        // A pin on a model stays drawn (hidden with its model); one without a
        // model is shown only near a plane.
        Mode const farMode = mFollowsModels && graphicalPin.getModelNode()
                                 ? cGraphicalPin::kDisplayWhenVisible
                                 : cGraphicalPin::kDisplayHidden;
        // Near a plane the mode goes one step up from the far one: hidden becomes visible, and a
        // pin that follows a model is displayed always.
        Mode const nearMode = farMode == cGraphicalPin::kDisplayHidden ? cGraphicalPin::kDisplayWhenVisible
                                                                       : cGraphicalPin::kDisplayAlways;
        // With no model and a distance of 3, the pin is displayed when visible but its stem is
        // hidden; at exactly 1 both are shown, and at 6 neither is.
        graphicalPin.setDisplayModes(pinNear ? nearMode : farMode, stemNear ? nearMode : farMode);
        if (orientLabels)
        {
            auto const [direction, labelNormal] = cPinManager::getSceneDirections(*this);
            // A scene without a camera leaves the label's view vectors unchanged, but the pin is
            // still placed.
            if (std::shared_ptr<zopGraphics::cCamera> const camera = getCamera())
                graphicalPin.setLabelViewVectors(camera->getUpDirection(), camera->getRightDirection());
            graphicalPin.setPlacement(pin->getPosition(), direction, labelNormal, true);
        }
    }
}

bool cPinScene::isPinCode(int type) const
{
    return std::find(mPinObjectCodes.begin(), mPinObjectCodes.end(), type) != mPinObjectCodes.end();
}

// Expects a pin manager, which updatePinHover checks first. A pin whose set is no longer
// registered is left alone.
void cPinScene::resetPinHighlight(PinPtr const& pin) const
{
    if (std::shared_ptr<cPinSet> const pinSet = mPinManager->findPinSet(pin))
        pinSet->setPinHighlight(pin, pin == mPinManager->getSelectedPin() ? 5 : 0);
}

void cPinScene::updatePinHover(std::shared_ptr<zopGraphics::NodeHit> const& hit, bool pressed)
{
    if (!hit)
        return;
    // Stored before the highlighting check, because handlePinPointer relies on the hover hit even
    // when highlighting is off.
    std::shared_ptr<zopGraphics::NodeHit> const previous = std::exchange(mHoverHit, hit);
    if (!mHoverHighlighting || !mPinManager)
        return;
    // Records of another kind, and pin parts that carry no pin (the stem), are
    // skipped rather than taken for pin hits.
    auto const pinOf = [this](std::shared_ptr<zopGraphics::NodeHit> const& record) -> PinPtr
    {
        if (!record || !isPinCode(record->getType()))
            return nullptr;
        auto const pinHit = std::dynamic_pointer_cast<PinHit>(record);
        return pinHit ? pinHit->getPin() : nullptr;
    };
    PinPtr const previousPin = pinOf(previous);
    PinPtr const pin = pinOf(hit);
    // Moving between parts of the same pin, such as from head to label, does not reset it in
    // between.
    if (previousPin && previousPin != pin)
        resetPinHighlight(previousPin);
    if (!pin)
        return;
    std::shared_ptr<cPinSet> const pinSet = mPinManager->findPinSet(pin);
    if (!pinSet)
        return;
    // Selection comes first, so a selected pin stays at 5 over its label or edit icon too. For
    // other pins the head gives 1, the label 2 and the edit icon 3, or 4 while pressed.
    int highlight = 1;
    if (pin == mPinManager->getSelectedPin())
        highlight = 5;
    else if (hit->getIndex() == kPinHitLabel)
        highlight = 2;
    else if (hit->getIndex() == kPinHitEditIcon)
        highlight = pressed ? 4 : 3;
    pinSet->setPinHighlight(pin, highlight);
}

// Works on the stored hover hit, so updatePinHover has to be called with the current hit before
// the press or release is routed here. Hover events and other buttons return 0.
int cPinScene::handlePinPointer(zopUI::ManipulationEventArg const& event)
{
    bool const primary = event.fingerCount == 1 || event.mouseButtonType == zopUI::kButtonLeft;
    if (!mPinManager || event.isHover() || !primary)
        return 0;
    bool const interacting = mPinManager->getDraggedPin() || mPinManager->isInteractivePinActive();
    switch (event.state)
    {
    case zopUI::kManipulationBegan:
        if (!mHoverHit || !isPinCode(mHoverHit->getType()))
            return 0;
        // A press on a label or an edit icon is taken without a drag; a stem hit
        // (sub-index 0) carries no pin and is taken the same way, and so is a
        // hover hit left over from a pin whose set has gone since.
        if (mHoverHit->getIndex() == kPinHitHead)
            if (PinPtr const pin = cPinManager::getPinFromHit(mHoverHit); pin && mPinManager->findPinSet(pin))
                mPinManager->startPinDrag(pin, shared_from_this());
        return 1;
    case zopUI::kManipulationChanged:
        return interacting ? 2 : 0;
    case zopUI::kManipulationEnded:
    {
        if (!interacting)
            return 0;
        // Let go over a plane where the mask names no structure: nothing to pin.
        auto const* planeHit = dynamic_cast<PlaneHit const*>(mHoverHit.get());
        // Over a plane with structure id 0 the interaction ends without a commit, so a new pin is
        // dropped and a dragged one stays where it was. Any other hit asks for a commit, which the
        // manager decides by its own last hit; true lets a pin dropped on a plane take the scene's
        // text direction.
        mPinManager->endPinInteraction(!(planeHit && planeHit->getStructureId() == 0), true);
        return 1;
    }
    default:
        return 0;
    }
}

} // namespace zopVolumeApp
