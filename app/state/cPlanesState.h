#pragma once

#include "json11.hpp"

#include <vector>

namespace Quoravex
{

// The section planes: per plane its axis (0 sagittal, 1 coronal, 2 transverse),
// how it is drawn, how it clips, and the zoom of that axis's cross-section view.
class cPlanesState
{
public:
    struct sPlane
    {
        int mAxis = 0;
        int mDrawState = 0;
        int mClipState = 0;
        float mViewScale = 0.0f;
        bool operator==(sPlane const&) const = default;
    };

    cPlanesState() = default;
    explicit cPlanesState(json11::Json const& json) { readJSON(json); }

    // One member per plane keyed by its axis name; the view scale is written
    // under "rotation". A plane of another axis is left out.
    json11::Json toJSON() const;
    // Members whose key names no axis are skipped with a log line.
    void readJSON(json11::Json const& json);
    // Older writers stored the sagittal and transverse view scales the other way round.
    void swapSagittalAndTransverseScales();
    // From and to the section planes and the cross-section views' zoom. Applying
    // no records resets every plane.
    void saveState();
    void applyState() const;

    std::vector<sPlane> mPlanes;
};

} // namespace Quoravex
