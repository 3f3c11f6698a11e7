#pragma once

// A 3D scene without a viewer pose, and the headless renderer the scene tests
// draw with.

#include "SceneRendering.h"
#include "volumeapp/c3DScene.h"

#include <exception>
#include <memory>
#include <string>

namespace plainscenes
{

class cPlain3DScene : public zopVolumeApp::c3DScene
{
public:
    cPlain3DScene() : c3DScene(false) {}
    zopMath::TransformT<float> const& getSceneTransform() override { return mIdentity; }

private:
    zopMath::TransformT<float> mIdentity;
};

// The headless renderer, or null with the reason where no GPU device can be made.
inline std::unique_ptr<zopRenderTool::cHeadlessRenderer> makeRenderer(std::string& reason)
{
    try
    {
        return std::make_unique<zopRenderTool::cHeadlessRenderer>();
    }
    catch (std::exception const& error)
    {
        reason = error.what();
        return nullptr;
    }
}

} // namespace plainscenes
