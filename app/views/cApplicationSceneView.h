#pragma once

#include "app/views/ViewTypes.h"
#include "app/views/cViewPropertyBinder.h"
#include "graphics/HitRecords.h"
#include "graphics/cCamera.h"
#include "math/QuaternionT.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "ui/UITypes.h"
#include "volumeapp/PinTypes.h"
#include "volumeapp/cPinManager.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace Quoravex
{

// What the application's three 3D views share over the kind of view they
// extend (the model and the prosection views extend the 3D graphics view, the
// cross-section view the axis view of the framework): the pin sets they show,
// the binder that follows the application's properties and hands them the pin
// manager, and the current tool.
template <typename ViewBase>
class cApplicationSceneView : public ViewBase
{
public:
    using Camera = zopGraphics::cCamera;
    using Vec2 = zopMath::Vector2<float>;
    using Vec3 = zopMath::Vector3<float>;
    using Quat = zopMath::QuaternionT<float>;
    using Bounds = zopUI::Bounds;

    // The arguments after the pin set types go to the extended view.
    template <typename... Args>
    explicit cApplicationSceneView(std::initializer_list<zopVolumeApp::PinSetType> pinSetTypes,
                                   Args&&... args)
        : ViewBase(std::forward<Args>(args)...), mPinSetTypes(pinSetTypes)
    {
    }

    std::vector<zopVolumeApp::PinSetType> const& getPinSetTypes() const { return mPinSetTypes; }
    ToolType getCurrentTool() const { return mCurrentTool; }

protected:
    std::shared_ptr<zopVolumeApp::cPinManager> const& getPinManager() const
    {
        return mBinder->getPinManager();
    }
    // Whether the hit is valid and on a pin of one of the view's pin sets.
    bool isOwnPinHit(std::shared_ptr<zopGraphics::NodeHit> const& hit) const
    {
        if (!hit || !hit->isValid() || !getPinManager())
            return false;
        auto const codes = getPinManager()->getPinSetCodes(mPinSetTypes);
        return std::find(codes.begin(), codes.end(), hit->getType()) != codes.end();
    }

    // Answers a change of the scene's pins: painted at once or at the next frame.
    void paintPinsChange(bool immediate)
    {
        if (immediate)
            this->paintImmediately(false);
        else
            this->repaint();
    }

    std::vector<zopVolumeApp::PinSetType> mPinSetTypes;
    // Made by the view once its scene is there; reset first when the view goes.
    std::unique_ptr<cViewPropertyBinder> mBinder;
    ToolType mCurrentTool = kToolHighlight;
};

} // namespace Quoravex
