#pragma once

#include "app/developer/PinsFile.h"
#include "core/cString.h"
#include "io/cFile.h"
#include "json11.hpp"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Quoravex
{

// The text as an unsigned 16-bit number (decimal, or hexadecimal with the
// flag): leading white space skipped, reading up to the first character that
// cannot continue the number; 0 for an empty text or one that does not begin
// with a number, 65535 for a larger value.
uint16_t parseUnsignedShort(zopCore::cString const& text, bool hexadecimal);

// The structure id a glTF node name such as "M1234" or "m0042_left" names: the
// digits after the leading letter m (either case), leading zeros dropped; 0
// when there is none or it is out of range.
uint16_t structureIdFromNodeName(std::string const& name);

// The pins of a glTF document: one per top-level node without mesh or camera
// that has a rotation and a scale, with a new identifier, red colour, the
// node's rotation as direction and translation as position, and the node's
// name as label (the English structure name when the name gives a known
// structure id of the term database, QRXProperty 0).
json11::Json::array pinsFromGLTF(json11::Json const& gltf);

// Reads the glTF file and writes its pins as a pins file. Throws the JSON
// reader's exception when the glTF file cannot be read or parsed.
bool convertGLTFFile(zopIO::cFile const& gltf, zopIO::cFile const& output,
                     PinsFileErrorCallback const& onError = {});

// The glTF files below the folder, through every subfolder, whose extension is
// "gltf" in any case, in the order of the file system's enumeration.
std::vector<std::filesystem::path> findGLTFFiles(std::filesystem::path const& folder);

// "Convert GLTF to Pins (Multiple)": converts each glTF file below the folder
// into "<base name>-pins.json" beside it. A failed write asks "Save Pin Error -
// Continue?" (answer 2 stops); an unreadable glTF file is reported and stops.
void convertGLTFFolder(std::filesystem::path const& folder, PinsFileQuestion const& ask = askInOptionPane);

} // namespace Quoravex
