#pragma once

// The generated phantom body, loaded for drawing by the headless renderer: the
// scene the 3D view tests show.

#include "DatasetRendering.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

struct sPhantomBody
{
    std::unique_ptr<zopRenderTool::cHeadlessRenderer> mHeadless;
    std::unique_ptr<zopRenderTool::cDatasetScene> mScene;
};

// Loads the body and waits until its models are in. Returns why the test must
// be skipped (no GPU device), else an empty text; a missing phantom or a load
// that does not finish fails the test and leaves the scene empty.
inline std::string loadPhantomBody(sPhantomBody& body)
{
    char const* dir = std::getenv("QRX_PHANTOM_DIR");
    if (dir == nullptr)
    {
        ADD_FAILURE() << "QRX_PHANTOM_DIR is not set";
        return {};
    }
    try
    {
        body.mHeadless = std::make_unique<zopRenderTool::cHeadlessRenderer>();
    }
    catch (std::exception const& error)
    {
        return error.what();
    }
    zopRenderTool::sDatasetView view;
    view.folder = (std::filesystem::path(dir) / "datasets" / "phantom-body").string();
    body.mScene =
        std::make_unique<zopRenderTool::cDatasetScene>(zopRenderTool::loadDataset(view.folder, {}), view);
    if (!body.mScene->waitUntilReady(std::chrono::seconds(20)))
    {
        ADD_FAILURE() << "the phantom body did not load in time";
        body.mScene.reset();
    }
    return {};
}
