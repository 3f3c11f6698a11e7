#pragma once

#include "app/sharing/sWorkspaceState.h"
#include "core/EventBase.h"
#include "core/cString.h"
#include "io/cURI.h"
#include "math/Color3.h"
#include "math/Color4.h"
#include "math/TransformT.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zopVolumeApp
{
class cPin;
}

namespace Quoravex
{

// What a classroom session shares of the running application, as the
// synchronised-state client reads, changes and follows it. The application's
// implementation reaches the current dataset, the planes, the pins, the
// dissection view and the view settings through the property store; each
// operation does nothing where its object is missing.
//
// The events tell the local changes; the ones of the current dataset (cross
// section, structure transforms, visibility, highlight colours) fire only for a
// dataset that has loaded.
class cSynchronizedWorkspace
{
public:
    using PinPtr = std::shared_ptr<zopVolumeApp::cPin>;

    enum class DatasetMatch
    {
        kUnknown,
        kCurrent,
        kOther,
    };

    // The settings that the session's view-settings part carries.
    struct sViewSettings
    {
        bool mLabels = false;
        uint32_t mTemplateFlags = 0; // pane bits of the current view template
        bool mHasTemplate = false;
        std::array<std::optional<bool>, 3> mXRPanels; // unknown panels count as hidden
        bool mCrossSectionLabels = false;
        zopMath::Color3<float> mBackgroundColor;
        int32_t mFontSize = 0;
    };

    // A remote user's pointer in the dissection view's scene, in the frame of the
    // scene's model node.
    struct sUserPointer
    {
        Pose mPointerPose; // the ray starts here and runs along the pose's -Z axis
        float mLength = 0; // of the ray
        Pose mHeadPose;
        uint16_t mStructureId = 0; // the structure the user points at (0 none)
        bool mShown = false;
    };

    virtual ~cSynchronizedWorkspace() = default;

    // The current dataset's identifier; empty without one.
    virtual zopCore::cString getDatasetId() const = 0;
    virtual DatasetMatch findDataset(zopCore::cString const& identifier) const = 0;
    // Makes the known dataset current; it loads after this returns.
    virtual void switchDataset(zopCore::cString const& identifier) = 0;
    // Calls the function once the current dataset has loaded and its state is
    // applied: at once when it has.
    virtual void whenDatasetLoaded(std::function<void()> loaded) = 0;

    virtual float getSkinOpacity() const = 0;
    virtual void setSkinOpacity(float opacity) = 0;
    virtual std::optional<sCameraValue> getCamera() const = 0;
    virtual void setCamera(sCameraValue const& camera) = 0;
    // The transform of the dissection scene's model node, scale included
    // (identity without a scene).
    virtual zopMath::TransformT<float> getModelNodeTransform() const = 0;
    // The structure under the local user's pointer (0 none).
    virtual uint16_t getPointedStructureId() const = 0;

    // The planes by axis, in the plane manager's order.
    virtual std::vector<std::pair<uint8_t, sPlaneStateValue>> getPlaneStates() const = 0;
    // Draw state first, then clip state; false when there is no plane of that axis.
    virtual bool setPlaneState(uint8_t axis, sPlaneStateValue state) = 0;

    virtual sCrossSectionValue getCrossSection() const = 0;
    virtual void setCrossSection(sCrossSectionValue const& crossSection) = 0;

    // Object id to state of every structure of the current dataset.
    virtual std::map<uint16_t, uint8_t> getVisibilities() const = 0;
    // All in one change batch: one state event for the lot.
    virtual void setVisibilities(std::map<uint16_t, uint8_t> const& states) = 0;
    // Structure id to transform of the transformed models.
    virtual std::map<uint16_t, Pose> getStructureTransforms() const = 0;
    // False when no model shows the structure.
    virtual bool setStructureTransform(uint16_t structureId, Pose const& transform) = 0;
    virtual bool resetStructureTransform(uint16_t structureId) = 0;
    virtual std::map<uint16_t, zopMath::Color4<unsigned char>> getHighlightColors() const = 0;
    // The structure's colour now; clear when it has none.
    virtual zopMath::Color4<unsigned char> getHighlightColor(uint16_t structureId) const = 0;
    virtual void setHighlightColor(uint16_t structureId, zopMath::Color4<unsigned char> const& color) = 0;

    // The user's 3D pins.
    virtual std::vector<PinPtr> getUserPins() const = 0;
    // Adds a copy (0), removes (1) or updates (2) the pin of the same id, or
    // removes all pins (3).
    virtual void applyUserPinEdit(int32_t action, PinPtr const& pin) = 0;

    virtual sViewSettings getViewSettings() const = 0;
    virtual void setTemplateFlags(uint32_t flags) = 0;
    virtual void setCrossSectionLabels(bool shown) = 0;
    virtual void setBackgroundColor(zopMath::Color3<float> const& color) = 0;
    virtual void setFontSize(int32_t size) = 0;
    virtual void setLabels(bool shown) = 0;
    virtual void setXRPanelVisible(int panel, bool visible) = 0;

    // Shows the page in the lesson view; false when it is not a lesson page.
    virtual bool showLessonPage(zopIO::cURI const& page) = 0;

    // Remote users' pointers: set creates the user's pointer when it is missing.
    virtual bool hasUserPointers() const = 0;
    virtual void setUserPointer(zopCore::cString const& user, sUserPointer const& pointer) = 0;
    virtual void removeUserPointer(zopCore::cString const& user) = 0;
    virtual void removeAllUserPointers() = 0;
    // Asks the dissection view to draw the pointers again.
    virtual void redrawUserPointers() = 0;

    // Back to the shared start: model transforms reset, cross section centred on
    // the dataset's colour volume, planes off, skin opacity 0, user pins removed.
    virtual void resetSharedParts() = 0;

    zopCore::EventBase<> mDatasetChanged;
    zopCore::EventBase<float> mSkinOpacityChanged;
    zopCore::EventBase<> mCameraChanged;
    zopCore::EventBase<> mCrossSectionChanged; // transform, view width or a view scale
    zopCore::EventBase<uint8_t, sPlaneStateValue> mPlaneStateChanged;
    zopCore::EventBase<std::map<uint16_t, uint8_t> const&> mVisibilityChanged;
    zopCore::EventBase<uint16_t, Pose const&> mStructureTransformChanged;
    zopCore::EventBase<std::vector<uint16_t> const&> mHighlightColorsChanged;
    // (action 0 added, 1 removed, 2 changed; pin) of the user's 3D pins; before
    // the set is emptied, 1 for each pin it holds.
    zopCore::EventBase<int32_t, PinPtr const&> mUserPinChanged;
    zopCore::EventBase<> mViewSettingsChanged;
    zopCore::EventBase<zopIO::cURI const&> mLessonPageChanged;
    // The dissection view is about to draw a frame.
    zopCore::EventBase<> mFrameStarted;
};

// Whether a page may be shown for a session peer: a page of the online lesson
// site (same scheme and host, https) or a file under the offline lesson folder.
bool isLessonPage(zopIO::cURI const& page, zopIO::cURI const& onlineHome, zopIO::cURI const& offlineHome);

} // namespace Quoravex
