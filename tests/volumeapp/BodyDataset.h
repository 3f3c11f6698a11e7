#pragma once

// The phantom generator's body dataset, opened the way the application opens
// a dataset folder: its configuration, the phantom's term database, then the
// volumes and models as a test needs them.

#include "JsonText.h"
#include "io/cPath.h"
#include "json11.hpp"
#include "morphidex/cMorphidex.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace bodydataset
{

// The generator's output folder named by the test environment; empty when unset.
inline std::filesystem::path phantomFolder()
{
    char const* dir = std::getenv("QRX_PHANTOM_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::path();
}

// The JSON of a file; a missing or malformed file fails the test.
inline json11::Json readJsonFile(std::filesystem::path const& path)
{
    SCOPED_TRACE(path.string());
    std::ifstream in(path, std::ios::binary);
    return parseJson(std::string(std::istreambuf_iterator<char>(in), {}));
}

inline std::filesystem::path bodyFolder(std::filesystem::path const& phantom)
{
    return phantom / "datasets" / "phantom-body";
}

// The phantom's term database (structures only, no relationships).
inline std::shared_ptr<zopMorphidex::cMorphidex> phantomDatabase(std::filesystem::path const& phantom)
{
    return zopMorphidex::cMorphidex::create(readJsonFile(phantom / "resources" / "morphidex.json"));
}

// The body dataset's configuration as a dataset of the given class, not yet
// initialised.
template <class Dataset = zopVolumeApp::cVolumeAppDataset>
std::shared_ptr<Dataset> makeBodyDataset(std::filesystem::path const& phantom)
{
    std::filesystem::path const folder = bodyFolder(phantom);
    return std::make_shared<Dataset>(readJsonFile(folder / "quoravex-dataset.json"),
                                     zopIO::cPath(folder.string() + "/"));
}

// What opening the body dataset does after initialising it.
struct sBodySteps
{
    bool volumes = false; // open the colour and mask volumes
    bool models = false;  // load the models and the dataset's pins
};

// The body dataset initialised with the given term database, then the steps
// asked for; null (and a failed test) when initialising or opening fails.
template <class Dataset = zopVolumeApp::cVolumeAppDataset>
std::shared_ptr<Dataset> openBodyDataset(std::filesystem::path const& phantom,
                                         std::shared_ptr<zopMorphidex::cMorphidex> const& database,
                                         sBodySteps steps = {})
{
    auto dataset = makeBodyDataset<Dataset>(phantom);
    if (!dataset->initialize(database, nullptr, false))
    {
        ADD_FAILURE() << "the body dataset does not initialise";
        return nullptr;
    }
    if (steps.volumes && !dataset->openVolumes(nullptr))
    {
        ADD_FAILURE() << "the body dataset's volumes do not open";
        return nullptr;
    }
    if (steps.models)
        dataset->loadModelsAndPins(nullptr);
    return dataset;
}

} // namespace bodydataset
