#pragma once

#include "SceneRendering.h"

#include "imaging/cImage.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zopVolumeApp
{
class cVolumeAppDataset;
}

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

// Draws the dataset as the view asks. Without an eye in the settings the 3D
// scene is seen from the front, superior up, framed on the dataset's box.
// Slice images are waited for (up to a few seconds) before the final frame.
std::unique_ptr<zopImaging::cImage> renderDataset(cHeadlessRenderer& renderer, sDatasetView const& view,
                                                  sRenderSettings const& settings);

} // namespace zopRenderTool
