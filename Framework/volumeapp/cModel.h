#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "graphics/cSeparator.h"
#include "math/cBoundingBox.h"

#include <cstdint>
#include <memory>

namespace zopVolumeApp
{

// The scene-graph separator that shows one anatomy structure in the 3D scene.
// It carries the object id under which the model's file is stored (the number
// in the file name), a highlight flag and an opacity, each with its change
// event, and a bounding box that subclasses compute once and cache.
class cModel : public zopGraphics::cSeparator
{
public:
    using NodePtr = std::shared_ptr<zopGraphics::cNode>;
    using Bounds = zopMath::cBoundingBox<float>;

    cModel(zopCore::cString const& name, uint16_t objectId);

    virtual bool isVisible() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual Bounds getBounds() = 0;
    virtual NodePtr getNode() const = 0;

    // The object id (equal to the structure id only when the dataset has no
    // structure map).
    uint16_t getStructureId() const { return mObjectId; }

    bool isHighlighted() const { return mHighlighted; }
    // Fires the highlight event when the value changes.
    void setHighlighted(bool highlighted);

    float getOpacity() const { return mOpacity; }
    // Changes only when the opacity differs as a byte (truncated value x 255,
    // low 8 bits); fires (model, new, old) then.
    void setOpacity(float opacity);

    // The node name; when empty the object id in decimal, or "cModel" for id 0.
    zopCore::cString getDescriptiveName() const;

    zopCore::EventBase<cModel&, bool> mVisibilityChangedEvent;
    zopCore::EventBase<cModel&, bool> mHighlightChangedEvent;
    zopCore::EventBase<cModel&, float, float> mOpacityChangedEvent;
    zopCore::EventBase<cModel&, NodePtr const&> mNodeChangedEvent;

protected:
    Bounds mBounds;

private:
    uint16_t mObjectId;
    bool mHighlighted = false;
    float mOpacity = 1.0f;
};

} // namespace zopVolumeApp
