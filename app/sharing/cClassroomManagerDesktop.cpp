/*
 * Loads the list of classroom servers with a signed HTTP GET and adds one ad hoc server taken from
 * the command line or the preferences. getClassroomSettings gathers the addresses once, but passes
 * the credentials and options as functions that are called when a request needs them.
 * requestClassroomRegistry encodes the identifier, signs, downloads, and hands a 200 reply
 * together with the ad hoc server to setServersFromReply; the other outcomes end in
 * reportRegistryError. The request runs on the calling thread, and the methods here only read
 * mSettings.
 */
#include "app/sharing/cClassroomManagerDesktop.h"

#include "app/base/StoredSecret.h"
#include "app/datasets/DatasetPreferences.h"
#include "core/cApplication.h"
#include "networking/HTTPStatusCode.h"
#include "networking/cFileDownloader.h"
#include "networking/cHTTPHeader.h"
#include "networking/cHTTPResponse.h"
#include "networking/signRequestSigV4.h"
#include "utilities/cUtilityApplication.h"

#include <cstdlib>

namespace Quoravex
{

namespace
{

// A key that the user's store has wins even when its value is empty, so an empty user entry hides
// the installation's value. A configuration value that is not a string reads as empty.
zopCore::cString setting(std::shared_ptr<zopUtilities::cPreferences> const& user, char const* key)
{
    if (user && user->has(key))
        return user->getString(key, zopCore::cString());
    json11::Json const value = configurationValue(key);
    return value.is_string() ? zopCore::cString(value.string_value()) : zopCore::cString();
}

// The user's store first, then the installation's configuration store.
std::pair<std::string, std::string> storedCredentials(std::shared_ptr<zopUtilities::cPreferences> const& user)
{
    zopCore::cString const key("classrooms/accessKey");
    zopCore::cString stored = user ? user->getStringAtPath(key, zopCore::cString()) : zopCore::cString();
    // The fallback goes by emptiness here, unlike in setting(): an empty user entry lets the
    // installation's entry through.
    if (stored.isEmpty())
        if (auto const configuration = zopUtilities::cPreferences::getPreferences(
                zopUtilities::cPreferences::kConfigurationLocation))
            stored = configuration->getStringAtPath(key, zopCore::cString());
    zopCore::cString const text = recoverStoredSecret(stored);
    std::string error;
    // Text that does not parse leaves a null json11 value whose members read as empty strings, so
    // absent or damaged credentials give an empty pair instead of an exception.
    json11::Json const json = json11::Json::parse(text.toStdString(), error);
    return {json["id"].string_value(), json["secret"].string_value()};
}

zopCore::cString applicationOption(zopCore::cString const& name)
{
    auto const application =
        std::dynamic_pointer_cast<zopUtilities::cUtilityApplication>(zopCore::cApplication::getApplication());
    return application ? application->getOption(name) : zopCore::cString();
}

} // namespace

sClassroomSettings getClassroomSettings()
{
    sClassroomSettings settings;
    // Set first, because the lookups below and the credentials function use this store.
    settings.mPreferences = datasetUserPreferences();
    settings.mRegistryBase =
        zopIO::cURI(setting(settings.mPreferences, sClassroomSettings::kRegistryAddressKey));
    settings.mRegistryIdentifier = setting(settings.mPreferences, sClassroomSettings::kRegistryIdentifierKey);
    // Bound to the store and not to its present content, so credentials saved later are found at
    // the next request.
    settings.mCredentials = [preferences = settings.mPreferences] { return storedCredentials(preferences); };
    settings.mOption = &applicationOption;
    return settings;
}

zopCore::cString encodeRegistryIdentifier(zopCore::cString const& identifier)
{
    // A slash is not among the kept characters, so an identifier stays one path segment: "lab 1/a"
    // becomes "lab%201%2Fa".
    return zopCore::cString(zopIO::percentEncode(identifier.toStdString(), "!$()*,;:"));
}

cClassroomManagerDesktop::cClassroomManagerDesktop(sClassroomSettings settings)
    : mSettings(std::move(settings))
{
}

cClassroomManager::ServerPtr cClassroomManagerDesktop::makeAdhocServer() const
{
    zopCore::cString address = mSettings.mOption ? mSettings.mOption(kAdhocClassroomKey) : zopCore::cString();
    zopCore::cString publicKey =
        mSettings.mOption ? mSettings.mOption(kAdhocPublicKeyKey) : zopCore::cString();
    auto const& preferences = mSettings.mPreferences;
    // Address and key come from the same place: when the option gives no address, a key given as
    // an option is replaced too, so a key is not paired with an address from elsewhere.
    if (address.isEmpty() && preferences)
    {
        address = preferences->getString(kAdhocClassroomKey, zopCore::cString());
        publicKey = preferences->getString(kAdhocPublicKeyKey, zopCore::cString());
    }
    // The session password is kept protected and never taken from the command line.
    zopCore::cString const password =
        preferences ? recoverStoredSecret(preferences->getString(kAdhocPasswordKey, zopCore::cString()))
                    : zopCore::cString();
    int const colon = address.indexOf(u':');
    if (colon < 0)
        return nullptr;
    auto const port = uint16_t(std::atoi(address.substring(colon + 1).toStdString().c_str()));
    return std::make_shared<cClassroomServer>(address.substring(0, colon - 1), port, publicKey, password);
}

void cClassroomManagerDesktop::requestClassroomRegistry(zopIO::cURI const& registryBase,
                                                        zopCore::cString const& registryId)
{
    zopCore::cString const encoded = encodeRegistryIdentifier(registryId);
    // The path handed to the signer holds the identifier encoded twice, while the request carries
    // it encoded once: "lab 1" is requested as "lab%201" and signed as "lab%25201". Signature
    // Version 4 expects this outside S3; with one encoding, identifiers that need escapes would
    // get a signature that does not match.
    zopCore::cString const signingPath =
        registryBase.getPath().toString() +
        zopCore::cString(zopIO::percentEncode(encoded.toStdString(), "!$()*,;:"));
    // Without a credentials function the request is still signed and sent, with an empty id and
    // secret.
    auto const [id, secret] =
        mSettings.mCredentials ? mSettings.mCredentials() : std::pair<std::string, std::string>();
    auto const headers = zopNetworking::signRequestSigV4(zopCore::cString(id), zopCore::cString(secret),
                                                         zopNetworking::kMethodGET, registryBase.getHost(),
                                                         signingPath, zopCore::cString());
    // Resolved as "./" and the segment, so that a colon in it ("lab:1") keeps it a
    // path segment instead of reading as a scheme.
    zopNetworking::cFileDownloader downloader(zopIO::cURI(registryBase, "./" + encoded));
    for (auto const& [name, value] : headers)
        downloader.addHeader(std::make_shared<zopNetworking::cHTTPHeader>(name, value));
    downloader.addHeader(
        std::make_shared<zopNetworking::cHTTPHeader>(zopCore::cString("Expect"), zopCore::cString()));
    downloader.run();

    auto const response = downloader.getResponse();
    auto const data = downloader.getData();
    std::string const body(reinterpret_cast<char const*>(data->getData()), size_t(data->getSize()));
    if (!response)
    {
        // There is no status to show in this case, so the downloader's error text takes its place.
        reportRegistryError(zopCore::cString::format(
            L"Classroom registry load failure: \nNo response from registry server (%s)",
            downloader.getErrorText()));
        return;
    }
    if (response->getStatusNumber() != 200)
    {
        int const shown = zopNetworking::getStatusNumber(response->getStatusCode());
        // The body is appended and not passed through format, so a percent sign in it stays plain
        // text. A line break spelled as backslash and n becomes a real one.
        reportRegistryError(zopCore::cString::format(L"Classroom registry load failure: %d\n", shown) +
                            zopCore::cString(body).replace("\\n", "\n"));
        return;
    }
    // Reached with status 200 alone. The ad hoc settings are read again for each such reply, and
    // the server passed is null when the address has no colon.
    setServersFromReply(body, makeAdhocServer());
}

} // namespace Quoravex
