#include "volumeapp/DatasetPinsFile.h"

#include "core/cExceptionBase.h"
#include "core/cVersion.h"
#include "volumeapp/cMorphidexPinSet.h"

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

} // namespace zopVolumeApp
