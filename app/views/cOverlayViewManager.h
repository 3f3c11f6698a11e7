#pragma once

#include "math/Vector2.h"
#include "math/Vector3.h"
#include "ui/cKeyType.h"

namespace Quoravex
{

// The model scene view's register of flat overlay panels shown in the 3D
// scene. The application makes no such panel, so the register stays empty and
// every query gives the empty answer: nothing drawn, nothing hit, nothing
// consumed, and the view carries on with its own handling.
class cOverlayViewManager
{
public:
    // What typeKey answers for a key no panel takes.
    static constexpr int kKeyNotConsumed = 1;

    void render() const {}
    // Whether a panel lies on the ray nearer than distance (then written there).
    bool rayHitTest(zopMath::Vector3<float> const& origin, zopMath::Vector3<float> const& direction,
                    float& distance) const;
    bool getRayDistance(zopMath::Vector3<float> const& origin, zopMath::Vector3<float> const& direction,
                        float& distance) const;
    // Hands a scroll to the panel under the pointer; false when none took it.
    bool dispatchPointer(zopMath::Vector2<float> const& scrollDelta) const;
    bool hasCurrentView() const { return false; }
    void setPressed(bool pressed) { mPressed = pressed; }
    bool isPressed() const { return mPressed; }
    int typeKey(zopUI::KeyType key) const;

private:
    bool mPressed = false;
};

} // namespace Quoravex
