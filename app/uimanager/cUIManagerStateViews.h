#pragma once

#include "app/state/cStateViews.h"

#include <memory>

namespace Quoravex
{

class cPlaneManager;
class cUIManager;

// The views a saved state reads and sets, reached through the UI manager: the
// 3D view's camera, centre of rotation and skin opacity, the cross-section
// views, the prosection view's camera, and the section planes of the plane
// manager it is handed. Holds both managers weakly: once the UI manager is
// gone every value reads empty and setting one does nothing, and without the
// plane manager there are no planes. Main thread only.
class cUIManagerStateViews : public cStateViews
{
public:
    explicit cUIManagerStateViews(std::weak_ptr<cUIManager> manager,
                                  std::weak_ptr<cPlaneManager> planes = {});

    sStateCamera getCamera() const override;
    void setCamera(sStateCamera const& camera) override;
    zopMath::Vector3<float> getCenterOfRotation() const override;
    void setCenterOfRotation(zopMath::Vector3<float> const& centre) override;
    float getSkinOpacity() const override;
    void setSkinOpacity(float opacity) override;
    // The view scale of a main cross-section area is the turn of its view (the
    // angle of its scene's view, 0 upright); setting one also centres the view.
    float getCrossSectionScale(int axis) const override;
    void setCrossSectionScale(int axis, float scale) override;
    sStateCamera getProsectionCamera() const override;
    void setProsectionCamera(sStateCamera const& camera) override;
    void resetProsectionView() override;
    std::vector<std::shared_ptr<zopVolumeApp::cPlane>> getPlanes() const override;
    std::optional<cViewState> captureViewState() const override;
    void applyViewState(cViewState const& state) override;

private:
    std::weak_ptr<cUIManager> mManager;
    std::weak_ptr<cPlaneManager> mPlanes;
};

} // namespace Quoravex
