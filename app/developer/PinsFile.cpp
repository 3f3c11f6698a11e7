/*
 * Carries pins between the application, JSON values and files on disk, and runs such work over
 * several files. Reading refuses oversized documents by exception, while a failed save is caught
 * and becomes a message and a false result. The run over several jobs joins both paths: a save
 * message becomes a question whose answer may stop it, and an exception is told and ends it. Pins
 * pass through repairPin both when taken from the application and when read from a file, so both
 * kinds come out in one form.
 */
#include "app/developer/PinsFile.h"

#include "core/cExceptionBase.h"
#include "io/JSON.h"
#include "io/cAtomicFileOutputStream.h"
#include "io/cFolderLock.h"
#include "ui/cOptionPane.h"
#include "volumeapp/cPin.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Quoravex
{

namespace
{

// Writers of the file hold its folder's lock while their temporary exists, so
// that one found under the lock is a save whose process was killed: it is
// removed before the new one is written.
void writeText(std::string const& text, zopIO::cFile const& file)
{
    // Declared before the stream so that it is destroyed after it: the folder stays locked until
    // the stream and its temporary are done with.
    std::optional<zopIO::cFolderLock> lock;
    // When this test fails no lock is taken and no stale save removed, but the stream below is
    // still tried.
    if (file.createDirectories() && !file.isDirectory())
    {
        lock.emplace(std::filesystem::path(file.localPath()).parent_path().string());
        zopIO::removeStaleSaves(file.localPath());
    }
    zopIO::cAtomicFileOutputStream output(file);
    // A write the file did not take whole fails the close, with the system's reason.
    output.write(text.data(), static_cast<int>(text.size()));
    // Closed here, inside the caller's try block, so that a failure reaches writePinsFile as an
    // exception.
    output.close();
}

} // namespace

json11::Json readPinDocument(zopIO::cFile const& file)
{
    // A file of exactly 16777216 bytes is still read. The shift by 20 turns the bound into the 16
    // MiB of the message.
    if (file.getSize() > kMaximumPinDocumentBytes)
        throw zopCore::cExceptionBase(file.getAbsolutePath().toString() + " is larger than the " +
                                      zopCore::cString(std::to_string(kMaximumPinDocumentBytes >> 20)) +
                                      " MiB a pins document may take; it is not read.");
    // The bound holds also for a file that grows while it is read.
    return zopIO::parseJSONFile(file, kMaximumPinDocumentBytes);
}

void checkPinCount(size_t count, zopIO::cFile const& file)
{
    // The bound itself is allowed: 50000 pins pass and 50001 throw.
    if (count > kMaximumPinsInADocument)
        throw zopCore::cExceptionBase(file.getAbsolutePath().toString() + " holds " +
                                      zopCore::cString(std::to_string(count)) + " pins, more than the " +
                                      zopCore::cString(std::to_string(kMaximumPinsInADocument)) +
                                      " a pins document may hold; it is not read.");
}

bool writePinsFile(json11::Json::array const& pins, zopIO::cFile const& file,
                   PinsFileErrorCallback const& onError)
{
    json11::Json const document = json11::Json::object{{"pins", pins}, {"version", "1.0"}};
    // Formatting and saving share the try block, but only cExceptionBase becomes a message; other
    // exceptions pass to the caller.
    try
    {
        writeText(zopIO::formatIndentedJSON(document), file);
        return true;
    }
    catch (zopCore::cExceptionBase const& error)
    {
        zopCore::cString const message = "The pin file \"" + file.getAbsolutePath().toString() +
                                         "\" was not saved; the file is as it was. " + error.getMessage();
        // An empty std::function tests false. A given callback replaces the message box, so the
        // user is not told twice.
        if (onError)
            onError(message);
        else
            askInOptionPane("Save Pin Error", message, kPinsFileNotice);
        return false;
    }
}

json11::Json pinRecord(zopVolumeApp::cPin const& pin)
{
    // Clamping comes first so that a channel outside 0 to 1 stays within a byte: 1.2 gives 255,
    // and 0.5 gives 127.5, rounded to 128.
    auto const byte = [](float channel)
    { return int(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); };
    auto const numbers = [](zopMath::Vector3<float> const& v) { return json11::Json::array{v.x, v.y, v.z}; };
    zopMath::Color3<float> const color = pin.getColor();
    // An empty identifier is handed on as null, which makes repairPin generate a new one.
    zopCore::cString const identifier = pin.getPinId().toString();
    json11::Json::object source{
        {"color", json11::Json::array{byte(color.red), byte(color.green), byte(color.blue)}},
        {"direction", numbers(pin.getDirection())},
        {"identifier", identifier.isEmpty() ? json11::Json() : json11::Json(identifier.toStdString())},
        {"label", json11::Json::object{{"name", pin.getLabel().toStdString()}}},
        {"position", numbers(pin.getPosition())},
    };
    // 0 means no structure; without the member repairPin finds no id to compare the label with.
    if (pin.getStructureId() != 0)
        source["structureId"] = pin.getStructureId();
    // The repair drops a label that only repeats the structure's name.
    return repairPin(source);
}

bool processPinFile(zopIO::cFile const& input, zopIO::cFile const& output,
                    PinsFileErrorCallback const& onError)
{
    // The whole input is in memory before the output is opened, which is what lets both be the
    // same file.
    json11::Json const document = readPinDocument(input);
    checkPinCount(document["pins"].array_items().size(), input);
    json11::Json::array pins;
    // Only the pins are carried over: writePinsFile builds a new document, so other top-level
    // members of the input are dropped.
    for (json11::Json const& source : document["pins"].array_items())
        pins.push_back(repairPin(source));
    return writePinsFile(pins, output, onError);
}

int askInOptionPane(zopCore::cString const& headline, zopCore::cString const& message, int optionSet)
{
    return zopUI::cOptionPane::showOptionPane(nullptr, headline, message, zopUI::kMessageError, optionSet);
}

void runPinsFileJobs(std::vector<PinsFileJob> const& jobs, zopCore::cString const& headline,
                     PinsFileQuestion const& ask)
{
    for (PinsFileJob const& job : jobs)
    {
        // Reset to "go on" for each job, since a job that saves without trouble never calls the
        // callback and leaves it unchanged.
        int answer = 1;
        try
        {
            // The job's own result is ignored; only the answer given through the callback counts,
            // the last one if it is called repeatedly. The callback refers to local variables, so
            // a job must not keep it.
            job([&](zopCore::cString const& message)
                { answer = ask(headline, message, kPinsFileGoOnOrStop); });
        }
        catch (zopCore::cExceptionBase const& error)
        {
            // A menu handler must not let the failure end the application.
            ask("Pin File Error", error.getMessage(), kPinsFileNotice);
            return;
        }
        // Only 2 stops the run, so an answer other than Yes or No also goes on.
        if (answer == 2)
            return;
    }
}

void processPinFiles(std::vector<zopIO::cFile> const& files, PinsFileQuestion const& ask)
{
    std::vector<PinsFileJob> jobs;
    // Each job holds its own copy of the file and names it as both input and output. An empty list
    // makes no jobs and asks nothing.
    for (zopIO::cFile const& file : files)
        jobs.push_back([file](PinsFileErrorCallback const& onError)
                       { return processPinFile(file, file, onError); });
    runPinsFileJobs(jobs, "Save Pin File Error - Continue?", ask);
}

} // namespace Quoravex
