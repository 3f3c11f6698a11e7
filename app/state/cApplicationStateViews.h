#pragma once

#include "app/state/cStateViews.h"

namespace Quoravex
{

// The views of the running application as states capture and apply them: the
// 3D view through the state coordinator, the cross-section and prosection
// views through the UI manager, the planes of the plane manager. Each call
// looks them up in the property store; a part that is not published yet reads
// as zero values and is not set.
class cApplicationStateViews : public cStateViews
{
public:
    sStateCamera getCamera() const override;
    void setCamera(sStateCamera const& camera) override;
    zopMath::Vector3<float> getCenterOfRotation() const override;
    void setCenterOfRotation(zopMath::Vector3<float> const& centre) override;
    float getSkinOpacity() const override;
    void setSkinOpacity(float opacity) override;
    // The cross-section views do not zoom: their scale is always the reset
    // scale 0, and setting it only centres the view of the axis.
    float getCrossSectionScale(int axis) const override;
    void setCrossSectionScale(int axis, float scale) override;
    sStateCamera getProsectionCamera() const override;
    void setProsectionCamera(sStateCamera const& camera) override;
    // Looks down on the prosection from above its centre.
    void resetProsectionView() override;
    std::vector<std::shared_ptr<zopVolumeApp::cPlane>> getPlanes() const override;
};

} // namespace Quoravex
