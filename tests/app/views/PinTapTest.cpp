#include "../state/StateServicesScope.h"
#include "ManualClockTest.h"
#include "app/base/QRXProperty.h"
#include "app/views/cModelSceneView.h"
#include "app/views/cQRX3DScene.h"
#include "ui/cWindow.h"
#include "uibase/PointerEventArgs.h"
#include "volumeapp/cGraphicalPin.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cPinStateApplier.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace
{

using Quoravex::QRXProperty;
using Quoravex::QRXPropertyStore;

// The main 3D view, made after the pin manager is handed, with one user pin at
// the origin whose stem points at the camera: the middle of the view is on the
// pin's head.
struct sModelViewWithPin
{
    sModelViewWithPin()
    {
        QRXPropertyStore::setProperty(QRXProperty::kPinManager, mManager);
        mManager->addPinSet(mSet, zopVolumeApp::kPinSetTypeUser3D);
        mWindow->addComponent(mView);
        mWindow->setBounds({0, 0, 200, 200});
        mWindow->setDisplayable(true);
        mView->setBounds({0, 0, 200, 200});
        mPin->setDirection({0, 0, 1});
        mPin->setVisible(true);
        mSet->addPin(mPin);
        mView->setCameraLookAt({0, 0, 100}, {0, 0, 0}, {0, 1, 0}, {40, 40});
    }
    ~sModelViewWithPin()
    {
        mWindow->setDisplayable(false);
        QRXPropertyStore::removeProperty(QRXProperty::kPinManager);
    }
    float headRadius() const
    {
        return mSet->getGraphicalPin(mPin, mView->get3DScene()->shared_from_this())->getHeadRadius();
    }

    std::shared_ptr<zopVolumeApp::cPinManager> mManager = std::make_shared<zopVolumeApp::cPinManager>();
    // The view takes the pin manager from the services record when it is made.
    cStateServicesScope mServices;
    bool const mPinsHanded = (mServices->mPinManager = mManager, true);
    std::shared_ptr<zopVolumeApp::cPinSet> mSet = std::make_shared<zopVolumeApp::cPinSet>(
        "User3DPins", zopVolumeApp::kPinSetTypeUser3D, std::make_shared<zopVolumeApp::cPinStateApplier>(true),
        nullptr);
    zopVolumeApp::PinPtr mPin =
        std::make_shared<zopVolumeApp::cPin>(zopVolumeApp::kPinSetTypeUser3D, 0, nullptr);
    std::shared_ptr<zopUI::cFrame> mWindow = zopUI::cFrame::create("Views");
    std::shared_ptr<Quoravex::cModelSceneView> mView = std::make_shared<Quoravex::cModelSceneView>(
        std::initializer_list<zopVolumeApp::PinSetType>{zopVolumeApp::kPinSetTypeUser3D});
};

zopUI::PointerEventInfo pointerAt(int x, int y, zopUI::SourceEventType source)
{
    zopUI::PointerEventInfo pointer;
    pointer.location = {x, y};
    pointer.mouseButtonType = source == zopUI::kSourceMouse ? zopUI::kButtonLeft : zopUI::kButtonNone;
    pointer.fingerCount = source == zopUI::kSourceMouse ? 0 : 1;
    pointer.sourceType = source;
    return pointer;
}

using PinTap = cManualClockTest;

} // namespace

// A tap on a pin's head in the 3D view toggles its label; a finger's tap, which
// leaves no pointer over the pin, also flashes its head: under the pointer's
// look for a moment, then at rest. A mouse's pointer stays over the pin and so
// does its look.
TEST_F(PinTap, AFingersTapOnAPinIn3DFlashesItsHead)
{
    struct sCase
    {
        zopUI::TouchAction action;
        zopUI::SourceEventType source;
        bool labelShown, flashed;
    };
    for (sCase const& c : {sCase{zopUI::kTouchTapped, zopUI::kSourceMouse, true, false},
                           sCase{zopUI::kTouchTapped, zopUI::kSourceGesture, true, true},
                           sCase{zopUI::kTouchNoTapped, zopUI::kSourceGesture, false, false}})
    {
        sModelViewWithPin fixture;
        float const plainRadius = fixture.headRadius();
        fixture.mView->onTouch({pointerAt(100, 100, c.source), c.action, 0.1f});
        ASSERT_EQ(zopVolumeApp::cPinManager::getPinFromHit(fixture.mView->getCurrentHit()), fixture.mPin)
            << "the middle of the view is on the pin's head";
        EXPECT_EQ(fixture.mPin->isTextVisible(), c.labelShown) << c.action << " " << c.source;
        bool const emphasised = fixture.headRadius() > plainRadius;
        advance(std::chrono::milliseconds(zopVolumeApp::cPinSet::kFlashMilliseconds));
        EXPECT_EQ(emphasised && fixture.headRadius() == plainRadius, c.flashed)
            << c.action << " " << c.source;
    }
}
