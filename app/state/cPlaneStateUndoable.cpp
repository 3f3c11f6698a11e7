/*
 * Records each draw or clip change of the given planes as a step with both states before and
 * after. An event brings the previous value of the state that changed; the listener adds the
 * plane's present value of the other one, and record reads the after pair from the plane. The step
 * holds the plane itself, and the order in which it sets the two states depends on the direction.
 */
#include "app/state/cPlaneStateUndoable.h"

#include "core/cNativeLocalization.h"

namespace Quoravex
{

namespace
{

constexpr int kPlaneStateUndoTitle = 759;
constexpr int kPlaneStateRedoTitle = 760;

} // namespace

// The planes must not be null, as each is dereferenced to reach its events.
cPlaneStateUndoableProducer::cPlaneStateUndoableProducer(
    std::vector<std::shared_ptr<zopVolumeApp::cPlane>> planes)
    : mPlanes(std::move(planes))
{
    // The listeners hold their plane weakly: the plane's own events must not keep it alive.
    for (auto const& plane : mPlanes)
    {
        std::weak_ptr<zopVolumeApp::cPlane> weakPlane = plane;
        // Switching clipping on while the image is shown gives {no clip, image} before and {clip,
        // image} after: the draw state is read from the plane for both sides.
        mConnections.emplace_back(plane->mClipStateEvent,
                                  [this, weakPlane](zopVolumeApp::cPlane& changed,
                                                    zopVolumeApp::PlaneClipState,
                                                    zopVolumeApp::PlaneClipState previous)
                                  { record(weakPlane.lock(), previous, changed.getDrawState()); });
        mConnections.emplace_back(plane->mDrawStateEvent,
                                  [this, weakPlane](zopVolumeApp::cPlane& changed,
                                                    zopVolumeApp::PlaneDrawState,
                                                    zopVolumeApp::PlaneDrawState previous)
                                  { record(weakPlane.lock(), changed.getClipState(), previous); });
    }
}

void cPlaneStateUndoableProducer::record(std::shared_ptr<zopVolumeApp::cPlane> const& plane,
                                         zopVolumeApp::PlaneClipState clipBefore,
                                         zopVolumeApp::PlaneDrawState drawBefore)
{
    // The weak pointer yields null once the plane's last owner has let go; there is nothing left
    // to undo then.
    if (!plane)
        return;
    // Relies on the plane holding its new state by the time it fires the event.
    addUndoable(std::make_shared<cPlaneStateUndoable>(shared_from_this(), plane, plane->getClipState(),
                                                      clipBefore, plane->getDrawState(), drawBefore));
}

// The braces fill sPlaneStates by position, clip then draw, so they must follow the order of its
// members.
cPlaneStateUndoable::cPlaneStateUndoable(std::shared_ptr<zopUtilities::cUndoableProducer> producer,
                                         std::shared_ptr<zopVolumeApp::cPlane> plane,
                                         zopVolumeApp::PlaneClipState clipAfter,
                                         zopVolumeApp::PlaneClipState clipBefore,
                                         zopVolumeApp::PlaneDrawState drawAfter,
                                         zopVolumeApp::PlaneDrawState drawBefore)
    : cValueUndoable(std::move(producer), {clipAfter, drawAfter}, {clipBefore, drawBefore}),
      mPlane(std::move(plane))
{
}

zopCore::cString cPlaneStateUndoable::getUndoTitle() const
{
    return zopCore::cNativeLocalization::getString(kPlaneStateUndoTitle);
}

zopCore::cString cPlaneStateUndoable::getRedoTitle() const
{
    return zopCore::cNativeLocalization::getString(kPlaneStateRedoTitle);
}

void cPlaneStateUndoable::applyValue(sPlaneStates const& states, bool after)
{
    // Take a step from {clip, image} to {no clip, hidden}. Redo ends the clipping while the image
    // is still up, then hides the plane; undo brings the image back first, so that the plane
    // accepts the clip state after it.
    if (after)
    {
        mPlane->setClipState(states.mClip);
        mPlane->setDrawState(states.mDraw);
    }
    else
    {
        mPlane->setDrawState(states.mDraw);
        mPlane->setClipState(states.mClip);
    }
}

} // namespace Quoravex
