/*
 * Copies the generated body dataset into a variant folder and helps to alter that copy: one
 * function lists its models, another rewrites a JSON file in it. The dataset under "datasets" is
 * only read.
 */
#include "tools/phantom/containers/BodyVariant.h"

#include <algorithm>

#include "tools/phantom/core/Output.h"

namespace phantom
{

namespace fs = std::filesystem;

fs::path copyBodyDataset(std::string const& out, std::string const& name)
{
    fs::path const source = fs::path(out) / "datasets" / "phantom-body";
    fs::path const target = fs::path(out) / "variants" / name;
    // Files left by an earlier run would otherwise stay in the folder and become part of the
    // variant.
    fs::remove_all(target);
    fs::create_directories(target);
    fs::copy(source, target, fs::copy_options::recursive);
    fs::remove(target / "manifest.jwt");
    return target;
}

std::vector<fs::path> bodyModelFiles(fs::path const& dataset)
{
    std::vector<fs::path> models;
    for (auto const& entry : fs::directory_iterator(dataset / "models"))
        if (entry.path().extension() == ".iv")
            models.push_back(entry.path());
    // directory_iterator gives no fixed order, so sorting keeps the order of archive entries
    // steady between runs.
    std::sort(models.begin(), models.end());
    return models;
}

void editJsonObject(fs::path const& file, std::function<void(json11::Json::object&)> const& change)
{
    std::string error;
    auto object = json11::Json::parse(readFile(file.string()), error).object_items();
    change(object);
    writeFile(file.string(), jsonText(object));
}

} // namespace phantom
