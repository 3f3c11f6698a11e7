#pragma once

#include "app/views/ViewTypes.h"
#include "core/Number.h"
#include "core/cScopedConnection.h"
#include "math/Vector3.h"
#include "volumeapp/PinTypes.h"
#include "volumeapp/cPin.h"
#include "volumeapp/cPinManager.h"

#include <functional>
#include <memory>
#include <vector>

namespace zopUI
{
class cGraphicsView3D;
}

namespace zopVolumeApp
{
class cPinScene;
}

namespace Quoravex
{

class cToolManager;

// What the application's 3D views take from the property store: the hovered
// structure's number (its changes update the view's cursor) and the background
// colour (the view's clear colour); and from the application's services the pin
// manager (the view's scene shows the view's pin sets, and the view hears the
// manager's edit requests) and on request the tool manager's current tool. The binder listens under its own
// identity and lets go of everything when it dies.
class cViewPropertyBinder
{
public:
    using PinScenePtr = std::shared_ptr<zopVolumeApp::cPinScene>;
    using EditPinHandler = std::function<void(zopVolumeApp::PinPtr const&, zopVolumeApp::PinSetType,
                                              PinScenePtr const&, zopMath::Vector3<float> const&)>;

    cViewPropertyBinder(zopUI::cGraphicsView3D& view, PinScenePtr scene,
                        std::vector<zopVolumeApp::PinSetType> pinSetTypes, std::function<void()> hoverChanged,
                        EditPinHandler editPin);
    ~cViewPropertyBinder();
    cViewPropertyBinder(cViewPropertyBinder const&) = delete;
    cViewPropertyBinder& operator=(cViewPropertyBinder const&) = delete;

    // The hovered structure (0 without a number).
    int getHovered() const { return mHovered ? mHovered->getValue() : 0; }
    void setHovered(int id);
    std::shared_ptr<zopVolumeApp::cPinManager> const& getPinManager() const { return mPinManager; }
    // Hands the application's tool manager's tool to the view now and on every change.
    void followToolManager(std::function<void(ToolType)> toolChanged);
    // Once following: follows this tool manager instead; null for none.
    void setToolManager(std::shared_ptr<cToolManager> manager);

private:
    void setHoveredNumber(std::shared_ptr<zopCore::Number<int>> number);
    void setPinManager(std::shared_ptr<zopVolumeApp::cPinManager> manager);
    // Before each frame: the labels of the view's pin sets take the size their
    // distance from the camera gives them.
    void sizePinLabels();

    zopUI::cGraphicsView3D& mView;
    PinScenePtr mScene;
    std::vector<zopVolumeApp::PinSetType> mPinSetTypes;
    std::function<void()> mHoverChanged;
    EditPinHandler mEditPin;
    std::shared_ptr<zopCore::Number<int>> mHovered;
    std::shared_ptr<zopVolumeApp::cPinManager> mPinManager;
    std::function<void(ToolType)> mToolChanged;
    std::shared_ptr<cToolManager> mToolManager;
    // Last, so that the listeners go before what they use: on the view's frames,
    // the hovered number, the pin manager's edits and the tool manager.
    zopCore::cScopedConnection mRenderConnection;
    zopCore::cScopedConnection mHoverConnection;
    zopCore::cScopedConnection mPinEditConnection;
    zopCore::cScopedConnection mToolConnection;
};

} // namespace Quoravex
