#pragma once

#include "core/EventBase.h"
#include "core/cScopedConnection.h"
#include "graphics/cCamera.h"
#include "math/Color4.h"
#include "math/QuaternionT.h"
#include "math/Vector3.h"
#include "ui/cContainer.h"

#include <memory>
#include <vector>

namespace zopImaging
{
class cImage;
}

namespace Quoravex
{

class cDatasetManager;
class cDissectionAreaController;
class cDissectionAreaMenuHandler;
class cModelSceneView;
class cQuoravexDataset;

// The work area of the body in 3D: a panel filled by the model scene view that
// its controller makes. It keeps the view on the current dataset and relays the
// view's undoable camera and centre-of-rotation changes as its own events.
class cDissectionArea : public zopUI::cPanel
{
public:
    using Camera = zopGraphics::cCamera;
    using Vec3 = zopMath::Vector3<float>;

    // The area with its controller, view and menu handler.
    static std::shared_ptr<cDissectionArea> create();
    ~cDissectionArea() override;
    cDissectionArea(cDissectionArea const&) = delete;
    cDissectionArea& operator=(cDissectionArea const&) = delete;

    // (camera now, camera before): once per manipulation and per setCamera.
    zopCore::EventBase<Camera const&, Camera const&> mCameraEvent;
    // (new centre, previous centre).
    zopCore::EventBase<Vec3 const&, Vec3 const&> mCenterOfRotationEvent;

    void initialize() override;

    std::shared_ptr<cDissectionAreaController> const& getDissectionAreaController() const
    {
        return mController;
    }
    std::shared_ptr<cModelSceneView> const& getModelSceneView() const;
    // The area's "Save Dissection Image As" item.
    std::shared_ptr<cDissectionAreaMenuHandler> const& getMenuHandler() const { return mMenuHandler; }
    std::shared_ptr<zopUI::cComponent> getViewComponent() const;
    std::shared_ptr<Camera> getCamera() const;
    void setCamera(Vec3 const& position, zopMath::QuaternionT<float> const& orientation, float focalDistance);
    Vec3 getCenterOfRotation() const;
    // With updateFocalDistance the camera's focal distance becomes its distance to the centre.
    void setCenterOfRotation(Vec3 const& centre, bool updateFocalDistance);
    // The view's picture at its own size; a null colour keeps the view's background.
    std::unique_ptr<zopImaging::cImage> renderToImage(zopMath::Color4<float> const* background);

    void onDatasetChanged(std::shared_ptr<cQuoravexDataset> const& dataset);
    // The manager whose dataset changes the area follows (the application's
    // from the start); null for none.
    void setDatasetManager(std::shared_ptr<cDatasetManager> const& manager);

private:
    cDissectionArea() = default;
    void initializeDissectionArea();

    std::shared_ptr<cDissectionAreaController> mController;
    std::shared_ptr<cDissectionAreaMenuHandler> mMenuHandler;
    // Last, so that the listeners go before what they use: on the view and on
    // the dataset manager.
    std::vector<zopCore::cScopedConnection> mViewConnections;
    zopCore::cScopedConnection mDatasetManagerConnection;
};

} // namespace Quoravex
