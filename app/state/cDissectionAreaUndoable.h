#pragma once

#include "app/state/cStateUndoable.h"
#include "math/QuaternionT.h"
#include "math/Vector3.h"
#include "utilities/cUndoableProducer.h"

#include <memory>

namespace zopGraphics
{
class cCamera;
}

namespace Quoravex
{

class cModelSceneView;

// Records the camera and centre-of-rotation changes of the dissection area's
// 3D view, as the view reports them (a drag once, at its end).
class cDissectionAreaUndoableProducer : public zopUtilities::cUndoableProducer
{
public:
    cDissectionAreaUndoableProducer() = default;
    ~cDissectionAreaUndoableProducer() override;

    // Follows the view's reports; an empty view leaves the producer unbound.
    void setModelSceneView(std::shared_ptr<cModelSceneView> const& view);

private:
    std::weak_ptr<cModelSceneView> mView;
};

// A camera change: position, orientation and focal distance after and before.
class cCameraUndoable : public cStateUndoable
{
public:
    cCameraUndoable(std::shared_ptr<zopUtilities::cUndoableProducer> producer,
                    zopGraphics::cCamera const& after, zopGraphics::cCamera const& before);

    zopCore::cString getUndoTitle() const override;
    zopCore::cString getRedoTitle() const override;
    size_t getSize() const override { return 76; }

private:
    struct sPose
    {
        zopMath::Vector3<float> mPosition;
        zopMath::QuaternionT<float> mOrientation;
        float mFocalDistance;
    };
    static sPose poseOf(zopGraphics::cCamera const& camera);
    void apply(bool after) override;

    sPose mAfter;
    sPose mBefore;
};

// A change of the 3D view's centre of rotation.
class cCenterOfRotationUndoable : public cStateUndoable
{
public:
    cCenterOfRotationUndoable(std::shared_ptr<zopUtilities::cUndoableProducer> producer,
                              zopMath::Vector3<float> const& after, zopMath::Vector3<float> const& before);

    zopCore::cString getUndoTitle() const override;
    zopCore::cString getRedoTitle() const override;
    size_t getSize() const override { return 36; }

private:
    void apply(bool after) override;

    zopMath::Vector3<float> mAfter;
    zopMath::Vector3<float> mBefore;
};

} // namespace Quoravex
