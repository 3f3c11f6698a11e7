#pragma once

#include "app/state/cValueUndoable.h"
#include "core/cScopedConnection.h"
#include "utilities/cUndoableProducer.h"
#include "volumeapp/cPlane.h"

#include <memory>
#include <vector>

namespace Quoravex
{

// Records every change of a section plane's draw or clip state.
class cPlaneStateUndoableProducer : public zopUtilities::cUndoableProducer
{
public:
    // Listens to the planes for as long as it lives.
    explicit cPlaneStateUndoableProducer(std::vector<std::shared_ptr<zopVolumeApp::cPlane>> planes);

private:
    void record(std::shared_ptr<zopVolumeApp::cPlane> const& plane, zopVolumeApp::PlaneClipState clipBefore,
                zopVolumeApp::PlaneDrawState drawBefore);

    std::vector<std::shared_ptr<zopVolumeApp::cPlane>> mPlanes;
    // To the planes' state events; they end before the planes are let go.
    std::vector<zopCore::cScopedConnection> mConnections;
};

// The clip and draw states of a plane.
struct sPlaneStates
{
    zopVolumeApp::PlaneClipState mClip;
    zopVolumeApp::PlaneDrawState mDraw;
};

// Both states of one plane before and after a change; the one that did not
// change has equal values.
class cPlaneStateUndoable : public cValueUndoable<sPlaneStates>
{
public:
    cPlaneStateUndoable(std::shared_ptr<zopUtilities::cUndoableProducer> producer,
                        std::shared_ptr<zopVolumeApp::cPlane> plane, zopVolumeApp::PlaneClipState clipAfter,
                        zopVolumeApp::PlaneClipState clipBefore, zopVolumeApp::PlaneDrawState drawAfter,
                        zopVolumeApp::PlaneDrawState drawBefore);

    zopCore::cString getUndoTitle() const override;
    zopCore::cString getRedoTitle() const override;
    size_t getSize() const override { return 28; }

private:
    // The plane takes a clip state only while it shows its slice image: undo
    // sets the draw state first, redo the clip state first.
    void applyValue(sPlaneStates const& states, bool after) override;

    std::shared_ptr<zopVolumeApp::cPlane> mPlane;
};

} // namespace Quoravex
