/*
 * Builds the three section planes and keeps two summaries of them: the kPlanesClip property and
 * the flag that some plane is drawn. Draw and clip events of the planes lead to
 * onPlaneStateChanged, which works out both summaries from all planes instead of following the
 * single change. Opacity runs the other way, from the manager to the planes.
 */
#include "app/state/cPlaneManager.h"

#include "app/base/QRXProperty.h"
#include "app/base/SliceShader.h"
#include "core/cExceptionBase.h"
#include "core/cNativeLocalization.h"
#include "math/Color4.h"
#include "utilities/cPreferences.h"

#include <algorithm>

namespace Quoravex
{
namespace
{
constexpr int kSagittalName = 395;
constexpr int kCoronalName = 394;
constexpr int kAxialName = 462;

// The slice shader the user preferences choose; the default one while the
// program has no user preferences (tools, tests).
zopCore::cString sliceShader()
{
    // Missing preferences and a thrown cExceptionBase end in the same default, so neither stops
    // the planes from being built. Other exception types pass through.
    try
    {
        auto const preferences = zopUtilities::cPreferences::getUserPreferences();
        return preferences ? chooseSliceShader(*preferences) : zopCore::cString();
    }
    catch (zopCore::cExceptionBase const&)
    {
        return {};
    }
}

int displayNameOf(uint32_t axis)
{
    return axis == 0 ? kSagittalName : axis == 1 ? kCoronalName : kAxialName;
}

// Uses the same axis order as displayNameOf: 0 sagittal, 1 coronal, otherwise axial. The two must
// stay in step, or a plane gets another plane's colour.
zopMath::Color4<float> colorOf(uint32_t axis)
{
    using Color = zopMath::Color4<float>;
    return axis == 0 ? Color::kRed : axis == 1 ? Color::kGreen : Color::kBlue;
}
} // namespace

cPlaneManager::cPlaneManager()
{
    // Gives the property a value before the first plane exists; addPlane then refreshes it for
    // each plane.
    QRXPropertyStore::setProperty(QRXProperty::kPlanesClip, false);
    for (uint32_t axis = 0; axis < 3; ++axis)
        addPlane(axis);
}

cPlaneManager::~cPlaneManager() = default;

cPlaneManager::PlanePtr cPlaneManager::getPlane(uint32_t axis) const
{
    auto const found = std::find_if(mPlanes.begin(), mPlanes.end(),
                                    [axis](PlanePtr const& plane) { return plane->getAxis() == axis; });
    return found == mPlanes.end() ? nullptr : *found;
}

void cPlaneManager::setPlaneOpacity(float opacity)
{
    if (opacity == mPlaneOpacity)
        return;
    // The value is stored first, then announced, then handed to the planes. A listener sees the
    // new value in getPlaneOpacity(), while the planes still have the old one.
    mPlaneOpacity = opacity;
    mPlaneOpacityChangedEvent.fire(opacity);
    for (PlanePtr const& plane : mPlanes)
        plane->setOpacity(opacity);
}

void cPlaneManager::addPlane(uint32_t axis)
{
    auto plane = std::make_shared<zopVolumeApp::cPlane>(
        axis, colorOf(axis), zopCore::cNativeLocalization::getLocalizedString(displayNameOf(axis)),
        sliceShader());
    mPlanes.push_back(plane);
    plane->setOpacity(mPlaneOpacity);
    // The callbacks capture this. The connections are declared after the planes and the events, so
    // they are destroyed first and no callback reaches a half-destroyed manager.
    mPlaneConnections.emplace_back(plane, plane->mDrawStateEvent,
                                   [this](zopVolumeApp::cPlane&, zopVolumeApp::PlaneDrawState,
                                          zopVolumeApp::PlaneDrawState) { onPlaneStateChanged(); });
    mPlaneConnections.emplace_back(plane, plane->mClipStateEvent,
                                   [this](zopVolumeApp::cPlane&, zopVolumeApp::PlaneClipState,
                                          zopVolumeApp::PlaneClipState) { onPlaneStateChanged(); });
    // Takes in the state the plane already had before the listeners were connected.
    onPlaneStateChanged();
}

void cPlaneManager::onPlaneStateChanged()
{
    updateClippingProperty();
    updateAnyPlaneDrawn();
}

void cPlaneManager::updateClippingProperty() const
{
    bool const clipping = std::any_of(mPlanes.begin(), mPlanes.end(),
                                      [](PlanePtr const& plane) { return plane->isClipping(); });
    // Written on each draw or clip change, even with an equal value, unlike the drawn event below.
    QRXPropertyStore::setProperty(QRXProperty::kPlanesClip, clipping);
}

void cPlaneManager::updateAnyPlaneDrawn()
{
    bool const drawn =
        std::any_of(mPlanes.begin(), mPlanes.end(), [](PlanePtr const& plane) { return plane->isDrawn(); });
    if (drawn == mAnyPlaneDrawn)
        return;
    // Stored before firing, so that a listener asking isAnyPlaneDrawn() gets the new value and a
    // nested plane change is compared with it.
    mAnyPlaneDrawn = drawn;
    mPlanesDrawnChangedEvent.fire(drawn);
}

} // namespace Quoravex
