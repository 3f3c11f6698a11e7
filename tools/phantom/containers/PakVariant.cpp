/*
 * Packs the models of a body dataset copy into one archive and points the dataset's JSON at it.
 * The archive is built in memory as header, index and contents, with the offsets worked out before
 * any content is appended. Signing comes last, once the other files have their final form.
 */
#include "tools/phantom/containers/PakVariant.h"
#include "tools/phantom/containers/BodyVariant.h"

#include <cstdint>
#include <filesystem>

#include "json11.hpp"
#include "tools/phantom/core/Output.h"
#include "tools/phantom/package/Signing.h"

namespace phantom
{

namespace fs = std::filesystem;

namespace
{

constexpr char kMagic[] = "ZOP_PackedFile";
constexpr uint32_t kVersion = 1;
// sizeof also counts the closing zero of the literal, which is not written: 14 + 4 + 8 = 26 bytes.
constexpr uint64_t kHeaderSize = sizeof kMagic - 1 + 4 + 8;
// Name length, offset and size of an index entry.
constexpr uint64_t kIndexFieldsSize = 4 + 8 + 8;

// Appends the lowest bytes of value, least significant first; 258 in 4 bytes becomes 02 01 00 00.
void putLittle(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

} // namespace

std::string packFiles(std::vector<std::pair<std::string, std::string>> const& namedFiles)
{
    std::string out(kMagic, sizeof kMagic - 1);
    putLittle(out, kVersion, 4);
    putLittle(out, namedFiles.size(), 8);
    // Offsets count from the start of the archive, so the first content follows the header and the
    // whole index. A single file named m0001.iv starts at 26 + 20 + 8 = 54.
    uint64_t offset = kHeaderSize;
    for (auto const& [name, bytes] : namedFiles)
        offset += kIndexFieldsSize + name.size();
    for (auto const& [name, bytes] : namedFiles)
    {
        putLittle(out, name.size(), 4);
        out += name;
        putLittle(out, offset, 8);
        putLittle(out, bytes.size(), 8);
        offset += bytes.size();
    }
    // The contents must follow in the order of the index loop, because the offsets were summed in
    // that order.
    for (auto const& [name, bytes] : namedFiles)
        out += bytes;
    return out;
}

void writePakVariant(std::string const& out, std::string const& keyFolder)
{
    fs::path const target = copyBodyDataset(out, "phantom-body-pak");
    std::vector<fs::path> const models = bodyModelFiles(target);
    std::vector<std::pair<std::string, std::string>> namedFiles;
    for (auto const& model : models)
        namedFiles.emplace_back(model.filename().string(), readFile(model.string()));
    // writeFile throws on failure, so the plain models are removed only after the archive has been
    // written.
    writeFile((target / "models" / "models.pak").string(), packFiles(namedFiles));
    for (auto const& model : models)
        fs::remove(model);

    editJsonObject(target / "models" / "models.json",
                   [](json11::Json::object& description)
                   {
                       description.erase("modelIds");
                       description["file"] = "models.pak";
                   });
    editJsonObject(target / "quoravex-dataset.json",
                   [](json11::Json::object& config) { config["identifier"] = "phantom-body-pak"; });
    if (!keyFolder.empty())
        writeManifest(target.string(), "Phantom Body", keyFolder);
}

} // namespace phantom
