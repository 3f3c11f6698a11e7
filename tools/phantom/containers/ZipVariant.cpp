#include "tools/phantom/containers/ZipVariant.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "io/cFile.h"
#include "io/cFileOutputStream.h"
#include "io/cZipEntryOutput.h"
#include "io/cZipWriter.h"
#include "json11.hpp"
#include "tools/phantom/core/Output.h"
#include "tools/phantom/package/Signing.h"

namespace phantom
{

namespace fs = std::filesystem;

namespace
{

class cBytesEntry : public zopIO::cZipEntryOutput
{
public:
    cBytesEntry(std::string const& name, std::string const& bytes)
        : zopIO::cZipEntryOutput(zopCore::cString(name), true), mBytes(bytes.begin(), bytes.end())
    {
    }
    std::optional<std::vector<unsigned char>> loadData() const override { return mBytes; }

private:
    std::vector<unsigned char> mBytes;
};

// Moves the given files of a folder into one archive beside them.
void zipFiles(fs::path const& archive, std::vector<fs::path> const& files)
{
    std::vector<std::shared_ptr<zopIO::cZipEntryOutput>> entries;
    for (auto const& file : files)
        entries.push_back(std::make_shared<cBytesEntry>(file.filename().string(), readFile(file.string())));
    auto stream = std::make_shared<zopIO::cFileOutputStream>(zopIO::cFile(archive.string().c_str()),
                                                             zopIO::cFileOutputStream::kTruncate);
    zopIO::cZipWriter(stream).write(entries);
    stream->close();
    for (auto const& file : files)
        fs::remove(file);
}

} // namespace

void writeZipVariant(std::string const& out, std::string const& keyFolder)
{
    fs::path source = fs::path(out) / "datasets" / "phantom-body";
    fs::path target = fs::path(out) / "variants" / "phantom-body-zip";
    fs::remove_all(target);
    fs::create_directories(target);
    fs::copy(source, target, fs::copy_options::recursive);
    fs::remove(target / "manifest.jwt");

    std::vector<fs::path> models;
    for (auto const& entry : fs::directory_iterator(target / "models"))
        if (entry.path().extension() == ".iv")
            models.push_back(entry.path());
    std::sort(models.begin(), models.end());
    zipFiles(target / "models" / "models.zip", models);
    zipFiles(target / "volumes" / "masks.zip", {target / "volumes" / "labels.vol"});

    std::string error;
    auto description =
        json11::Json::parse(readFile((target / "models" / "models.json").string()), error).object_items();
    description.erase("modelIds");
    description["file"] = "models.zip";
    writeFile((target / "models" / "models.json").string(), jsonText(description));
    auto config =
        json11::Json::parse(readFile((target / "quoravex-dataset.json").string()), error).object_items();
    config["identifier"] = "phantom-body-zip";
    config["maskVolume"] = "volumes/masks.zip/labels.vol";
    writeFile((target / "quoravex-dataset.json").string(), jsonText(config));
    if (!keyFolder.empty())
        writeManifest(target.string(), "Phantom Body", keyFolder);
}

} // namespace phantom
