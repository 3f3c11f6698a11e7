/*
 * Gathers the shared parts of a workspace into one record, picks out what changed after a given
 * number, and merges listed parts from one record into another. markChanged maintains the change
 * list that applyChanges later walks, while collectChangesSince filters the numbered maps, pin
 * edits and change list through isNewer. Camera, cross section and view settings travel as small
 * value structs, which the free comparison functions take as well. None of the methods locks the
 * record's mutex, so an owner that shares a record between threads must hold it around the calls.
 */
#include "app/sharing/sWorkspaceState.h"

#include "core/cExceptionBase.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace Quoravex
{

namespace
{

// Formats into a 256-byte buffer, so text beyond 255 characters is cut off. The arguments go
// straight to snprintf and must fit the format, which is why callers widen floats to double and
// small integers to int.
template <typename... Args>
std::string print(char const* format, Args... args)
{
    char line[256];
    std::snprintf(line, sizeof line, format, args...);
    return line;
}

void copyPose(Pose& target, Pose const& source)
{
    target.setTranslation(source.getTranslation());
    target.setRotation(source.getRotation());
}

std::string poseText(Pose const& pose)
{
    auto const& t = pose.getTranslation();
    auto const& r = pose.getRotation();
    return print("T(%.1f, %.1f, %.1f)  R:(%.3f, %.3f, %.3f, %.3f)", double(t.x), double(t.y), double(t.z),
                 double(r.x), double(r.y), double(r.z), double(r.w));
}

// The table is indexed by the enum's number, so its order must follow WorkspaceStateType. A type
// added after CurrentURI needs both a new entry and a new upper bound, or the check turns it into
// an empty text.
char const* typeName(WorkspaceStateType type)
{
    static char const* const names[] = {"DatasetId",
                                        "SkinOpacity",
                                        "",
                                        "ModelOffsetTransform",
                                        "PlaneState",
                                        "CrossSectionState",
                                        "AnatomyVisibility",
                                        "AnatomyTransform",
                                        "CustomPinEdits",
                                        "",
                                        "AnatomyHighlightColor",
                                        "CurrentURI"};
    return type <= CurrentURI ? names[type] : "";
}

// Entries newer than the number go into the target unless it has the id already.
template <typename Map>
void collectNewer(Map const& source, Map& target, int32_t changeNumber, uint32_t& newest)
{
    for (auto const& [id, entry] : source)
    {
        if (!sWorkspaceState::isNewer(entry.mChangeNumber, changeNumber))
            continue;
        // emplace leaves an id that the target already has alone, yet newest still rises for it.
        // With changeNumber 5 and entries numbered 4, 7 and 9, the last two are offered and newest
        // becomes 9.
        target.emplace(id, entry);
        newest = std::max(newest, uint32_t(entry.mChangeNumber));
    }
}

template <typename Map, typename Line>
void dumpMap(std::string& text, char const* heading, Map const& map, Line line)
{
    text += heading;
    for (auto const& [id, entry] : map)
        text += line(id, entry);
    if (map.empty())
        text += "  none\r\n";
}

bool differsRelatively(float value, float other)
{
    return std::fabs(value - other) > 0.001f * std::fabs(other);
}

} // namespace

void sWorkspaceState::clearCollections()
{
    mPlaneStates.clear();
    mStructureVisibility.clear();
    mStructureTransforms.clear();
    mStructureHighlightColors.clear();
    mCustomPinEdits.clear();
    mChangedStates.clear();
}

// Assigning a fresh record leaves mStateMutex alone because sOwnMutex's assignment does nothing,
// so the owner may hold that lock during the call.
void sWorkspaceState::reset()
{
    *this = sWorkspaceState();
}

// A repeated type keeps its place in the list and takes the new number, without a check that it is
// higher. Entries made through here therefore stay unique per type.
void sWorkspaceState::markChanged(WorkspaceStateType type, int32_t changeNumber)
{
    for (sChangedState& entry : mChangedStates)
        if (entry.mType == type)
        {
            entry.mChangeNumber = changeNumber;
            return;
        }
    mChangedStates.push_back({type, changeNumber});
}

std::vector<WorkspaceStateType> sWorkspaceState::getChangedTypes() const
{
    std::vector<WorkspaceStateType> types;
    for (sChangedState const& entry : mChangedStates)
        types.push_back(entry.mType);
    return types;
}

// The scalar parts and plane states carry no numbers of their own, so they are copied whatever
// changeNumber is; the collected change list tells which of them count. Collected entries are
// added to what the target holds, so a target used before should go through clearCollections
// first, or its old change entries alone make the result true.
bool sWorkspaceState::collectChangesSince(sWorkspaceState& target, int32_t changeNumber,
                                          uint32_t& newest) const
{
    // Starting at the caller's number leaves newest there when nothing is newer. As unsigned
    // numbers compare, -1 is the highest, so passing it as changeNumber selects no entries.
    newest = uint32_t(changeNumber);
    target.mDatasetId = mDatasetId;
    target.setCamera(getCamera());
    copyPose(target.mModelOffsetTransform, mModelOffsetTransform);
    target.mSkinOpacity = mSkinOpacity;
    if (&target != this)
        target.mPlaneStates = mPlaneStates;
    target.setCrossSection(getCrossSection());
    target.setViewSettings(getViewSettings());
    target.mCurrentURI = mCurrentURI;

    collectNewer(mStructureVisibility, target.mStructureVisibility, changeNumber, newest);
    collectNewer(mStructureTransforms, target.mStructureTransforms, changeNumber, newest);
    collectNewer(mStructureHighlightColors, target.mStructureHighlightColors, changeNumber, newest);
    for (sPinEdit const& edit : mCustomPinEdits)
        if (isNewer(edit.mChangeNumber, changeNumber))
        {
            target.mCustomPinEdits.push_back(edit);
            newest = std::max(newest, uint32_t(edit.mChangeNumber));
        }
    for (sChangedState const& entry : mChangedStates)
        if (isNewer(entry.mChangeNumber, changeNumber))
        {
            target.mChangedStates.push_back(entry);
            newest = std::max(newest, uint32_t(entry.mChangeNumber));
        }
    return !target.mChangedStates.empty();
}

// The list of types is a copy, so renumbering through markChanged cannot disturb the loop, and as
// each type is already listed no entry is added. The source's own change list is not read. An
// unknown type throws midway, with the parts before it already applied and renumbered.
void sWorkspaceState::applyChanges(sWorkspaceState const& source, int32_t changeNumber)
{
    // With the record itself as source the values are already in place, so the containers are
    // skipped and the call amounts to renumbering the listed types.
    bool const other = &source != this;
    for (WorkspaceStateType const type : getChangedTypes())
    {
        switch (type)
        {
        case DatasetId:
            mDatasetId = source.mDatasetId;
            break;
        case SkinOpacity:
            mSkinOpacity = source.mSkinOpacity;
            break;
        case CameraState:
            setCamera(source.getCamera());
            break;
        case ModelOffsetTransform:
            copyPose(mModelOffsetTransform, source.mModelOffsetTransform);
            break;
        case PlaneState:
            if (other)
                mPlaneStates = source.mPlaneStates;
            break;
        case CrossSectionState:
            setCrossSection(source.getCrossSection());
            break;
        case AnatomyVisibility:
            if (other)
                mStructureVisibility = source.mStructureVisibility;
            break;
        case AnatomyTransform:
            if (other)
                mStructureTransforms = source.mStructureTransforms;
            break;
        case CustomPinEdits:
            if (other)
                mCustomPinEdits = source.mCustomPinEdits;
            break;
        case ViewSettings:
            setViewSettings(source.getViewSettings());
            break;
        case AnatomyHighlightColor:
            if (other)
                mStructureHighlightColors = source.mStructureHighlightColors;
            break;
        case CurrentURI:
            mCurrentURI = source.mCurrentURI;
            break;
        default:
            throw zopCore::cExceptionBase(zopCore::cString::format(L"Unhandled case %d", int(type)));
        }
        markChanged(type, changeNumber);
    }
}

// Structure ids are padded to four digits: visibility 1 of structure 7 reads "0007: 1". The
// camera, view settings, pin edits and current URI have no section of their own.
zopCore::cString sWorkspaceState::toDebugString() const
{
    std::string text = "Changed states:\r\n";
    for (sChangedState const& entry : mChangedStates)
        text += print("  %s\r\n", typeName(entry.mType));
    if (mChangedStates.empty())
        text += "  none\r\n";
    text += "Dataset Id:\r\n  " + mDatasetId.toStdString() + "\r\n";
    text += print("Skin Opacity:\r\n  %.2f\r\n", double(mSkinOpacity));
    text += "Cross Section Transform:\r\n  " + poseText(mCrossSectionTransform) + "\r\n";
    text += "Model Offset Transform:\r\n  " + poseText(mModelOffsetTransform) + "\r\n";
    dumpMap(text, "Updated Structure Transforms:\r\n", mStructureTransforms,
            [](uint16_t id, auto const& entry)
            { return print("  %0.4d: ", int(id)) + poseText(entry.mValue) + "\r\n"; });
    dumpMap(text, "Updated Structure Visibility:\r\n", mStructureVisibility,
            [](uint16_t id, auto const& entry)
            { return print("  %0.4d: %d\r\n", int(id), int(entry.mValue)); });
    dumpMap(text, "Updated Structure Highlight Color:\r\n", mStructureHighlightColors,
            [](uint16_t id, auto const& entry)
            {
                auto const& c = entry.mValue;
                return print("  %0.4d: (%d, %d, %d, %d)\r\n", int(id), int(c.red), int(c.green), int(c.blue),
                             int(c.alpha));
            });
    dumpMap(text, "Updated Plane States:\r\n", mPlaneStates,
            [](uint8_t axis, sPlaneStateValue const& state) {
                return print("  %d: Draw %d  Clip:%d\r\n", int(axis), int(state.mDrawState),
                             int(state.mClipState));
            });
    return zopCore::cString(text);
}

// The braces fill the struct by position, so the distances must stay in the order focal, near,
// far; a swap would still compile.
sCameraValue sWorkspaceState::getCamera() const
{
    return {mCameraTransform, mCameraFocalDistance, mCameraNearDistance, mCameraFarDistance};
}

sCrossSectionValue sWorkspaceState::getCrossSection() const
{
    return {mCrossSectionTransform, mCrossSectionViewScales, mCrossSectionViewWidth};
}

sViewSettingsValue sWorkspaceState::getViewSettings() const
{
    return {mViewFlags, mBackgroundColor, mFontSize, mViewSettingsMask};
}

void sWorkspaceState::setCamera(sCameraValue const& camera)
{
    copyPose(mCameraTransform, camera.mPose);
    mCameraFocalDistance = camera.mFocalDistance;
    mCameraNearDistance = camera.mNearDistance;
    mCameraFarDistance = camera.mFarDistance;
}

void sWorkspaceState::setCrossSection(sCrossSectionValue const& crossSection)
{
    copyPose(mCrossSectionTransform, crossSection.mTransform);
    mCrossSectionViewScales = crossSection.mViewScales;
    mCrossSectionViewWidth = crossSection.mViewWidth;
}

void sWorkspaceState::setViewSettings(sViewSettingsValue const& settings)
{
    mViewFlags = settings.mFlags;
    mBackgroundColor = settings.mBackgroundColor;
    mFontSize = settings.mFontSize;
    mViewSettingsMask = settings.mMask;
}

// Each axis is tested by itself: with tolerance 1, an offset of (1, 1, 1) still counts as the same
// place although its length is about 1.7. The tolerance has no bearing on the rotation.
bool isSamePose(Pose const& a, Pose const& b, float tolerance)
{
    for (int i = 0; i < 3; ++i)
        if (std::fabs(a.getTranslation()[i] - b.getTranslation()[i]) > tolerance)
            return false;
    return zopMath::isNegligibleRotationChange(a.getRotation(), b.getRotation());
}

// Distances are judged relative to other: a far distance of 2000 allows a shift of 2, a near
// distance of 1 only 0.001.
bool cameraDiffers(sCameraValue const& a, sCameraValue const& other)
{
    return !isSamePose(a.mPose, other.mPose, 1.0f) ||
           differsRelatively(a.mFocalDistance, other.mFocalDistance) ||
           differsRelatively(a.mNearDistance, other.mNearDistance) ||
           differsRelatively(a.mFarDistance, other.mFarDistance);
}

bool crossSectionDiffers(sCrossSectionValue const& a, sCrossSectionValue const& other)
{
    if (!isSamePose(a.mTransform, other.mTransform, 1.0f) ||
        differsRelatively(a.mViewWidth, other.mViewWidth))
        return true;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(a.mViewScales[i] - other.mViewScales[i]) > 0.001f)
            return true;
    return false;
}

bool viewSettingsDiffer(sViewSettingsValue const& a, sViewSettingsValue const& b)
{
    return a.mFlags != b.mFlags || a.mFontSize != b.mFontSize || a.mMask != b.mMask ||
           !(a.mBackgroundColor == b.mBackgroundColor);
}

// The state must match exactly. A difference of just the limit passes for the translation but not
// for the value, whose comparison is strict.
bool operator==(sHandState const& a, sHandState const& b)
{
    return a.mState == b.mState && isSamePose(a.mPose, b.mPose, 0.005f) &&
           std::fabs(a.mValue - b.mValue) < 0.005f;
}

bool operator==(QRXUserState const& a, QRXUserState const& b)
{
    return isSamePose(a.mHeadPose, b.mHeadPose, 0.005f) && a.mHands[0] == b.mHands[0] &&
           a.mHands[1] == b.mHands[1];
}

} // namespace Quoravex
