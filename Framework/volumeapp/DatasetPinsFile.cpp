#include "volumeapp/DatasetPinsFile.h"

#include "core/cExceptionBase.h"
#include "core/cVersion.h"
#include "crypto/cZipEntryCollection.h"
#include "io/JSON.h"
#include "io/cFile.h"
#include "io/cFileIterator.h"
#include "volumeapp/cMorphidexPinSet.h"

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

} // namespace

void readDatasetPinsDocument(cMorphidexPinSet& pinSet, json11::Json const& document,
                             zopCore::cString const& name)
{
    json11::Json const& versionText = document["version"];
    zopCore::cVersion const version(
        zopCore::cString(versionText.is_string() ? versionText.string_value() : "0.1"));
    zopCore::cVersion const& lower = supportedVersion();
    zopCore::cVersion const& upper = supportedVersion();
    if (version < lower || version > upper)
        throw zopCore::cExceptionBase(zopCore::cString("Invalid pin file version: expecting ") +
                                      lower.toString() + " - " + upper.toString() + ", found " +
                                      version.toString() + ". " + name);
    pinSet.loadPins(document["pins"]);
}

void loadDatasetPinsFiles(cMorphidexPinSet& pinSet, zopIO::cUNCPath const& path)
{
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
        readDatasetPinsDocument(pinSet, zopIO::parseJSONFile(file), documentPath.toString());
    }
}

void loadDatasetPinsEntries(cMorphidexPinSet& pinSet, zopIO::cZipEntryCollection& archive,
                            zopCore::cString const& folder)
{
    zopCore::cString const trimmed = folder.endsWith("/") ? folder.substring(0, folder.length() - 2) : folder;
    for (zopIO::cZipEntry const* entry : archive.getEntriesInFolder(trimmed))
    {
        if (entry->isDirectory() || entry->getSize() <= 0)
            continue;
        std::shared_ptr<zopIO::cInputStream> const stream = archive.openEntryStream(*entry);
        if (!stream)
            continue;
        readDatasetPinsDocument(pinSet, zopIO::parseJSONStream(stream), entry->getFileName());
    }
}

} // namespace zopVolumeApp
