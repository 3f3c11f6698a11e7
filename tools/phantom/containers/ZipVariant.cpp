/*
 * Moves the models and the mask of a body dataset copy into two ZIP archives and changes the JSON
 * files to refer to them. Each source file is read whole into an entry, the entries are written as
 * one archive, and then the sources are deleted. The manifest is written after all these changes.
 */
#include "tools/phantom/containers/ZipVariant.h"
#include "tools/phantom/containers/BodyVariant.h"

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

// An archive entry that keeps its content in memory. loadData returns a copy, so the entry stays
// intact after a call and no longer needs the file it came from.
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
    // Entries carry the bare file name without a folder, and the configuration's mask path relies
    // on that: "labels.vol" directly inside "masks.zip".
    std::vector<std::shared_ptr<zopIO::cZipEntryOutput>> entries;
    for (auto const& file : files)
        entries.push_back(std::make_shared<cBytesEntry>(file.filename().string(), readFile(file.string())));
    auto stream = std::make_shared<zopIO::cFileOutputStream>(zopIO::cFile(archive.string().c_str()),
                                                             zopIO::cFileOutputStream::kTruncate);
    zopIO::cZipWriter(stream).write(entries);
    // The stream is closed before the loop below deletes the sources, so they remain in place
    // until the archive is finished.
    stream->close();
    for (auto const& file : files)
        fs::remove(file);
}

} // namespace

void writeZipVariant(std::string const& out, std::string const& keyFolder)
{
    fs::path const target = copyBodyDataset(out, "phantom-body-zip");
    std::vector<fs::path> const models = bodyModelFiles(target);
    zipFiles(target / "models" / "models.zip", models);
    zipFiles(target / "volumes" / "masks.zip", {target / "volumes" / "labels.vol"});

    editJsonObject(target / "models" / "models.json",
                   [](json11::Json::object& description)
                   {
                       description.erase("modelIds");
                       description["file"] = "models.zip";
                   });
    editJsonObject(target / "quoravex-dataset.json",
                   [](json11::Json::object& config)
                   {
                       config["identifier"] = "phantom-body-zip";
                       config["maskVolume"] = "volumes/masks.zip/labels.vol";
                   });
    // With an empty key folder the variant has no manifest at all, since copyBodyDataset removed
    // the copied one.
    if (!keyFolder.empty())
        writeManifest(target.string(), "Phantom Body", keyFolder);
}

} // namespace phantom
