/*
 * Reads pins documents from files or archive entries into a pin set. Both loaders hand each parsed
 * document to readDatasetPinsDocument, which checks the version, tests every pin with pinFault and
 * loads the accepted ones in one call. A bad pin costs only itself and a log line, while a wrong
 * version throws and ends the loading. Documents read earlier keep their pins in the set, and
 * later ones are checked against them for repeated ids.
 */
#include "volumeapp/DatasetPinsFile.h"

#include "core/cExceptionBase.h"
#include "core/cVersion.h"
#include "crypto/cZipEntryCollection.h"
#include "io/JSON.h"
#include "io/cFile.h"
#include "io/cFileIterator.h"
#include "platform/foundation/SystemLog.h"
#include "volumeapp/cMorphidexPinSet.h"
#include "volumeapp/cPin.h"

#include <cctype>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace zopVolumeApp
{

namespace
{

zopCore::cVersion const& supportedVersion()
{
    static zopCore::cVersion const version(zopCore::cString("1.0"));
    return version;
}

// Eight, four, four, four and twelve hexadecimal digits, joined by dashes.
bool isWellFormedUUID(std::string const& text)
{
    // The length is 32 digits plus 4 dashes. Checking it first also keeps the dash positions below
    // within the text.
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        bool const dash = i == 8 || i == 13 || i == 18 || i == 23;
        // isxdigit is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes, hence the cast.
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

bool isFinite(zopMath::Vector3<float> const& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Why a pin of a document is refused, or empty when it is kept. A value the
// pin gives must be usable: a pinId (or identifier) in the UUID form and not
// given before, a structure id within 16 bits, a finite position and a finite,
// non-zero direction.
std::string pinFault(json11::Json const& element, cPinSet const& pinSet, std::set<std::string>& seenIds)
{
    // The order of the tests matters: the id's form is checked before a pin is built from the
    // element, and the id is noted as seen only at the end.
    if (!element.is_object())
        return "it is not an object";
    // "pinId" wins over "identifier" when both are given. A pin with neither passes, but an empty
    // text or a number is refused.
    json11::Json const& id = element["pinId"].is_null() ? element["identifier"] : element["pinId"];
    if (!id.is_null() && (!id.is_string() || !isWellFormedUUID(id.string_value())))
        return "its pinId is empty or malformed";
    json11::Json const& structure = element["id"].is_null() ? element["structureId"] : element["id"];
    // 12.5 fails because its floor is 12, and 65536 fails the range. A structure id that is not a
    // number is not judged here.
    if (structure.is_number() && !(structure.number_value() >= 0 && structure.number_value() <= 65535 &&
                                   std::floor(structure.number_value()) == structure.number_value()))
        return "its structure id is not a whole number from 0 to 65535";
    // The pin is built so that the tests see the float values it will really hold: a number such
    // as 1e300 is finite in the document but too large for a float.
    cPin const pin(kPinSetTypeDataset, element);
    if (!element["position"].is_null() && !isFinite(pin.getPosition()))
        return "its position is not finite";
    zopMath::Vector3<float> const direction = pin.getDirection();
    // A direction the document leaves out is not tested, so whatever the pin uses by default is
    // accepted.
    if (!element["direction"].is_null() && (!isFinite(direction) || direction.length() == 0))
        return "its direction is zero or not finite";
    // The seen ids catch a repeat within this document, whose pins are not in the set yet; findPin
    // catches an id already in the set. Because the insert comes after the other tests, a pin
    // refused for another reason does not block a later one with the same id.
    if (id.is_string() && (!seenIds.insert(id.string_value()).second || pinSet.findPin(pin.getPinId())))
        return "its pinId " + id.string_value() + " is given twice";
    return {};
}

} // namespace

void readDatasetPinsDocument(cMorphidexPinSet& pinSet, json11::Json const& document,
                             zopCore::cString const& name)
{
    json11::Json const& versionText = document["version"];
    // A missing or non-text version, such as the number 1.0, becomes "0.1", which lies below the
    // supported version and is refused below.
    zopCore::cVersion const version(
        zopCore::cString(versionText.is_string() ? versionText.string_value() : "0.1"));
    zopCore::cVersion const& lower = supportedVersion();
    zopCore::cVersion const& upper = supportedVersion();
    if (version < lower || version > upper)
        throw zopCore::cExceptionBase(zopCore::cString("Invalid pin file version: expecting ") +
                                      lower.toString() + " - " + upper.toString() + ", found " +
                                      version.toString() + ". " + name);
    // A pin that cannot be used is left out with a log line; the others load.
    json11::Json::array usable;
    std::set<std::string> seenIds;
    // json11 gives an empty array when "pins" is missing or not an array, so such a document adds
    // nothing and raises no error.
    json11::Json::array const& pins = document["pins"].array_items();
    for (size_t n = 0; n < pins.size(); ++n)
    {
        // The log counts pins from 1, so the element at index 0 is reported as pin 1.
        std::string const fault = pinFault(pins[n], pinSet, seenIds);
        if (fault.empty())
            usable.push_back(pins[n]);
        else
            platform::foundation::writeSystemLog("Pin " + std::to_string(n + 1) + " of pins file " +
                                                 name.toStdString() + " is left out: " + fault + ".");
    }
    // Loading waits until all pins are checked, since loading them one by one would make findPin
    // see this document's own pins.
    pinSet.loadPins(usable);
}

void loadDatasetPinsFiles(cMorphidexPinSet& pinSet, zopIO::cUNCPath const& path,
                          zopIO::cPath const& datasetFolder)
{
    // A path to a single file is used as it stands, whatever its extension; the ".json" filter
    // applies to folders only.
    std::vector<zopIO::cUNCPath> paths{path};
    if (path.isDirectoryPath())
        paths = zopIO::cFileIterator(
                    zopIO::cFile(path),
                    [](zopIO::cFile const& file)
                    { return file.isDirectory() || file.getPath().toString().endsWith(".json"); },
                    zopIO::cFileIterator::kRecursive)
                    .getPaths();
    for (zopIO::cUNCPath const& documentPath : paths)
    {
        zopIO::cFile const file(documentPath);
        if (!file.exists() || file.isDirectory())
            continue;
        // The location is checked before parsing, so a document outside the dataset folder adds no
        // pins.
        if (!zopIO::liesInsideAfterLinks(datasetFolder, documentPath.getPath()))
        {
            zopCore::cString const message = zopCore::cString::format(
                "Dataset path '%s' is absolute or leaves the dataset folder.", documentPath.toString());
            // The file named by the dataset fails the pins; one of its folder is
            // left out alone.
            if (paths.size() == 1)
                throw zopCore::cExceptionBase(message);
            platform::foundation::writeSystemLog("Dataset pins file left out: " + message.toStdString());
            continue;
        }
        readDatasetPinsDocument(pinSet, zopIO::parseJSONFile(file), documentPath.toString());
    }
}

void loadDatasetPinsEntries(cMorphidexPinSet& pinSet, zopIO::cZipEntryCollection& archive,
                            zopCore::cString const& folder)
{
    zopCore::cString const trimmed = folder.endsWith("/") ? folder.substring(0, folder.length() - 2) : folder;
    for (zopIO::cZipEntry const* entry : archive.getEntriesInFolder(trimmed))
    {
        // Directories and empty entries hold no document, and parsing an empty one could not give
        // a valid result.
        if (entry->isDirectory() || entry->getSize() <= 0)
            continue;
        std::shared_ptr<zopIO::cInputStream> const stream = archive.openEntryStream(*entry);
        // An entry that gives no stream is passed over silently, unlike one with an unsupported
        // version, whose exception leaves this loop.
        if (!stream)
            continue;
        readDatasetPinsDocument(pinSet, zopIO::parseJSONStream(stream), entry->getFileName());
    }
}

} // namespace zopVolumeApp
