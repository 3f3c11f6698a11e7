/*
 * Connects one 3D view and its pin scene to the application's shared state. Property changes
 * replace the followed hover number or recolour the background, the view's render signal resizes
 * the pin labels, and pin edit requests and tool changes are passed to handlers given by the
 * owner. The hover number, pin manager and tool manager are replaceable: each setter drops its old
 * connection before it stores the new object. Tools are followed just after followToolManager has
 * supplied a handler.
 */
#include "app/views/cViewPropertyBinder.h"

#include "app/base/QRXProperty.h"
#include "app/state/cStateServices.h"
#include "app/tools/cToolManager.h"
#include "app/uimanager/cUIServices.h"
#include "graphics/NodeTransforms.h"
#include "graphics/cCamera.h"
#include "graphics/cSeparator.h"
#include "math/Color3.h"
#include "ui/cGraphicsView3D.h"
#include "volumeapp/cCombinedPinSets.h"
#include "volumeapp/cPinScene.h"
#include "volumeapp/cPinSet.h"

namespace Quoravex
{
namespace
{
using Store = QRXPropertyStore;
} // namespace

// The view is kept by reference, so it has to outlive the binder. The handlers are stored before
// anything is subscribed, because the subscriptions below call them without checking for empty
// ones.
cViewPropertyBinder::cViewPropertyBinder(zopUI::cGraphicsView3D& view, PinScenePtr scene,
                                         std::vector<zopVolumeApp::PinSetType> pinSetTypes,
                                         std::function<void()> hoverChanged, EditPinHandler editPin)
    : mView(view), mScene(std::move(scene)), mPinSetTypes(std::move(pinSetTypes)),
      mHoverChanged(std::move(hoverChanged)), mEditPin(std::move(editPin))
{
    // The property holds a shared number object, not the hovered id itself. This listener deals
    // with the object being replaced; changes of its value arrive through mHoverConnection.
    Store::addPropertyListener(QRXProperty::kHoverStructure, this,
                               [this](QRXProperty, boost::any const&)
                               {
                                   setHoveredNumber(Store::getProperty<std::shared_ptr<zopCore::Number<int>>>(
                                       QRXProperty::kHoverStructure));
                               });
    Store::addPropertyListener(QRXProperty::kBackgroundColor, this,
                               [this](QRXProperty, boost::any const&)
                               {
                                   // An unset property leaves the view with its present
                                   // background.
                                   if (!Store::hasProperty(QRXProperty::kBackgroundColor))
                                       return;
                                   auto const color = Store::getProperty<zopMath::Color3<float>>(
                                       QRXProperty::kBackgroundColor);
                                   mView.setSceneBackgroundColor({color.red, color.green, color.blue, 1.0f});
                                   mView.repaint();
                               });
    // Labels are sized right before rendering, so they match the camera of the frame about to be
    // drawn.
    mRenderConnection = zopCore::cScopedConnection(mView.willRender, [this] { sizePinLabels(); });
    setPinManager(cStateServices::get().mPinManager.lock());
}

cViewPropertyBinder::~cViewPropertyBinder()
{
    // The view and the property store live on after the binder, and their callbacks capture this,
    // so both are cut off before the members go.
    mRenderConnection.reset();
    Store::removeListeners(this);
}

void cViewPropertyBinder::followToolManager(std::function<void(ToolType)> toolChanged)
{
    // The handler has to be stored first: setToolManager connects nothing without one. If a tool
    // manager exists, the handler is called with its current tool before this returns.
    mToolChanged = std::move(toolChanged);
    setToolManager(cUIServices::get().mToolManager.lock());
}

// Writes to the shared number instead of calling mHoverChanged, so others following the same
// number hear of it too, and this view learns of it through the change event. Without a number the
// id is dropped.
void cViewPropertyBinder::setHovered(int id)
{
    if (mHovered)
        mHovered->setValue(id);
}

void cViewPropertyBinder::setHoveredNumber(std::shared_ptr<zopCore::Number<int>> number)
{
    // Disconnected before the swap, so changes of the old number no longer reach this view.
    mHoverConnection.reset();
    mHovered = std::move(number);
    if (mHovered)
        mHoverConnection = zopCore::cScopedConnection(mHovered, mHovered->getChangeEvent(),
                                                      [this](int, int) { mHoverChanged(); });
}

void cViewPropertyBinder::setPinManager(std::shared_ptr<zopVolumeApp::cPinManager> manager)
{
    mPinEditConnection.reset();
    mPinManager = std::move(manager);
    if (!mPinManager)
        return;
    // The scene takes on the manager's sets of this view's types before edit requests are
    // followed. With a null manager the method has already returned, leaving just the old edit
    // connection removed.
    mScene->initializePins(mPinManager, mPinSetTypes);
    mPinEditConnection = zopCore::cScopedConnection(
        mPinManager, mPinManager->getEditPinEvent(),
        [this](zopVolumeApp::PinPtr pin, zopVolumeApp::PinSetType type, PinScenePtr scene,
               zopMath::Vector3<float> position) { mEditPin(pin, type, scene, position); });
}

// Each set sizes its labels from their distance to the camera, which is taken
// into the set's own coordinates for that. A view without perspective has no
// distance that sizes what it shows: its labels keep their size.
void cViewPropertyBinder::sizePinLabels()
{
    auto const camera = mView.getCamera();
    if (!mPinManager || !camera || camera->getProjectionType() != zopGraphics::cCamera::Perspective)
        return;
    auto const sets = mPinManager->getPinSets(mPinSetTypes);
    for (auto const& set : sets ? sets->getPinSets() : std::vector<std::shared_ptr<zopVolumeApp::cPinSet>>{})
    {
        // A set without pins has no labels to size, so its node is not even requested.
        auto const group = set->getPins().empty() ? nullptr : set->getPinSetNode(mScene);
        // No transform comes back when the group cannot be placed under the view's root; such a
        // set is skipped for this frame.
        auto toGroup = group ? zopGraphics::getNodeTransform(mView.getSceneRoot(), group) : std::nullopt;
        if (!toGroup)
            continue;
        // Inverting turns the group-to-root transform into root-to-group. With a group shifted by
        // (10, 0, 0) and not rotated, a camera at (10, 0, 500) becomes (0, 0, 500) in the set's
        // coordinates. The orientation takes just the rotation part, as a shift has no meaning for
        // it.
        toGroup->invert();
        set->updateTextSize({toGroup->transformPoint(camera->getPosition()),
                             toGroup->getRotation() * camera->getOrientation()},
                            mScene);
    }
}

void cViewPropertyBinder::setToolManager(std::shared_ptr<cToolManager> manager)
{
    // Done even when the new manager is null, so the former one stops calling the handler.
    mToolConnection.reset();
    mToolManager = std::move(manager);
    if (!mToolManager || !mToolChanged)
        return;
    mToolConnection = zopCore::cScopedConnection(mToolManager, mToolManager->mToolChangedEvent,
                                                 [this](ToolType tool) { mToolChanged(tool); });
    // The event reports just later changes, so the handler is called once by hand to bring the
    // view in line with the tool already chosen.
    mToolChanged(mToolManager->getTool());
}

} // namespace Quoravex
