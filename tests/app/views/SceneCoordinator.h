#pragma once

#include "app/uimanager/cApplicationStateCoordinator.h"
#include "app/views/cQRX3DScene.h"

#include <array>
#include <memory>

namespace viewsTest
{

// A coordinator over a bare 3D scene: the skin opacity is the scene's, the axes
// flag, the view scales of the three axes and the rotation resets are kept,
// everything else does nothing.
class cSceneCoordinator : public Quoravex::cApplicationStateCoordinator
{
public:
    std::shared_ptr<Quoravex::cQRX3DScene> mScene = std::make_shared<Quoravex::cQRX3DScene>(nullptr, false);
    bool mAxes = true;
    int mResets = 0;
    std::array<float, 3> mScales{};

    void beginLayoutUpdate() override {}
    void endLayoutUpdate() override {}
    void setAxesVisible(bool visible) override { mAxes = visible; }
    bool areAxesVisible() const override { return mAxes; }
    void resetModelRotation() override { ++mResets; }
    void setCrossSectionViewScale(int axis, float scale) override { mScales[slot(axis)] = scale; }
    float getCrossSectionViewScale(int axis) const override { return mScales[slot(axis)]; }
    void setBackfaceCulling(bool) override {}
    Quoravex::cQRX3DScene* get3DScene() const override { return mScene.get(); }
    zopGraphics::cCamera* getCamera() const override { return nullptr; }
    void getCameraState(Vec3&, Vec3&, Vec3&, Vec2&) const override {}
    void setCameraState(Vec3 const&, Vec3 const&, Vec3 const&, Vec2 const&) override {}
    void setRotationCenter(Vec3 const&) override {}
    Vec3 getRotationCenter() const override { return {}; }

protected:
    void repaint3DView() override {}

private:
    static size_t slot(int axis) { return axis == 0 || axis == 1 ? size_t(axis) : 2; }
};

} // namespace viewsTest
