#pragma once

#include "app/uimanager/cApplicationStateCoordinator.h"
#include "app/views/cQRX3DScene.h"

#include <memory>

namespace viewsTest
{

// A coordinator over a bare 3D scene: the skin opacity is the scene's, the axes
// flag and the rotation resets are counted, everything else does nothing.
class cSceneCoordinator : public Quoravex::cApplicationStateCoordinator
{
public:
    std::shared_ptr<Quoravex::cQRX3DScene> mScene = std::make_shared<Quoravex::cQRX3DScene>(nullptr, false);
    bool mAxes = true;
    int mResets = 0;

    void beginLayoutUpdate() override {}
    void endLayoutUpdate() override {}
    void setAxesVisible(bool visible) override { mAxes = visible; }
    bool areAxesVisible() const override { return mAxes; }
    void resetModelRotation() override { ++mResets; }
    void setBackfaceCulling(bool) override {}
    Quoravex::cQRX3DScene* get3DScene() const override { return mScene.get(); }
    zopGraphics::cCamera* getCamera() const override { return nullptr; }
    void getCameraState(Vec3&, Vec3&, Vec3&, Vec2&) const override {}
    void setCameraState(Vec3 const&, Vec3 const&, Vec3 const&, Vec2 const&) override {}
    void setRotationCenter(Vec3 const&) override {}
    Vec3 getRotationCenter() const override { return {}; }

protected:
    void repaint3DView() override {}
};

} // namespace viewsTest
