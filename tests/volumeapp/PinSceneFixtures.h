/*
 * Supplies what the pin tests share: a concrete scene that answers its queries from plain members,
 * and two factories for sets and pins. When a set joins or leaves the scene, the scene asks that
 * set for its group node and hangs it under mRoot or takes it off again, so a test can read the
 * outcome from the root's children.
 */
#pragma once

#include "graphics/cCamera.h"
#include "graphics/cSeparator.h"
#include "volumeapp/cPin.h"
#include "volumeapp/cPinScene.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cPinStateApplier.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <memory>

namespace pinfixtures
{

using zopVolumeApp::cPin;
using zopVolumeApp::cPinScene;
using zopVolumeApp::cPinSet;
using zopVolumeApp::cPinStateApplier;
using zopVolumeApp::cVolumeAppDataset;
using zopVolumeApp::PinPtr;
using zopVolumeApp::PinSetType;

// A scene that hangs the sets' group nodes under one root.
class TestPinScene : public cPinScene
{
public:
    TestPinScene(std::shared_ptr<cVolumeAppDataset> dataset, int axis, bool followsModels,
                 int directionMode = 1)
        : cPinScene(followsModels), mDataset(std::move(dataset)), mAxis(axis), mDirectionMode(directionMode)
    {
    }

    std::shared_ptr<cVolumeAppDataset> getDataset() const override { return mDataset; }
    int getAxis() const override { return mAxis; }
    int getPinDirectionMode() const override { return mDirectionMode; }
    std::shared_ptr<zopGraphics::cCamera> getCamera() const override { return mCamera; }
    void addPinSetToScene(std::shared_ptr<cPinSet> const& pinSet) override
    {
        // shared_from_this() needs a scene that a shared_ptr already owns, so create scenes with
        // std::make_shared, not on the stack.
        mRoot->addNode(pinSet->getPinSetNode(shared_from_this()));
    }
    void removePinSetFromScene(std::shared_ptr<cPinSet> const& pinSet) override
    {
        // The set looks its group up by scene, so this must run while the set still knows this
        // scene; afterwards the lookup gives null.
        mRoot->removeNode(pinSet->getPinSetNode(shared_from_this()).get());
    }

    std::shared_ptr<zopGraphics::cCamera> mCamera;
    std::shared_ptr<zopGraphics::cSeparator> mRoot = std::make_shared<zopGraphics::cSeparator>("Root");

private:
    std::shared_ptr<cVolumeAppDataset> mDataset;
    int mAxis;
    int mDirectionMode;
};

inline std::shared_ptr<cPinSet> makeSet(PinSetType type, char const* name)
{
    return std::make_shared<cPinSet>(name, type, std::make_shared<cPinStateApplier>(true), nullptr);
}

inline PinPtr makePin(PinSetType type, zopMath::Vector3<float> const& position)
{
    auto pin = std::make_shared<cPin>(type, 0, nullptr);
    // Both flags are needed for a drawn pin: one without an available structure gets display mode
    // 0.
    pin->setVisible(true);
    pin->setStructureAvailable(true);
    pin->setPosition(position);
    return pin;
}

} // namespace pinfixtures
