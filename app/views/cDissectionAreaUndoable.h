#pragma once

#include "app/state/cValueUndoable.h"
#include "core/cScopedConnection.h"
#include "graphics/cCamera.h"
#include "math/QuaternionT.h"
#include "math/Vector3.h"
#include "utilities/cUndoableProducer.h"

#include <memory>
#include <vector>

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

    // Moves the connections to the area; an empty area unbinds.
    void setDissectionArea(std::shared_ptr<cDissectionArea> area);
    std::shared_ptr<cDissectionArea> const& getDissectionArea() const { return mArea; }
    float getLastSkinOpacity() const { return mLastSkinOpacity; }

private:
    void record(std::shared_ptr<zopUtilities::cUndoable> const& undoable);

    std::shared_ptr<cDissectionArea> mArea;
    float mLastSkinOpacity = 0.0f;
    // To the bound area's events; they end before the area is let go.
    std::vector<zopCore::cScopedConnection> mConnections;
};

// The area the producer of a step is bound to; logs and gives null when there is none.
std::shared_ptr<cDissectionArea>
boundDissectionArea(std::shared_ptr<zopUtilities::cUndoableProducer> const& producer);

// The base of the three records: applies to the producer's bound area, and
// logs instead when there is none.
template <typename Value>
class cDissectionAreaUndoable : public cValueUndoable<Value>
{
public:
    using cValueUndoable<Value>::cValueUndoable;

protected:
    virtual void applyTo(cDissectionArea& area, Value const& value) = 0;

private:
    void applyValue(Value const& value, bool) final
    {
        if (auto const area = boundDissectionArea(this->getProducer()))
            applyTo(*area, value);
    }
};

// What a camera step restores: position, orientation and focal distance.
struct sCameraPose
{
    zopMath::Vector3<float> mPosition;
    zopMath::QuaternionT<float> mOrientation;
    float mFocalDistance = 0.0f;
};

// A camera change: the pose after and before.
class cCameraUndoable : public cDissectionAreaUndoable<sCameraPose>
{
public:
    using Camera = zopGraphics::cCamera;

    cCameraUndoable(std::shared_ptr<zopUtilities::cUndoableProducer> producer, Camera const& after,
                    Camera const& before);

    zopCore::cString getUndoTitle() const override;
    zopCore::cString getRedoTitle() const override;
    size_t getSize() const override { return 76; }

private:
    void applyTo(cDissectionArea& area, sCameraPose const& pose) override;

    static sCameraPose poseOf(Camera const& camera);
};

// A change of the centre of rotation; applying it also moves the focal distance there.
class cCenterOfRotationUndoable : public cDissectionAreaUndoable<zopMath::Vector3<float>>
{
public:
    using Vec3 = zopMath::Vector3<float>;
    using cDissectionAreaUndoable::cDissectionAreaUndoable;

    zopCore::cString getUndoTitle() const override;
    zopCore::cString getRedoTitle() const override;
    size_t getSize() const override { return 36; }

private:
    void applyTo(cDissectionArea& area, Vec3 const& centre) override;
};

// A change of the skin opacity (0 to 1); the titles give it in whole percent.
class cSkinOpacityUndoable : public cDissectionAreaUndoable<float>
{
public:
    using cDissectionAreaUndoable::cDissectionAreaUndoable;

    zopCore::cString getUndoTitle() const override;
    zopCore::cString getRedoTitle() const override;
    size_t getSize() const override { return 20; }

private:
    void applyTo(cDissectionArea& area, float const& opacity) override;
};

} // namespace Quoravex
