#pragma once

// The generated phantom body opened as the application opens a dataset, for
// the views' tests; pictures go under the build folder to be looked at.

#include "DatasetRendering.h"
#include "imaging/ImageFiles.h"
#include "imaging/cImage.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

inline std::shared_ptr<zopVolumeApp::cVolumeAppDataset> openPhantomBody()
{
    char const* dir = std::getenv("QRX_PHANTOM_DIR");
    if (dir == nullptr)
    {
        ADD_FAILURE() << "QRX_PHANTOM_DIR is not set";
        return nullptr;
    }
    return zopRenderTool::loadDataset((std::filesystem::path(dir) / "datasets" / "phantom-body").string(),
                                      {});
}

// The number of pixels brighter than the background.
inline size_t litPixels(zopImaging::cImage const& image)
{
    size_t count = 0;
    for (uint32_t y = 0; y < image.getHeight(); ++y)
    {
        uint8_t const* row = image.getConstData() + size_t(y) * image.getRowBytes();
        for (uint32_t x = 0; x < image.getWidth(); ++x)
            count += row[4 * x] + row[4 * x + 1] + row[4 * x + 2] > 30 ? 1 : 0;
    }
    return count;
}

inline void savePicture(zopImaging::cImage const& image, std::string const& name)
{
    std::filesystem::create_directories(QRX_APP_PICTURE_DIR);
    zopImaging::writeImage(image, zopCore::cString((std::string(QRX_APP_PICTURE_DIR) + "/" + name).c_str()),
                           0);
}
