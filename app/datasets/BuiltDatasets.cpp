/*
 * Chooses the folder that cDownloadedDatasetManager holds as its embedded datasets. The setting is
 * shared: useBuiltDatasets() sets it unconditionally and also registers the configuration
 * preferences, while useShippedDatasets() fills it only if it is still empty.
 */
#include "app/datasets/BuiltDatasets.h"

#include "app/datasets/cDownloadedDatasetManager.h"
#include "io/cSystemLocation.h"
#include "utilities/cPreferences.h"
#include "utilities/cPreferencesJSON.h"

namespace Quoravex
{

void useBuiltDatasets(zopIO::cFile const& phantomFolder)
{
    zopIO::cUNCPath const folder = phantomFolder.getAbsolutePath();
    zopIO::cFile const configuration(
        zopIO::cUNCPath(folder, zopIO::cPath("config/deployment-preferences.json")));
    zopUtilities::cPreferences::registerPreferences(
        zopUtilities::cPreferences::kConfigurationLocation, zopUtilities::cPreferences::getDefaultFileName(),
        std::make_shared<zopUtilities::cPreferencesJSON>(configuration, true));
    cDownloadedDatasetManager::setEmbeddedDatasets(
        zopIO::cFile(zopIO::cUNCPath(folder, zopIO::cPath("disk/"))));
}

void useShippedDatasets()
{
    // An earlier choice wins, so a second call after a successful one changes nothing either.
    if (!cDownloadedDatasetManager::getEmbeddedDatasets().getPath().isEmpty())
        return;
    zopIO::cFile const shipped(
        zopIO::cUNCPath(zopIO::cSystemLocation::getLocation(zopIO::cSystemLocation::kResourceFolder),
                        zopIO::cPath("datasets/")));
    // Without this check a missing folder would be recorded and make later calls return early.
    if (shipped.isDirectory())
        cDownloadedDatasetManager::setEmbeddedDatasets(shipped);
}

} // namespace Quoravex
