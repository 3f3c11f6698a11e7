// dataset-probe FOLDER [--terms FILE]
//
// Opens a dataset folder as the application does (configuration, term database,
// key salt, volumes, models and pins, mesh index) and prints its files by kind,
// its volumes and their levels, the grey window, the size of the structure map,
// the model, skin and pin counts, and how long each stage took. Without
// --terms the term database is looked for in ../../resources/morphidex.json
// (the phantom's layout).
#include "core/cExceptionBase.h"
#include "core/sStopwatch.h"
#include "imaging/cMultiResolutionVolume.h"
#include "io/JSON.h"
#include "io/cFile.h"
#include "morphidex/cMorphidex.h"
#include "morphidex/cMorphidexStateModel.h"
#include "volumeapp/cModel.h"
#include "volumeapp/cMorphidexPinSet.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using zopVolumeApp::cVolumeAppDataset;

namespace
{

// Returns the exit status itself, so main() can pass it straight on. The value 2 keeps a wrong
// command line apart from a probe that failed, which ends with 1.
int usage()
{
    std::fprintf(stderr, "usage: dataset-probe FOLDER [--terms FILE]\n");
    return 2;
}

// The switch has no default label, and a kind it does not list falls through to the final return
// and is printed as "other".
char const* kindName(zopImaging::DatasetFileKind kind)
{
    switch (kind)
    {
    case zopImaging::kDatasetBaseLocation:
        return "base location";
    case zopImaging::kDatasetColorVolumeFile:
        return "colour volume";
    case zopImaging::kDatasetMaskVolumeFile:
        return "mask volume";
    case zopImaging::kDatasetModelsFile:
        return "models description";
    case zopImaging::kDatasetColorTableFile:
        return "colour table";
    case zopImaging::kDatasetKeySaltFile:
        return "key salt";
    }
    return "other";
}

// Times the stages one after the other.
class cStages
{
public:
    // The clock starts with the object, so the first call of done() reports the time since
    // construction and later calls the lap since the call before. An instance therefore has to be
    // created right before the first stage.
    cStages() { mClock.start(); }
    void done(char const* stage) { std::printf("  %-22s %8.1f ms\n", stage, mClock.lap() * 1000.0); }

private:
    zopCore::sStopwatch mClock;
};

// Accepts a null pointer, which is printed as "none", so callers can pass on whatever the dataset
// returns for a volume it does not have.
void printVolume(char const* label, std::shared_ptr<zopImaging::c3DImage> const& volume)
{
    if (!volume)
    {
        std::printf("%s: none\n", label);
        return;
    }
    // Shared by both branches below: the prefix indents a level under its heading and is empty
    // when the volume fits on the line of its label.
    auto const print = [](char const* prefix, zopImaging::c3DImage const& level)
    {
        auto const d = level.getDimensions();
        auto const s = level.getVoxelSize();
        std::printf("%s%u x %u x %u voxels of %g x %g x %g, %d bytes per voxel\n", prefix, d.x, d.y, d.z, s.x,
                    s.y, s.z, int(level.getBytesPerVoxel()));
    };
    std::printf("%s: ", label);
    // The cast gives null for a volume that is not multi-resolution, and this selects the
    // single-line output. The label has been printed without a line break, so either branch
    // completes that line.
    if (auto const* levels = dynamic_cast<zopImaging::cMultiResolutionVolume const*>(volume.get()))
    {
        std::printf("%zu levels\n", levels->getLevels().size());
        for (auto const& level : levels->getLevels())
            print("    ", *level.mVolume);
    }
    else
        print("", *volume);
}

std::shared_ptr<zopMorphidex::cMorphidex> loadTerms(fs::path const& file)
{
    // Checked before parsing so that the message names the path that was tried, which matters when
    // it was derived from the folder and not typed by the user.
    if (!fs::exists(file))
        throw zopCore::cExceptionBase(zopCore::cString::format("No term database at '%s'.", file.string()));
    return zopMorphidex::cMorphidex::create(zopIO::parseJSONFile(zopIO::cFile(file.string().c_str())));
}

// The stages run in a fixed order. The term database comes first because initialize() takes it,
// the key salt is loaded before the volumes are opened, and the mesh index is built after the
// models are loaded. The report is printed after the last stage, so an exception leaves the
// timings so far and no summary.
int probe(fs::path const& folder, fs::path const& terms)
{
    std::printf("dataset %s\nstages:\n", folder.string().c_str());
    cStages stages;
    std::shared_ptr<zopMorphidex::cMorphidex> const database = loadTerms(terms);
    stages.done("term database");
    // Reading the JSON and constructing the dataset from it are timed together as the stage
    // "configuration".
    json11::Json const configuration =
        zopIO::parseJSONFile(zopIO::cFile((folder / "quoravex-dataset.json").string().c_str()));
    auto dataset = std::make_shared<cVolumeAppDataset>(configuration, zopIO::cPath(folder.string() + "/"));
    stages.done("configuration");
    dataset->initialize(database, nullptr, false);
    stages.done("initialize");
    dataset->loadEncryptionKeySalt();
    stages.done("key salt");
    // A false result does not end the run. It is kept for the report, so exit status 0 means that
    // the probe reached its end, not that the volumes were opened.
    bool const opened = dataset->openVolumes(nullptr);
    stages.done("volumes");
    dataset->loadModelsAndPins(nullptr);
    stages.done("models and pins");
    dataset->buildModelIndex();
    stages.done("mesh index");

    std::printf("name %s (%s)\nfiles:\n", dataset->getName().toUTF8(),
                dataset->getDatasetReference().getIdentifier().toUTF8());
    // A kind without files prints nothing, since its inner loop runs zero times.
    for (auto kind : {zopImaging::kDatasetBaseLocation, zopImaging::kDatasetColorVolumeFile,
                      zopImaging::kDatasetMaskVolumeFile, zopImaging::kDatasetModelsFile,
                      zopImaging::kDatasetColorTableFile, zopImaging::kDatasetKeySaltFile})
        for (size_t i = 0; i < dataset->getFileCount(kind); ++i)
            std::printf("  %-19s %s\n", kindName(kind), dataset->getFile(kind, i).toString().toUTF8());
    std::printf("volumes %s\n", opened ? "opened" : "NOT opened");
    // The concatenated label is a temporary that lives until the end of the full statement, so its
    // c_str() stays valid throughout the call.
    for (size_t i = 0; i < dataset->getColorVolumeCount(); ++i)
        printVolume(("colour volume \"" + dataset->getColorVolumeName(i).toStdString() + "\"").c_str(),
                    dataset->getColorVolume(i));
    printVolume("mask volume", dataset->getMaskVolume());
    std::printf("window level %d, width %d\n", int(dataset->getWindowLevel().getValue()),
                int(dataset->getWindowWidth().getValue()));
    std::printf("structure map %zu entries\n", dataset->getMorphidexStateModel()->getObjectIdMap().size());
    std::printf("models %zu, skin %s\n", dataset->getModels().size(),
                dataset->getSkinModel() ? dataset->getSkinModel()->getDescriptiveName().toUTF8() : "none");
    std::printf("mesh index %s\n", dataset->getPartitionedMeshSet() ? "ready" : "none");
    // A dataset without a pin set is reported as having 0 pins, the same as one with an empty set.
    std::printf("dataset pins %zu\n",
                dataset->getDatasetPins() ? dataset->getDatasetPins()->getPins().size() : 0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The folder must come first: either one argument, or three with "--terms" in the second
    // place. "--terms FILE FOLDER" also has three, but fails the comparison and prints the usage.
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--terms"))
        return usage();
    fs::path const folder = fs::absolute(argv[1]);
    // The default steps two folders up: for /data/sets/a it gives
    // /data/sets/a/../../resources/morphidex.json, which is /data/resources/morphidex.json.
    fs::path const terms =
        argc == 4 ? fs::path(argv[3]) : folder / ".." / ".." / "resources" / "morphidex.json";
    try
    {
        return probe(folder, terms);
    }
    catch (zopCore::cExceptionBase const& error)
    {
        std::fprintf(stderr, "dataset-probe: %s\n", error.getMessage().toUTF8());
        return 1;
    }
}
