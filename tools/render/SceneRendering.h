#pragma once

#include "graphics/cCamera.h"
#include "graphics/cMetalRenderer.h"
#include "graphics/cNativeContext3DMetal.h"
#include "graphics/cNode.h"
#include "imaging/cImage.h"
#include "math/Color4.h"
#include "math/Vector3.h"
#include "math/cBoundingBox.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zopRenderTool
{

// Where the camera stands. Without an eye the camera frames the scene's box
// from the front (+z), looking down -z.
struct sCameraPlacement
{
    std::optional<zopMath::Vector3<float>> eye;
    zopMath::Vector3<float> target{0, 0, 0};
    zopMath::Vector3<float> up{0, 1, 0};
    bool orthographic = false;
};

struct sRenderSettings
{
    uint32_t width = 800;
    uint32_t height = 600;
    zopMath::Color4<float> background{0, 0, 0, 1};
    // 1 Polygonal, 2 Lines, 3 Points, 4 LinePoints.
    int32_t renderMode = 1;
    sCameraPlacement camera;
};

// A renderer drawing into an off-screen target of the headless GPU device, for
// tools and tests: one frame per call, read back as straight 8-bit RGBA.
class cHeadlessRenderer
{
public:
    // Throws "No GPU device." when no headless device can be made.
    cHeadlessRenderer();

    std::unique_ptr<zopImaging::cImage> render(std::shared_ptr<zopGraphics::cNode> const& scene,
                                               sRenderSettings const& settings);
    // The same seen through a given camera (the settings' camera is not used).
    std::unique_ptr<zopImaging::cImage> render(std::shared_ptr<zopGraphics::cNode> const& scene,
                                               zopGraphics::cCamera const& camera,
                                               sRenderSettings const& settings);
    // The same copied into a framebuffer of the device's context (a window's),
    // without reading it back.
    void renderToFramebuffer(std::shared_ptr<zopGraphics::cNode> const& scene,
                             zopGraphics::cCamera const& camera, sRenderSettings const& settings,
                             unsigned framebuffer);
    // The camera render uses for the settings: placed, or framing the scene.
    zopGraphics::cCamera makeCamera(std::shared_ptr<zopGraphics::cNode> const& scene,
                                    sRenderSettings const& settings) const;

    zopGraphics::cMetalRenderer& getRenderer() { return *mRenderer; }
    std::shared_ptr<zopGraphics::cNativeContext3DMetal> const& getContext() const { return mContext; }

private:
    void draw(std::shared_ptr<zopGraphics::cNode> const& scene, zopGraphics::cCamera const& camera,
              sRenderSettings const& settings, std::optional<unsigned> framebuffer);

    std::shared_ptr<zopGraphics::cNativeContext3DMetal> mContext;
    std::unique_ptr<zopGraphics::cMetalRenderer> mRenderer;
};

// The box around the scene's geometry in scene coordinates: meshes, vertex
// coordinates and shapes under their transforms (3D text is left out).
zopMath::cBoundingBox<float> computeSceneBounds(std::shared_ptr<zopGraphics::cNode> const& scene);

// A scene file by extension: ".iv" (Inventor-style, text or binary), ".obj"
// (with its material library) or ".ply". Throws "Unsupported scene file: %s"
// for other names.
std::shared_ptr<zopGraphics::cNode> loadSceneFile(std::string const& path);

// The names of the built-in test scenes and the scenes themselves; an unknown
// name throws "Unknown built-in scene: %s".
std::vector<std::string> getBuiltinSceneNames();
std::shared_ptr<zopGraphics::cNode> makeBuiltinScene(std::string const& name);

} // namespace zopRenderTool
