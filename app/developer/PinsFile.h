#pragma once

#include "app/developer/PinDocuments.h"
#include "core/cString.h"
#include "io/cFile.h"
#include "json11.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace zopVolumeApp
{
class cPin;
}

namespace Quoravex
{

// Pins files: JSON documents of developer-made pins, {"pins": [...],
// "version": "1.0"}, in the indented JSON form. A pin holds "color",
// "direction", "identifier", an optional "label" {"name"}, "position" and an
// optional "structureId". The application never loads them.

// Bounds of the developer documents read here (pins files and glTF files), far
// above any real one: a dataset's pins file holds a few thousand pins of about
// 300 bytes each. A larger file is refused before it is read, since parsing
// takes many times a document's size in memory; a document of more pins (or
// glTF pin nodes) is refused before they are made. Both with a message.
inline constexpr int64_t kMaximumPinDocumentBytes = int64_t(16) << 20;
inline constexpr size_t kMaximumPinsInADocument = 50000;

// The document of a developer file, within the size bound above; throws
// zopCore::cExceptionBase with a message naming the file otherwise.
json11::Json readPinDocument(zopIO::cFile const& file);
// Throws zopCore::cExceptionBase naming the file when the count is over the
// pins bound above.
void checkPinCount(size_t count, zopIO::cFile const& file);

// Receives the message of a failed write.
using PinsFileErrorCallback = std::function<void(zopCore::cString const&)>;

// Writes the pins as a pins document. The file is replaced only when the whole
// text was written (a temporary sibling is renamed over it), so a failed write
// leaves the old file as it was. A failure gives "The pin file "<path>" was not
// saved; the file is as it was. <reason>" to the callback, or without one to a
// "Save Pin Error" message box, and answers false.
bool writePinsFile(json11::Json::array const& pins, zopIO::cFile const& file,
                   PinsFileErrorCallback const& onError = {});

// A pin of the application as a pins-file pin: its colour in bytes, its
// direction and position, its identifier, its structure id (when it has one)
// and its label, kept only where it differs from the structure's English name.
json11::Json pinRecord(zopVolumeApp::cPin const& pin);

// Reads the input pins document, repairs its pins and writes them to the output
// (which may be the input). Throws the JSON reader's exception when the input
// cannot be read or parsed, before anything is written.
bool processPinFile(zopIO::cFile const& input, zopIO::cFile const& output,
                    PinsFileErrorCallback const& onError = {});

// The buttons of a pins-file message: Yes (answer 1, go on) and No (answer 2,
// stop) for a failed write in a run over several files; OK alone for a failure
// that is only told.
inline constexpr int kPinsFileGoOnOrStop = 2;
inline constexpr int kPinsFileNotice = 4;

// Tells the user a message under a headline with the buttons of the option set;
// answers the choice.
using PinsFileQuestion =
    std::function<int(zopCore::cString const& headline, zopCore::cString const& message, int optionSet)>;

// The message as an error's message box without parent window.
int askInOptionPane(zopCore::cString const& headline, zopCore::cString const& message, int optionSet);

// One file's work in a run over several files: it writes through the callback.
using PinsFileJob = std::function<bool(PinsFileErrorCallback const& onError)>;

// Runs the jobs in order. A failed write asks Yes or No under the headline and
// No (answer 2) stops; a job that throws (a file that cannot be read or parsed)
// is told under "Pin File Error" and stops the run.
void runPinsFileJobs(std::vector<PinsFileJob> const& jobs, zopCore::cString const& headline,
                     PinsFileQuestion const& ask);

// "Add Identifier to Pins" over the chosen files, in order: each is repaired in
// place. A failed write asks "Save Pin File Error - Continue?" and answer 2
// stops. A file that cannot be read or parsed is reported under "Pin File
// Error" and stops the run; the files after it are left as they are.
void processPinFiles(std::vector<zopIO::cFile> const& files, PinsFileQuestion const& ask = askInOptionPane);

} // namespace Quoravex
