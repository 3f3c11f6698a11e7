/*
 * Builds pin JSON from two sources: glTF nodes, filtered by shape and given a structure id read
 * from their names, and existing pins, rebuilt with a fixed set of members. Both routes ask the
 * term database for the structure's English name, so the same input can give other labels when
 * another database, or none, is published.
 */
#include "app/developer/PinDocuments.h"

#include "app/base/QRXProperty.h"
#include "morphidex/cMorphidex.h"
#include "morphidex/cStructure.h"
#include "utilities/cUUID.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <sstream>
#include <string>

namespace Quoravex
{

namespace
{

// The English names of structures, by the term database's language index.
constexpr int kEnglish = 2;

// Fetched from the property store at each use, and null when none is published, so callers test it
// first.
std::shared_ptr<zopMorphidex::cMorphidex> termDatabase()
{
    return QRXPropertyStore::getProperty<std::shared_ptr<zopMorphidex::cMorphidex>>(QRXProperty::kMorphidex);
}

bool isPinNode(json11::Json const& node)
{
    // A missing member reads as null in json11, so absent and explicit null count alike. A bare
    // group node with a rotation but no scale is no pin.
    return node.is_object() && node["mesh"].is_null() && node["camera"].is_null() &&
           !node["rotation"].is_null() && !node["scale"].is_null();
}

json11::Json makePin(json11::Json const& node)
{
    std::string name = node["name"].is_string() ? node["name"].string_value() : std::string();
    uint16_t const structureId = structureIdFromNodeName(name);
    if (structureId != 0)
    {
        // An id unknown to the database stays in the pin, with the node's own name as label.
        auto const morphidex = termDatabase();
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
    // 0 stands for no structure and is left out instead of written.
    if (structureId != 0)
        pin["structureId"] = structureId;
    return pin;
}

// A label follows a known structure when its name is the structure's English
// name, or when the pin has no label at all: the repair's own output for such
// a pin, so that a second repair changes nothing.
bool labelFollowsStructure(json11::Json const& source)
{
    auto const morphidex = termDatabase();
    // False makes repairPin keep the label, so nothing is lost while names cannot be compared.
    if (!morphidex)
        return false;
    auto const id = static_cast<uint16_t>(source["structureId"].int_value());
    auto const structure = morphidex->getStructure(id);
    if (!structure)
        return false;
    json11::Json const& label = source["label"];
    if (label.is_null())
        return true;
    json11::Json const& name = label["name"];
    return name.is_string() && structure->getName(kEnglish).toStdString() == name.string_value();
}

} // namespace

json11::Json repairPin(json11::Json const& source)
{
    // A member the source lacks comes out as null, because json11 answers null for a missing key.
    json11::Json::object pin{
        {"color", source["color"]},
        {"direction", source["direction"]},
        {"identifier", source["identifier"].is_string()
                           ? source["identifier"]
                           : json11::Json(zopUtilities::cUUID::generate().toString().toStdString())},
        {"position", source["position"]},
        {"structureId", source["structureId"]},
    };
    // With neither a label nor a known structure this gives {"name": null}, which a second repair
    // reproduces.
    if (!labelFollowsStructure(source))
        pin["label"] = json11::Json::object{{"name", source["label"]["name"]}};
    return pin;
}

uint16_t parseUnsignedShort(zopCore::cString const& text, bool hexadecimal)
{
    // The flag decides what counts as a digit: "ff" gives 255 with it and 0 without.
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
    // Leading zeros must go before the comparison below: "0042" becomes "42". All zeros become an
    // empty text, which parses to 0.
    size_t const first = digits.find_first_not_of('0');
    digits = first == std::string::npos ? std::string() : digits.substr(first);
    uint16_t const id = parseUnsignedShort(zopCore::cString(digits), false);
    // Printing the id back detects overflow: "70000" parses to 65535, which differs from the
    // digits, so the answer is 0, while "65535" itself passes.
    return std::to_string(id) == digits ? id : 0;
}

json11::Json::array pinsFromGLTF(json11::Json const& gltf)
{
    json11::Json::array pins;
    // A document whose "nodes" is missing or no array yields no pins, as array_items is then
    // empty.
    for (json11::Json const& node : gltf["nodes"].array_items())
        if (isPinNode(node))
            pins.push_back(makePin(node));
    return pins;
}

size_t countPinNodes(json11::Json const& gltf)
{
    auto const& nodes = gltf["nodes"].array_items();
    // Sharing isPinNode with pinsFromGLTF keeps the count equal to the number of pins made,
    // without generating identifiers or looking up names.
    return static_cast<size_t>(std::count_if(nodes.begin(), nodes.end(), isPinNode));
}

} // namespace Quoravex
