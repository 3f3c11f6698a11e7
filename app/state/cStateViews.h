#pragma once

#include "app/state/cViewState.h"
#include "app/state/sStateCamera.h"
#include "math/Vector3.h"
#include "volumeapp/cPlane.h"

#include <memory>
#include <optional>
#include <vector>

namespace Quoravex
{

// What capturing and applying a state asks of the views that the property
// store does not hold: the 3D view's camera, centre of rotation and skin
// opacity, the zoom of each cross-section view, the prosection view's camera
// and the section planes. The application registers its implementation once
// its views exist; without one those parts are neither captured nor applied.
class cStateViews
{
public:
    virtual ~cStateViews() = default;

    // Around the application of a state.
    virtual void beginApplyState() {}
    virtual void endApplyState() {}

    virtual sStateCamera getCamera() const = 0;
    virtual void setCamera(sStateCamera const& camera) = 0;
    virtual zopMath::Vector3<float> getCenterOfRotation() const = 0;
    virtual void setCenterOfRotation(zopMath::Vector3<float> const& centre) = 0;
    virtual float getSkinOpacity() const = 0;
    virtual void setSkinOpacity(float opacity) = 0;
    // The zoom of the cross-section view of an axis; setting it also centres the view.
    virtual float getCrossSectionScale(int axis) const = 0;
    virtual void setCrossSectionScale(int axis, float scale) = 0;
    virtual sStateCamera getProsectionCamera() const = 0;
    virtual void setProsectionCamera(sStateCamera const& camera) = 0;
    virtual void resetProsectionView() = 0;
    // The section planes in their order.
    virtual std::vector<std::shared_ptr<zopVolumeApp::cPlane>> getPlanes() const = 0;
    // The arrangement of the window's views (view template and panes), which a
    // state keeps beside its cameras; none where the views have no arrangement.
    virtual std::optional<cViewState> captureViewState() const { return std::nullopt; }
    virtual void applyViewState(cViewState const& state) {}

    static std::shared_ptr<cStateViews> get();
    static void set(std::shared_ptr<cStateViews> views);
};

} // namespace Quoravex
