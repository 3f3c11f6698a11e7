#include "app/developer/GLTFPins.h"

#include "app/shell/QRXProperty.h"
#include "io/JSON.h"
#include "morphidex/cMorphidex.h"
#include "morphidex/cStructure.h"
#include "utilities/cUUID.h"

#include <cctype>
#include <sstream>
#include <string>

namespace Quoravex
{

namespace
{

constexpr int kEnglish = 2;

bool isPinNode(json11::Json const& node)
{
    return node.is_object() && node["mesh"].is_null() && node["camera"].is_null() &&
           !node["rotation"].is_null() && !node["scale"].is_null();
}

json11::Json makePin(json11::Json const& node)
{
    std::string name = node["name"].is_string() ? node["name"].string_value() : std::string();
    uint16_t const structureId = structureIdFromNodeName(name);
    if (structureId != 0)
    {
        auto const morphidex =
            QRXPropertyStore::getProperty<std::shared_ptr<zopMorphidex::cMorphidex>>(QRXProperty::kMorphidex);
        if (auto const structure = morphidex ? morphidex->getStructure(structureId) : nullptr)
            name = structure->getName(kEnglish).toStdString();
    }
    json11::Json::object pin{
        {"identifier", zopUtilities::cUUID::generate().toString().toStdString()},
        {"color", json11::Json::array{255, 0, 0}},
        {"direction", node["rotation"]},
        {"position", node["translation"]},
        {"label", json11::Json::object{{"name", name}}},
    };
    if (structureId != 0)
        pin["structureId"] = structureId;
    return pin;
}

} // namespace

uint16_t parseUnsignedShort(zopCore::cString const& text, bool hexadecimal)
{
    if (text.isEmpty())
        return 0;
    std::istringstream in(text.toStdString());
    if (hexadecimal)
        in >> std::hex;
    // A failed extraction stores 0 when no number begins the text and the
    // largest value when the number is too large.
    unsigned short value = 0;
    in >> value;
    return value;
}

uint16_t structureIdFromNodeName(std::string const& name)
{
    if (name.empty() || std::tolower(static_cast<unsigned char>(name[0])) != 'm')
        return 0;
    std::string digits;
    for (size_t i = 1; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i)
        digits += name[i];
    size_t const first = digits.find_first_not_of('0');
    digits = first == std::string::npos ? std::string() : digits.substr(first);
    uint16_t const id = parseUnsignedShort(zopCore::cString(digits), false);
    return std::to_string(id) == digits ? id : 0;
}

json11::Json::array pinsFromGLTF(json11::Json const& gltf)
{
    json11::Json::array pins;
    for (json11::Json const& node : gltf["nodes"].array_items())
        if (isPinNode(node))
            pins.push_back(makePin(node));
    return pins;
}

bool convertGLTFFile(zopIO::cFile const& gltf, zopIO::cFile const& output,
                     PinsFileErrorCallback const& onError)
{
    return writePinsFile(pinsFromGLTF(zopIO::parseJSONFile(gltf)), output, onError);
}

std::vector<std::filesystem::path> findGLTFFiles(std::filesystem::path const& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    {
        std::string extension = it->path().extension().string();
        for (char& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (extension == ".gltf" && it->is_regular_file(error))
            files.push_back(it->path());
    }
    return files;
}

void convertGLTFFolder(std::filesystem::path const& folder, PinsFileQuestion const& ask)
{
    std::vector<PinsFileJob> jobs;
    for (std::filesystem::path const& gltf : findGLTFFiles(folder))
    {
        std::filesystem::path const output = gltf.parent_path() / (gltf.stem().string() + "-pins.json");
        jobs.push_back([gltf, output](PinsFileErrorCallback const& onError)
                       { return convertGLTFFile(gltf.string().c_str(), output.string().c_str(), onError); });
    }
    runPinsFileJobs(jobs, "Save Pin Error - Continue?", ask);
}

} // namespace Quoravex
