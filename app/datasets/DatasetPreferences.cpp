#include "app/datasets/DatasetPreferences.h"

#include "core/cExceptionBase.h"
#include "platform/foundation/SystemLog.h"
#include "utilities/cPreferencesJSON.h"

namespace Quoravex
{

namespace
{

zopCore::cString const kDatasetsLoadedKey("datasetsLoaded");

} // namespace

std::shared_ptr<zopUtilities::cPreferences> datasetUserPreferences()
{
    try
    {
        return zopUtilities::cPreferences::getUserPreferences();
    }
    catch (zopCore::cExceptionBase const& error)
    {
        platform::foundation::writeSystemLog("Datasets: no user preferences (" +
                                             error.getMessage().toStdString() + ")");
        return nullptr;
    }
}

json11::Json configurationValue(zopCore::cString const& key)
{
    auto store = std::dynamic_pointer_cast<zopUtilities::cPreferencesJSON>(
        zopUtilities::cPreferences::getPreferences(zopUtilities::cPreferences::kConfigurationLocation));
    return store ? store->getJSON(key) : json11::Json();
}

bool readDatasetsLoaded()
{
    std::shared_ptr<zopUtilities::cPreferences> store = datasetUserPreferences();
    return !store || store->getBool(kDatasetsLoadedKey, true);
}

void writeDatasetsLoaded(bool loaded)
{
    if (std::shared_ptr<zopUtilities::cPreferences> store = datasetUserPreferences())
        store->setBool(kDatasetsLoadedKey, loaded);
}

} // namespace Quoravex
