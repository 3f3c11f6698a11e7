/*
 * Carries the section planes' states between the live planes of cStateViews, a list of records and
 * a JSON object keyed by axis name. Draw and clip states are kept as integers that serve both as
 * enum values of the planes and as positions in the name tables. The scale of a plane's
 * cross-section view travels with it, under the JSON key "rotation". Applying an empty list is not
 * a no-op: it hides all the planes.
 */
#include "app/state/cPlanesState.h"

#include "app/state/StateJSON.h"
#include "app/state/cStateViews.h"
#include "core/cString.h"

#include <array>
#include <string>

namespace Quoravex
{

namespace
{

// The position in each table is the stored number: axis 0 is written as "sagittal", draw state 3
// as "image". Reordering a table changes how saved states read and which enum value applyState
// sets.
std::array<char const*, 3> const kAxisNames{"sagittal", "coronal", "transverse"};
std::array<char const*, 4> const kDrawStateNames{"hidden", "outlined", "filled", "image"};
std::array<char const*, 3> const kClipStateNames{"disabled", "enabled", "inverted"};

// The index of the name in the table; 0 for a name that is not there.
template <size_t N>
int indexOfName(std::array<char const*, N> const& names, std::string const& name)
{
    // Starts at 1 because a match at 0 and no match give the same result: "filled" gives 2, an
    // unknown "solid" gives 0. Case matters here, unlike for axis names.
    for (size_t i = 1; i < N; ++i)
        if (name == names[i])
            return static_cast<int>(i);
    return 0;
}

template <size_t N>
char const* nameOfIndex(std::array<char const*, N> const& names, int index)
{
    // Numbers outside the table take the first name, so draw states -1 and 7 are both written as
    // "hidden".
    return index > 0 && index < static_cast<int>(N) ? names[index] : names[0];
}

int axisOfName(std::string const& key)
{
    zopCore::cString name(key);
    for (size_t axis = 0; axis < kAxisNames.size(); ++axis)
        if (name.equalsIgnoreCase(zopCore::cString(kAxisNames[axis])))
            return static_cast<int>(axis);
    // Not 0, which is the sagittal axis.
    return -1;
}

} // namespace

json11::Json cPlanesState::toJSON() const
{
    json11::Json::object planes;
    for (sPlane const& plane : mPlanes)
    {
        // The axis indexes the name table directly, so a record outside 0 to 2 is left out of the
        // JSON.
        if (plane.mAxis < 0 || plane.mAxis >= static_cast<int>(kAxisNames.size()))
            continue;
        planes[kAxisNames[plane.mAxis]] = json11::Json::object{
            {"state", nameOfIndex(kDrawStateNames, plane.mDrawState)},
            {"clipState", nameOfIndex(kClipStateNames, plane.mClipState)},
            {"rotation", static_cast<double>(plane.mViewScale)},
        };
    }
    return planes;
}

void cPlanesState::readJSON(json11::Json const& json)
{
    mPlanes.clear();
    size_t skipped = 0;
    // JSON that is not an object has no items and leaves the list empty. Keys that differ only in
    // case, such as "Coronal" and "coronal", each add a record, and the later one wins when
    // applied.
    for (auto const& [key, value] : json.object_items())
    {
        int axis = axisOfName(key);
        if (axis < 0)
        {
            ++skipped;
            continue;
        }
        sPlane plane;
        plane.mAxis = axis;
        // A missing or non-string value matches no name and reads as 0, "hidden" here and
        // "disabled" for the clip state.
        plane.mDrawState = indexOfName(kDrawStateNames, value["state"].string_value());
        plane.mClipState = indexOfName(kClipStateNames, value["clipState"].string_value());
        plane.mViewScale = jsonFloat(value["rotation"]);
        mPlanes.push_back(plane);
    }
    if (skipped)
        logStateProblem(std::to_string(skipped) + " planes of unknown axes skipped");
}

void cPlanesState::saveState()
{
    // Cleared first, so without views the state ends up empty and keeps nothing from an earlier
    // save.
    mPlanes.clear();
    auto views = cStateViews::get();
    if (!views)
        return;
    for (auto const& plane : views->getPlanes())
    {
        int axis = static_cast<int>(plane->getAxis());
        mPlanes.push_back({axis, static_cast<int>(plane->getDrawState()),
                           static_cast<int>(plane->getClipState()), views->getCrossSectionScale(axis)});
    }
}

// The draw state goes first: a plane takes a clip state only while it shows its slice image.
void cPlanesState::applyState() const
{
    auto views = cStateViews::get();
    if (!views)
        return;
    auto planes = views->getPlanes();
    for (auto const& plane : planes)
    {
        // The reset is for an empty list only; with records the loop ends at its first plane.
        if (!mPlanes.empty())
            break;
        plane->setDrawState(zopVolumeApp::kPlaneNotDrawn);
        plane->setClipState(zopVolumeApp::kPlaneNoClip);
        views->setCrossSectionScale(static_cast<int>(plane->getAxis()), 0.0f);
    }
    // Planes without a record are left as they are: a list with just a coronal record does not
    // touch the sagittal and axial planes.
    for (sPlane const& record : mPlanes)
    {
        for (auto const& plane : planes)
        {
            if (static_cast<int>(plane->getAxis()) != record.mAxis)
                continue;
            plane->setDrawState(static_cast<zopVolumeApp::PlaneDrawState>(record.mDrawState));
            plane->setClipState(static_cast<zopVolumeApp::PlaneClipState>(record.mClipState));
            views->setCrossSectionScale(record.mAxis, record.mViewScale);
        }
    }
}

void cPlanesState::swapSagittalAndTransverseScales()
{
    sPlane* sagittal = nullptr;
    sPlane* transverse = nullptr;
    for (sPlane& plane : mPlanes)
    {
        if (plane.mAxis == 0)
            sagittal = &plane;
        else if (plane.mAxis == 2)
            transverse = &plane;
    }
    // Needs both records: scales 0.5 and 2 become 2 and 0.5, but with one of them absent the other
    // keeps its scale. Draw and clip states stay with their planes.
    if (sagittal && transverse)
        std::swap(sagittal->mViewScale, transverse->mViewScale);
}

} // namespace Quoravex
