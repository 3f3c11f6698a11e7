#pragma once

#include "app/developer/PinsFile.h"
#include "io/cFile.h"

#include <filesystem>
#include <vector>

namespace Quoravex
{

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
