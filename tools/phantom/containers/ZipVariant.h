#pragma once

#include <string>

namespace phantom
{

// The body dataset with its models in "models/models.zip" (no "modelIds": the ids come from the
// entry names) and its mask as "volumes/masks.zip/labels.vol", written through the project's own
// ZIP writer into variants/phantom-body-zip; signed when a key folder is given.
void writeZipVariant(std::string const& out, std::string const& keyFolder);

} // namespace phantom
