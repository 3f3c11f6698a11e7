#pragma once

#include "app/state/cStateUndoable.h"
#include "graphics/cCamera.h"
#include "math/QuaternionT.h"
#include "math/Vector3.h"
#include "utilities/cUndoableProducer.h"

#include <memory>

namespace Quoravex
{

class cDissectionArea;

// Records the dissection area's undoable view changes: its camera (one entry
// per manipulation or setCamera), its centre of rotation and the skin opacity
// of its 3D scene. Unbound, it records nothing.
class cDissectionAreaUndoableProducer : public zopUtilities::cUndoableProducer
{
public:
    cDissectionAreaUndoableProducer() = default;
    ~cDissectionAreaUndoableProducer() override;

    // Moves the connections to the area; an empty area unbinds.
    void setDissectionArea(std::shared_ptr<cDissectionArea> area);
    std::shared_ptr<cDissectionArea> const& getDissectionArea() const { return mArea; }
    float getLastSkinOpacity() const { return mLastSkinOpacity; }

private:
    void disconnect();
    void record(std::shared_ptr<zopUtilities::cUndoable> const& undoable);

    std::shared_ptr<cDissectionArea> mArea;
    float mLastSkinOpacity = 0.0f;
};

// The base of the three records: applies to the producer's bound area, and
// logs instead when there is none.
class cDissectionAreaUndoable : public cStateUndoable
{
public:
    using cStateUndoable::cStateUndoable;

protected:
    void apply(bool after) final;
    virtual void applyTo(cDissectionArea& area, bool after) = 0;
};

// A camera change: position, orientation and focal distance after and before.
class cCameraUndoable : public cDissectionAreaUndoable
{
public:
    using Camera = zopGraphics::cCamera;

    cCameraUndoable(std::shared_ptr<zopUtilities::cUndoableProducer> producer, Camera const& after,
                    Camera const& before);

    zopCore::cString getUndoTitle() const override;
    zopCore::cString getRedoTitle() const override;
    size_t getSize() const override { return 76; }

private:
    void applyTo(cDissectionArea& area, bool after) override;

    struct sPose
    {
        zopMath::Vector3<float> mPosition;
        zopMath::QuaternionT<float> mOrientation;
        float mFocalDistance = 0.0f;
    };
    static sPose poseOf(Camera const& camera);

    sPose mAfter;
    sPose mBefore;
};

// A change of the centre of rotation; applying it also moves the focal distance there.
class cCenterOfRotationUndoable : public cDissectionAreaUndoable
{
public:
    using Vec3 = zopMath::Vector3<float>;

    cCenterOfRotationUndoable(std::shared_ptr<zopUtilities::cUndoableProducer> producer, Vec3 const& after,
                              Vec3 const& before);

    zopCore::cString getUndoTitle() const override;
    zopCore::cString getRedoTitle() const override;
    size_t getSize() const override { return 36; }

private:
    void applyTo(cDissectionArea& area, bool after) override;

    Vec3 mAfter;
    Vec3 mBefore;
};

// A change of the skin opacity (0 to 1); the titles give it in whole percent.
class cSkinOpacityUndoable : public cDissectionAreaUndoable
{
public:
    cSkinOpacityUndoable(std::shared_ptr<zopUtilities::cUndoableProducer> producer, float after,
                         float before);

    zopCore::cString getUndoTitle() const override;
    zopCore::cString getRedoTitle() const override;
    size_t getSize() const override { return 20; }
    float getAfter() const { return mAfter; }
    float getBefore() const { return mBefore; }

private:
    void applyTo(cDissectionArea& area, bool after) override;

    float mAfter;
    float mBefore;
};

} // namespace Quoravex
