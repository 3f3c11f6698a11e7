#pragma once

#include "core/cString.h"
#include "dataset/cNetworkDatasetReference.h"
#include "io/cFile.h"
#include "io/cUNCPath.h"

namespace Quoravex
{

// Where one dataset's signed manifest lies: "manifest.jwt" in the dataset's
// folder, and the address on the dataset server a newer one is fetched from
// (the catalogue's url, else the base address, "v3.6/", the identifier and the
// manifest's name).
class cDatasetManifest
{
public:
    static constexpr char const* kManifestName = "manifest.jwt";

    cDatasetManifest(zopImaging::cNetworkDatasetReference const& reference, zopIO::cUNCPath const& folder);
    virtual ~cDatasetManifest();

    zopImaging::cNetworkDatasetReference const& getReference() const { return mReference; }
    zopIO::cFile getLocalManifestFile() const { return mLocalManifestFile; }
    zopCore::cString getIdentifier() const { return mReference.getIdentifier(); }
    // The dataset's folder: the parent of the local manifest.
    zopIO::cFile getDatasetFolder() const;

    // The dataset server's download root from the configuration ("datasetServerAddress").
    static zopCore::cString getDefaultBaseAddress();
    static zopCore::cString getServerVersionPath() { return zopCore::cString("v3.6"); }
    // An identifier that names one folder below the datasets root: not empty,
    // no path separator, not "." and no "..".
    static bool isSafeIdentifier(zopCore::cString const& identifier);

protected:
    zopImaging::cNetworkDatasetReference mReference;
    zopIO::cFile mLocalManifestFile;
};

} // namespace Quoravex
