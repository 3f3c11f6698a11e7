#pragma once

#include <string>
#include <utility>
#include <vector>

namespace phantom
{

// The packed-file container "ZOP_PackedFile" as the project's reader reads it
// (docs/formats/packed-file.md): magic, version 1, entry count, an index of
// (name length, name, offset, size) entries, then the entries' bytes in index
// order. The project has a reader only; this writer is the generator's own,
// and the project's reader cross-checks it.
std::string packFiles(std::vector<std::pair<std::string, std::string>> const& namedFiles);

// The body dataset with its models in "models/models.pak" (no "modelIds": the ids
// come from the packed files' names), written into variants/phantom-body-pak;
// signed when a key folder is given.
void writePakVariant(std::string const& out, std::string const& keyFolder);

} // namespace phantom
