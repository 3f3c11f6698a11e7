/*
 * Carries a few values from an older XML preferences file into the current store. The root's
 * children are walked in document order: two hash properties are stored as strings, and a "shared
 * states" element is handed to the second function, which collects its links and needs a
 * JSON-backed store.
 */
#include "app/shell/PreferencesMigration.h"

#include "io/XML.h"
#include "utilities/cPreferencesJSON.h"

#include <cstring>
#include <string>

namespace Quoravex
{

namespace
{
std::string attribute(zopIO::XMLElement const& element, char const* name)
{
    // An absent attribute comes back as null, from which a std::string must not be constructed, so
    // it is read as empty text.
    char const* value = element.Attribute(name);
    return value ? std::string(value) : std::string();
}
} // namespace

void migrateVersion5Preferences(zopIO::cFile const& file,
                                std::shared_ptr<zopUtilities::cPreferences> const& store)
{
    if (!store || !file.exists())
        return;
    auto const document = zopIO::parseXMLFile(file);
    zopIO::XMLElement const* root = document ? document->RootElement() : nullptr;
    if (!root || std::strcmp(root->Name(), "SerializedObjects") != 0)
        return;
    for (auto const* element = root->FirstChildElement(); element; element = element->NextSiblingElement())
    {
        std::string const property = attribute(*element, "property");
        if (property == "EULAHash" || property == "WhatsNewHash")
            store->setPreference(zopCore::cString(property), zopCore::cString(attribute(*element, "value")));
        else if (property == "shared states")
            migrateVersion5SharedStates(*element, store);
    }
}

void migrateVersion5SharedStates(zopIO::XMLElement const& element,
                                 std::shared_ptr<zopUtilities::cPreferences> const& store)
{
    json11::Json::array links;
    for (auto const* uri = element.FirstChildElement("URI"); uri; uri = uri->NextSiblingElement("URI"))
        links.emplace_back(attribute(*uri, "value"));
    // With another kind of store the cast gives null and the links are dropped, while the hashes
    // are still stored.
    auto* const json = dynamic_cast<zopUtilities::cPreferencesJSON*>(store.get());
    if (links.empty() || !json)
        return;
    json->setJSON(zopCore::cString("sharedStates"), links);
    json->flush();
}

} // namespace Quoravex
