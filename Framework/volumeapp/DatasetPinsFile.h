#pragma once

#include "core/cString.h"
#include "io/cUNCPath.h"

#include "json11.hpp"

namespace zopIO
{
class cZipEntryCollection;
}

namespace zopVolumeApp
{

class cMorphidexPinSet;

// Checks the "version" of a dataset pins document (a document without a version
// string counts as 0.1; only 1.0 is read) and adds its "pins" to the set. Any
// other version throws zopCore::cExceptionBase naming the document, before a
// single pin is added.
void readDatasetPinsDocument(cMorphidexPinSet& pinSet, json11::Json const& document,
                             zopCore::cString const& name);

// Reads the pins document at the path, or, for a folder path, every ".json"
// file in the folder and its sub-folders. Files that do not exist are skipped; a
// document that does not parse or has another version, or that a symbolic link
// places outside the dataset folder, stops the reading with an error naming it,
// after the documents before it have added their pins.
void loadDatasetPinsFiles(cMorphidexPinSet& pinSet, zopIO::cUNCPath const& path,
                          zopIO::cPath const& datasetFolder);

// Reads every non-empty entry that lies directly in the archive folder (its
// path with or without the closing separator), in archive order, as a pins
// document named by the entry's file name. Errors stop the reading as above.
void loadDatasetPinsEntries(cMorphidexPinSet& pinSet, zopIO::cZipEntryCollection& archive,
                            zopCore::cString const& folder);

} // namespace zopVolumeApp
