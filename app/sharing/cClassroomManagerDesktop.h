#pragma once

#include "app/sharing/cClassroomManager.h"
#include "utilities/cPreferences.h"

#include <functional>
#include <memory>
#include <utility>

namespace Quoravex
{

// Where the classroom registry is and how the manager reaches its settings.
struct sClassroomSettings
{
    static constexpr char kRegistryAddressKey[] = "classroomRegistryAddress";
    static constexpr char kRegistryIdentifierKey[] = "classroomRegistryIdentifier";

    zopIO::cURI mRegistryBase; // "https://host", without "/classrooms"
    zopCore::cString mRegistryIdentifier;
    // The registry credentials ("id", "secret"); never logged.
    std::function<std::pair<std::string, std::string>()> mCredentials;
    // A command-line option's value, empty when absent.
    std::function<zopCore::cString(zopCore::cString const&)> mOption;
    std::shared_ptr<zopUtilities::cPreferences> mPreferences;
    // Milliseconds the whole registry request may take.
    long mRegistryTimeout = 30000;
};

// The settings of the installation: the addresses from the preferences and the
// configuration store, the credentials from the protected "classrooms/accessKey".
sClassroomSettings getClassroomSettings();
// Percent-encodes a registry identifier for the request path (letters, digits
// and "-._~!$()*,;:" stay).
zopCore::cString encodeRegistryIdentifier(zopCore::cString const& identifier);

// The desktop classroom manager: the registry GET signed with request signing
// version 4 (region "us-east-1", service "execute-api"), and the ad hoc server of
// the options "adhocClassroom" ("host:port") and "adhocPublicKey" (or the same
// preferences); its session password is only read from the protected preference
// "adhocPassword".
class cClassroomManagerDesktop : public cClassroomManager
{
public:
    explicit cClassroomManagerDesktop(sClassroomSettings settings = getClassroomSettings());
    ~cClassroomManagerDesktop() override = default;

    static constexpr char kAdhocClassroomKey[] = "adhocClassroom";
    static constexpr char kAdhocPublicKeyKey[] = "adhocPublicKey";
    static constexpr char kAdhocPasswordKey[] = "adhocPassword";
    // The most bytes a registry answer may have.
    static constexpr size_t kMaximumRegistryBytes = 1 << 20;

    // The ad hoc server, or null when "adhocClassroom" holds no ":" or its port
    // is out of range.
    ServerPtr makeAdhocServer() const;

protected:
    void requestClassroomRegistry(zopIO::cURI const& registryBase,
                                  zopCore::cString const& registryId) override;
    zopIO::cURI registryBaseAddress() const override { return mSettings.mRegistryBase; }
    zopCore::cString registryIdentifier() const override { return mSettings.mRegistryIdentifier; }

private:
    sClassroomSettings mSettings;
};

} // namespace Quoravex
