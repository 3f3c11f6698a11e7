#pragma once

#include "core/EventBase.h"
#include "math/QuaternionT.h"
#include "math/Vector2.h"
#include "math/Vector3.h"

#include <cstdint>

namespace zopGraphics
{
class cCamera;
}

namespace Quoravex
{

class cQRX3DScene;

// How the parts of the application that save, restore or adjust the state of the
// views reach them without knowing the window layout. The UI manager is its
// implementation. Main thread only.
class cApplicationStateCoordinator
{
public:
    using Vec2 = zopMath::Vector2<float>;
    using Vec3 = zopMath::Vector3<float>;
    using Quat = zopMath::QuaternionT<float>;

    virtual ~cApplicationStateCoordinator() = default;

    // (plane axis, scale, centre) of a main cross-section area whose view scale changed.
    zopCore::EventBase<int, float, zopMath::Vector2<float> const&> mViewScaleChanged;
    // Fired by the operations on all structures when asked to notify: true when
    // they were shown (or their flag set), false when hidden.
    zopCore::EventBase<bool> mStructuresChanged;

    // Around a re-layout of the view template or the application of a view state.
    virtual void beginLayoutUpdate() = 0;
    virtual void endLayoutUpdate() = 0;

    // The axis lines of every cross-section view; the value is kept in the
    // property store.
    virtual void setAxesVisible(bool visible) = 0;
    virtual bool areAxesVisible() const = 0;
    // Turns the model back to its unrotated pose and resets the cross-section views.
    virtual void resetModelRotation() = 0;
    // The view scale of the main cross-section area of the axis (0 sagittal, 1
    // coronal, any other axial), centred.
    virtual void setCrossSectionViewScale(int axis, float scale) = 0;
    virtual float getCrossSectionViewScale(int axis) const = 0;
    // The three main areas' scales as (sagittal, coronal, axial).
    void setCrossSectionViewScales(Vec3 const& scales);
    Vec3 getCrossSectionViewScales() const;
    // Clockwise faces culled when enabled, no culling otherwise.
    virtual void setBackfaceCulling(bool enabled) = 0;

    // The 3D view's scene and camera; null before the views exist.
    virtual cQRX3DScene* get3DScene() const = 0;
    virtual zopGraphics::cCamera* getCamera() const = 0;
    // The camera's position, focal point and up direction, and the extent visible
    // at the focal distance.
    virtual void getCameraState(Vec3& position, Vec3& focalPoint, Vec3& up, Vec2& extent) const = 0;
    virtual void setCameraState(Vec3 const& position, Vec3 const& focalPoint, Vec3 const& up,
                                Vec2 const& extent) = 0;
    // The point the 3D view turns about; setting it keeps the camera where it is.
    virtual void setRotationCenter(Vec3 const& center) = 0;
    virtual Vec3 getRotationCenter() const = 0;

    // Where a prosection is placed beside the body: the 3D scene's prosection
    // placement (translation and rotation) and scale (the same on every axis,
    // kept within [1, 3]). The scene holds them only when given both nodes as
    // transforms; without them nothing is read or changed.
    void getProsectionPlacement(Vec3& translation, Quat& rotation, float& scale) const;
    void setProsectionPlacement(Vec3 const& translation, Quat const& rotation, float scale);
    // With the flag, puts a placed prosection back in its place beside the body.
    virtual void resetProsectionView(bool placement);

    // The skin's opacity in the 3D scene (0 without a scene).
    float getSkinOpacity() const;
    void setSkinOpacity(float opacity);
    // The scene's skin-opacity event; null without a scene.
    zopCore::EventBase<float>* getSceneFloatEvent() const;

    // On the current dataset's structures; nothing without a current dataset.
    void resetModelTransforms(bool notify);
    void showAllStructures(bool notify);
    void hideAllStructures(bool notify);
    void setStateOnAllStructures(uint8_t state, bool set, bool notify);

protected:
    // Asks the 3D view to draw again after its scene changed.
    virtual void repaint3DView() = 0;

private:
    // Every structure shown or hidden, its transform reset.
    void setAllShown(bool shown, bool notify);
};

} // namespace Quoravex
