#include "app/datasets/cDatasetManifest.h"

#include "app/datasets/DatasetPreferences.h"
#include "io/cURI.h"

namespace Quoravex
{

namespace
{

// Used when the configuration names no server; ".invalid" never resolves.
char const* const kFallbackBaseAddress = "https://datasets.invalid/sds/downloads/datasets/";

} // namespace

cDatasetManifest::cDatasetManifest(zopImaging::cNetworkDatasetReference const& reference,
                                   zopIO::cUNCPath const& folder)
    : mReference(reference), mLocalManifestFile(zopIO::cUNCPath(folder, zopIO::cPath(kManifestName)))
{
    if (!mReference.getManifestURI().isEmpty())
        return;
    zopCore::cString manifest = mReference.getManifestFileName();
    if (manifest.isEmpty())
        manifest = zopCore::cString(kManifestName);
    zopIO::cURI const base =
        mReference.getBaseURI().isEmpty() ? zopIO::cURI(getDefaultBaseAddress()) : mReference.getBaseURI();
    zopCore::cString const relative = getServerVersionPath() + zopCore::cString("/") +
                                      mReference.getIdentifier() + zopCore::cString("/") + manifest;
    mReference.setManifestURI(zopIO::cURI(base, relative));
}

cDatasetManifest::~cDatasetManifest() = default;

zopIO::cFile cDatasetManifest::getDatasetFolder() const
{
    return zopIO::cFile(mLocalManifestFile.getAbsolutePath().getParent());
}

zopCore::cString cDatasetManifest::getDefaultBaseAddress()
{
    json11::Json const configured = configurationValue(zopCore::cString("datasetServerAddress"));
    return zopCore::cString(configured.is_string() ? configured.string_value() : kFallbackBaseAddress);
}

bool cDatasetManifest::isSafeIdentifier(zopCore::cString const& identifier)
{
    std::string const text = identifier.toStdString();
    return !text.empty() && text != "." && text.find("..") == std::string::npos &&
           text.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

} // namespace Quoravex
