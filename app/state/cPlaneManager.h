#pragma once

#include "core/EventBase.h"
#include "core/cScopedConnection.h"
#include "volumeapp/cPlane.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quoravex
{

// The application's three section planes (sagittal, coronal, axial) and the
// settings they share. Published as QRXProperty::kPlaneManager; keeps
// QRXProperty::kPlanesClip true while any plane clips the models.
class cPlaneManager
{
public:
    using PlanePtr = std::shared_ptr<zopVolumeApp::cPlane>;

    static constexpr float kDefaultPlaneOpacity = 0.35f;

    cPlaneManager();
    virtual ~cPlaneManager();

    cPlaneManager(cPlaneManager const&) = delete;
    cPlaneManager& operator=(cPlaneManager const&) = delete;

    zopCore::EventBase<float> mPlaneOpacityChangedEvent;
    // The new value of "some plane is drawn", fired only when it changes.
    zopCore::EventBase<bool> mPlanesDrawnChangedEvent;

    std::vector<PlanePtr> const& getPlanes() const { return mPlanes; }
    // The plane of the axis; empty for an axis without one.
    PlanePtr getPlane(uint32_t axis) const;
    float getPlaneOpacity() const { return mPlaneOpacity; }
    // Gives a changed opacity to every plane; an equal value changes nothing.
    void setPlaneOpacity(float opacity);
    bool isAnyPlaneDrawn() const { return mAnyPlaneDrawn; }

private:
    void addPlane(uint32_t axis);
    void onPlaneStateChanged();
    void updateClippingProperty() const;
    void updateAnyPlaneDrawn();

    float mPlaneOpacity = kDefaultPlaneOpacity;
    std::vector<PlanePtr> mPlanes;
    bool mAnyPlaneDrawn = false;
    std::vector<zopCore::cScopedConnection> mPlaneConnections;
};

} // namespace Quoravex
