/*
 * Describes where a dataset is fetched from, built either from given values or from a catalogue's
 * JSON entry. The JSON constructor reads the strings, fills in default file names, and then
 * decides whether the entry's address is complete or only a prefix. Manifest names are stored
 * through one setter, which passes them to withManifestExtension.
 */
#include "dataset/cNetworkDatasetReference.h"

#include <string>

namespace zopImaging
{

namespace
{

constexpr char const* kDefaultManifestName = "manifest.jwt";
constexpr char const* kDefaultDatasetFileName = "quoravex-dataset.json";
constexpr char const* kManifestExtension = ".jwt";

std::string stringValue(json11::Json const& json, char const* key)
{
    // For a missing key json11 hands back a shared null value, so the reference stays valid and
    // the result is an empty string.
    json11::Json const& value = json[key];
    return value.is_string() ? value.string_value() : std::string();
}

// Catalogue addresses are parsed with the decoding flag, so that percent
// escapes are read once and written back encoded.
zopIO::cURI parseURI(std::string const& text)
{
    return zopIO::cURI(std::string_view(text), true);
}

} // namespace

// Leaves the base address and both file names empty; the default names are applied by the JSON
// constructor alone.
cNetworkDatasetReference::cNetworkDatasetReference(zopCore::cString const& identifier,
                                                   zopCore::cVersion const& version,
                                                   zopIO::cURI const& manifestURI)
    : cDatasetReference(identifier, version), mManifestURI(manifestURI)
{
}

cNetworkDatasetReference::cNetworkDatasetReference(json11::Json const& json)
{
    std::string url = stringValue(json, "url");
    std::string baseUrl = stringValue(json, "baseUrl");
    std::string manifest = stringValue(json, "manifest");
    std::string filename = stringValue(json, "filename");
    if (manifest.empty())
        manifest = kDefaultManifestName;
    if (filename.empty())
        filename = kDefaultDatasetFileName;

    setIdentifier(zopCore::cString(stringValue(json, "id")));
    // With a baseUrl, url is already the manifest's full address. With url alone it is a prefix.
    // With neither, both addresses stay empty.
    if (!baseUrl.empty() || url.empty())
    {
        if (!url.empty())
            mManifestURI = parseURI(url);
        if (!baseUrl.empty())
            mBaseURI = parseURI(baseUrl);
    }
    else
    {
        // Plain joining, so url must end in its own separator: "sets/" and "manifest.jwt" give
        // "sets/manifest.jwt".
        mManifestURI = parseURI(url + manifest);
    }
    setManifestFileName(zopCore::cString(manifest));
    mDatasetFileName = zopCore::cString(filename);
}

cNetworkDatasetReference::~cNetworkDatasetReference() = default;

void cNetworkDatasetReference::setManifestFileName(zopCore::cString const& name)
{
    mManifestFileName = withManifestExtension(name);
}

bool cNetworkDatasetReference::isEmpty() const
{
    // A base address or file name alone does not make the reference non-empty.
    return cDatasetReference::isEmpty() && mManifestURI.isEmpty();
}

zopCore::cString withManifestExtension(zopCore::cString const& name)
{
    int dot = name.lastIndexOf(zopCore::cString("."));
    if (dot < 0)
        return name + zopCore::cString(kManifestExtension);
    if (name.substring(dot).equalsIgnoreCase(zopCore::cString(kManifestExtension)))
        return name;
    return name.substring(0, dot - 1) + zopCore::cString(kManifestExtension);
}

} // namespace zopImaging
