#include "app/developer/PinsFile.h"

#include "app/shell/QRXProperty.h"
#include "core/cExceptionBase.h"
#include "io/JSON.h"
#include "io/cAtomicFileOutputStream.h"
#include "morphidex/Languages.h"
#include "morphidex/cMorphidex.h"
#include "morphidex/cStructure.h"
#include "ui/cOptionPane.h"
#include "utilities/cUUID.h"

#include <cstdint>
#include <string>

namespace Quoravex
{

namespace
{

// The English names of structures, by the term database's language index.
constexpr int kEnglish = 2;

void writeText(std::string const& text, zopIO::cFile const& file)
{
    zopIO::cAtomicFileOutputStream output(file);
    int const written = output.write(text.data(), static_cast<int>(text.size()));
    if (written != static_cast<int>(text.size()))
        throw zopCore::cExceptionBase("Short write to " + file.getAbsolutePath().toString());
    output.close();
}

// A label follows a known structure when its name is the structure's English
// name, or when the pin has no label at all: the repair's own output for such
// a pin, so that a second repair changes nothing.
bool labelFollowsStructure(json11::Json const& source)
{
    auto const morphidex =
        QRXPropertyStore::getProperty<std::shared_ptr<zopMorphidex::cMorphidex>>(QRXProperty::kMorphidex);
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

bool writePinsFile(json11::Json::array const& pins, zopIO::cFile const& file,
                   PinsFileErrorCallback const& onError)
{
    json11::Json const document = json11::Json::object{{"pins", pins}, {"version", "1.0"}};
    try
    {
        writeText(zopIO::formatIndentedJSON(document), file);
        return true;
    }
    catch (zopCore::cExceptionBase const& error)
    {
        zopCore::cString const message =
            "Pin file not saved (" + file.getAbsolutePath().toString() + ") - " + error.getMessage();
        if (onError)
            onError(message);
        else
            zopUI::cOptionPane::showOptionPane(nullptr, "Save Pin Error", message, 4, 1);
        return false;
    }
}

json11::Json repairPin(json11::Json const& source)
{
    json11::Json::object pin{
        {"color", source["color"]},
        {"direction", source["direction"]},
        {"identifier", source["identifier"].is_string()
                           ? source["identifier"]
                           : json11::Json(zopUtilities::cUUID::generate().toString().toStdString())},
        {"position", source["position"]},
        {"structureId", source["structureId"]},
    };
    if (!labelFollowsStructure(source))
        pin["label"] = json11::Json::object{{"name", source["label"]["name"]}};
    return pin;
}

bool processPinFile(zopIO::cFile const& input, zopIO::cFile const& output,
                    PinsFileErrorCallback const& onError)
{
    json11::Json const document = zopIO::parseJSONFile(input);
    json11::Json::array pins;
    for (json11::Json const& source : document["pins"].array_items())
        pins.push_back(repairPin(source));
    return writePinsFile(pins, output, onError);
}

int askInOptionPane(zopCore::cString const& headline, zopCore::cString const& message)
{
    return zopUI::cOptionPane::showOptionPane(nullptr, headline, message, 2, 1);
}

void runPinsFileJobs(std::vector<PinsFileJob> const& jobs, zopCore::cString const& headline,
                     PinsFileQuestion const& ask)
{
    for (PinsFileJob const& job : jobs)
    {
        int answer = 1;
        try
        {
            job([&](zopCore::cString const& message) { answer = ask(headline, message); });
        }
        catch (zopCore::cExceptionBase const& error)
        {
            // A menu handler must not let the failure end the application.
            ask("Pin File Error", error.getMessage());
            return;
        }
        if (answer == 2)
            return;
    }
}

void processPinFiles(std::vector<zopIO::cFile> const& files, PinsFileQuestion const& ask)
{
    std::vector<PinsFileJob> jobs;
    for (zopIO::cFile const& file : files)
        jobs.push_back([file](PinsFileErrorCallback const& onError)
                       { return processPinFile(file, file, onError); });
    runPinsFileJobs(jobs, "Save Pin File Error - Continue?", ask);
}

} // namespace Quoravex
