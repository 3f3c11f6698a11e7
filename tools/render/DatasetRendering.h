#pragma once

#include "SceneRendering.h"

#include "graphics/cCamera.h"
#include "graphics/cSeparator.h"
#include "imaging/cImage.h"
#include "math/QuaternionT.h"
#include "math/Vector3.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zopVolumeApp
{
class c3DScene;
class cPinManager;
class cVolumeAppDataset;
} // namespace zopVolumeApp

namespace zopRenderTool
{

// What of a dataset folder to draw.
struct sDatasetView
{
    std::string folder;
    // The term database; empty: "../../resources/morphidex.json" beside the
    // folder (the phantom's layout).
    std::string terms;
    // Three section planes through the centre showing slice images.
    bool planes = false;
    // The transverse plane clips what lies in front of it (implies it is shown).
    bool clip = false;
    // The dataset's own pins.
    bool pins = false;
    // Draw the cross-section view of this axis (0 x, 1 y, 2 z) at the centre
    // instead of the 3D scene.
    std::optional<uint32_t> crossSectionAxis;
};

// Opens a dataset folder as the application does: configuration, term
// database, key salt, volumes, models and pins, mesh index. Throws with a
// message when a file is missing or unreadable, or the volumes do not open.
std::shared_ptr<zopVolumeApp::cVolumeAppDataset> loadDataset(std::string const& folder,
                                                             std::string const& terms);

// The 3D scene of an opened dataset as the tool draws it, kept for any number
// of frames: every model shown, the skin opaque, and the planes, clipping and
// pins the view asks for. The root node shows the scene from the front,
// superior up, scaled to about a metre and centred on the colour volume.
class cDatasetScene
{
public:
    cDatasetScene(std::shared_ptr<zopVolumeApp::cVolumeAppDataset> dataset, sDatasetView const& view);
    ~cDatasetScene();
    cDatasetScene(cDatasetScene const&) = delete;
    cDatasetScene& operator=(cDatasetScene const&) = delete;

    // Prepares frames and runs the main loop until every model is in the scene
    // and every plane shows its slice image, or the time is up. Answers
    // whether the scene got ready.
    bool waitUntilReady(std::chrono::milliseconds timeout);
    // The work a view does before drawing each frame: the clip planes and the
    // pending mesh nodes, the slice images and their follow-ups, the culling.
    void prepareFrame(zopGraphics::cCamera const& camera);

    std::shared_ptr<zopGraphics::cSeparator> const& getRoot() const { return mRoot; }
    // A point of the dataset's world space in the root node's coordinates.
    zopMath::Vector3<float> toView(zopMath::Vector3<float> const& point) const;
    // The settings' camera, or without an eye the front view framing the
    // dataset's box.
    zopGraphics::cCamera makeCamera(cHeadlessRenderer& renderer, sRenderSettings const& settings) const;

    zopVolumeApp::c3DScene& getScene() { return *mScene; }
    zopVolumeApp::cPinManager& getPinManager() { return *mPinManager; }
    zopVolumeApp::cVolumeAppDataset& getDataset() { return *mDataset; }

private:
    bool isReady();

    std::shared_ptr<zopVolumeApp::cVolumeAppDataset> mDataset;
    std::shared_ptr<zopVolumeApp::cPinManager> mPinManager;
    std::shared_ptr<zopVolumeApp::c3DScene> mScene;
    zopMath::QuaternionT<float> mRotation;
    zopMath::Vector3<float> mCentre;
    std::shared_ptr<zopGraphics::cSeparator> mRoot;
};

// Draws the dataset as the view asks. Without an eye in the settings the 3D
// scene is seen from the front, superior up, framed on the dataset's box.
// Slice images are waited for (up to a few seconds) before the final frame.
std::unique_ptr<zopImaging::cImage> renderDataset(cHeadlessRenderer& renderer, sDatasetView const& view,
                                                  sRenderSettings const& settings);
// The same for a dataset opened by `loadDataset` (the view's folder and terms
// are not read), so that one opening serves several pictures.
std::unique_ptr<zopImaging::cImage>
renderOpenedDataset(cHeadlessRenderer& renderer,
                    std::shared_ptr<zopVolumeApp::cVolumeAppDataset> const& dataset, sDatasetView const& view,
                    sRenderSettings const& settings);

} // namespace zopRenderTool
