#pragma once

#include "core/cMutex.h"
#include "core/cString.h"
#include "io/cURI.h"
#include "math/Color3.h"
#include "math/Color4.h"
#include "math/RigidBodyTransformT.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace zopVolumeApp
{
class cPin;
}

namespace Quoravex
{

using Pose = zopMath::RigidBodyTransformT<float>;

// The parts of a shared workspace; the numbers travel between the session's peers.
enum WorkspaceStateType : uint8_t
{
    DatasetId = 0,
    SkinOpacity = 1,
    CameraState = 2,
    ModelOffsetTransform = 3,
    PlaneState = 4,
    CrossSectionState = 5,
    AnatomyVisibility = 6,
    AnatomyTransform = 7,
    CustomPinEdits = 8,
    ViewSettings = 9,
    AnatomyHighlightColor = 10,
    CurrentURI = 11,
};

// The view-settings bits of a shared workspace (mViewSettingsMask).
enum WorkspaceViewSetting : int
{
    kShareLabels = 0x1,
    kSharePanes = 0x2,
    kShareXRPanels = 0x4,
    kShareCrossSectionLabels = 0x8,
    kShareBackgroundColor = 0x10,
    kShareFontSize = 0x20,
};

struct sPlaneStateValue
{
    uint8_t mClipState = 0;
    uint8_t mDrawState = 0;
    bool operator==(sPlaneStateValue const&) const = default;
};

struct sCameraValue
{
    Pose mPose;
    float mFocalDistance = 0;
    float mNearDistance = 0;
    float mFarDistance = 0;
};

struct sCrossSectionValue
{
    Pose mTransform;
    std::array<float, 3> mViewScales{};
    float mViewWidth = 0;
};

struct sViewSettingsValue
{
    int32_t mFlags = 0;
    zopMath::Color3<unsigned char> mBackgroundColor;
    int32_t mFontSize = 0;
    int32_t mMask = 0;
};

// A value with the change number under which it was changed.
template <typename T>
struct sNumbered
{
    T mValue{};
    int32_t mChangeNumber = 0;
};

struct sPinEdit
{
    std::shared_ptr<zopVolumeApp::cPin> mPin; // a copy taken when the edit was made
    int32_t mChangeNumber = 0;
    int32_t mValue = 0;  // carried unchanged
    int32_t mAction = 0; // 0 add, 1 remove, 2 update, 3 remove all
};

struct sChangedState
{
    WorkspaceStateType mType = DatasetId;
    int32_t mChangeNumber = 0;
};

// The part of the application state that a classroom session shares, with the
// list of parts changed and their change numbers (compared as unsigned 32-bit
// numbers, so numbers may wrap). The record does no locking; mStateMutex is for
// its owner and is never copied.
struct sWorkspaceState
{
    using PlaneStates = std::map<uint8_t, sPlaneStateValue>;
    using Visibilities = std::map<uint16_t, sNumbered<int32_t>>;
    using Transforms = std::map<uint16_t, sNumbered<Pose>>;
    using HighlightColors = std::map<uint16_t, sNumbered<zopMath::Color4<unsigned char>>>;

    // Clears the plane states, the three structure maps, the pin edits and the change list.
    void clearCollections();
    // Every member back to its default.
    void reset();
    // Gives the type's entry the number, or appends one.
    void markChanged(WorkspaceStateType type, int32_t changeNumber);
    std::vector<WorkspaceStateType> getChangedTypes() const;
    // Copies the scalar parts and the entries newer than changeNumber into the
    // target; newest becomes the newest number seen. True when the target's
    // change list is not empty afterwards.
    bool collectChangesSince(sWorkspaceState& target, int32_t changeNumber, uint32_t& newest) const;
    // Copies, for each type of this record's change list, that part from the
    // source and marks it with changeNumber; throws "Unhandled case %d" for an
    // unknown type.
    void applyChanges(sWorkspaceState const& source, int32_t changeNumber);
    // A text dump (lines end in CR LF).
    zopCore::cString toDebugString() const;

    sCameraValue getCamera() const;
    sCrossSectionValue getCrossSection() const;
    sViewSettingsValue getViewSettings() const;
    void setCamera(sCameraValue const& camera);
    void setCrossSection(sCrossSectionValue const& crossSection);
    void setViewSettings(sViewSettingsValue const& settings);

    // Whether a change number is newer than another, as unsigned numbers.
    static bool isNewer(int32_t number, int32_t than) { return uint32_t(number) > uint32_t(than); }

    zopCore::cString mDatasetId;
    Pose mCameraTransform;
    float mCameraFocalDistance = 0;
    float mCameraNearDistance = 0;
    float mCameraFarDistance = 0;
    Pose mModelOffsetTransform;
    float mSkinOpacity = 0;
    PlaneStates mPlaneStates;
    Pose mCrossSectionTransform;
    std::array<float, 3> mCrossSectionViewScales{};
    float mCrossSectionViewWidth = 0;
    Visibilities mStructureVisibility;
    Transforms mStructureTransforms;
    HighlightColors mStructureHighlightColors;
    std::vector<sPinEdit> mCustomPinEdits;
    int32_t mViewFlags = 0;
    zopMath::Color3<unsigned char> mBackgroundColor;
    int32_t mFontSize = 0;
    int32_t mViewSettingsMask = 0;
    zopIO::cURI mCurrentURI;

    // A fresh lock for every record: copies and assignments leave it alone.
    struct sOwnMutex
    {
        sOwnMutex() = default;
        sOwnMutex(sOwnMutex const&) {}
        sOwnMutex& operator=(sOwnMutex const&) { return *this; }
        zopCore::cMutex mMutex;
    } mStateMutex;

    std::vector<sChangedState> mChangedStates;
};

// One hand of a user in a session: state, pose and a value (the pointer's scale).
struct sHandState
{
    uint8_t mState = 0;
    Pose mPose;
    float mValue = 0;
};

// What a session peer tells of its user: the head, two hands (the second is the
// pointer) and the structure the user points at.
struct QRXUserState
{
    Pose mHeadPose;
    std::array<sHandState, 2> mHands;
    uint16_t mSelectedStructureId = 0;
};

// Comparisons of the shared parts; poses match within a translation tolerance
// (inclusive) and a rotation difference below 1e-4.
bool isSamePose(Pose const& a, Pose const& b, float tolerance);
bool cameraDiffers(sCameraValue const& a, sCameraValue const& other);
bool crossSectionDiffers(sCrossSectionValue const& a, sCrossSectionValue const& other);
bool viewSettingsDiffer(sViewSettingsValue const& a, sViewSettingsValue const& b);
bool operator==(sHandState const& a, sHandState const& b);
// The selected structure is not compared.
bool operator==(QRXUserState const& a, QRXUserState const& b);

} // namespace Quoravex
