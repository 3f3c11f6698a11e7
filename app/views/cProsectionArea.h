#pragma once

#include "core/EventBase.h"
#include "core/cScopedConnection.h"
#include "graphics/cCamera.h"
#include "math/QuaternionT.h"
#include "math/Vector3.h"
#include "ui/cContainer.h"

#include <memory>
#include <vector>

namespace Quoravex
{

class cProsectionSceneView;

// The work area of the active prosection: a panel filled by the prosection
// scene view (prosection pins and the user's prosection pins), relaying the
// view's camera and centre-of-rotation changes as its own events.
class cProsectionArea : public zopUI::cPanel
{
public:
    using Camera = zopGraphics::cCamera;
    using Vec3 = zopMath::Vector3<float>;

    static std::shared_ptr<cProsectionArea> create();
    ~cProsectionArea() override;
    cProsectionArea(cProsectionArea const&) = delete;
    cProsectionArea& operator=(cProsectionArea const&) = delete;

    // (camera now, camera before).
    zopCore::EventBase<Camera const&, Camera const&> mCameraEvent;
    // (new centre, previous centre).
    zopCore::EventBase<Vec3 const&, Vec3 const&> mCenterOfRotationEvent;

    void initialize() override;

    std::shared_ptr<cProsectionSceneView> const& getProsectionSceneView() const { return mView; }
    std::shared_ptr<zopUI::cComponent> getViewComponent() const;
    std::shared_ptr<Camera> getCamera() const;
    void setCamera(Vec3 const& position, zopMath::QuaternionT<float> const& orientation, float focalDistance);
    Vec3 getCenterOfRotation() const;
    // With updateFocalDistance the camera's focal distance becomes its distance to the centre.
    void setCenterOfRotation(Vec3 const& centre, bool updateFocalDistance);

private:
    cProsectionArea();

    std::shared_ptr<cProsectionSceneView> mView;
    std::vector<zopCore::cScopedConnection> mViewConnections; // last: they go first
};

} // namespace Quoravex
