#pragma once

#include "dataset/cDatasetReference.h"
#include "io/cURI.h"
#include "json11.hpp"

namespace zopImaging
{

// A dataset reference that also says where the dataset is fetched from: its
// signed manifest, the server's download root, the manifest's file name (always
// with the ".jwt" extension) and the name of the dataset's configuration file.
class cNetworkDatasetReference : public cDatasetReference
{
public:
    cNetworkDatasetReference() = default;
    cNetworkDatasetReference(zopCore::cString const& identifier, zopCore::cVersion const& version,
                             zopIO::cURI const& manifestURI);
    // A catalogue entry: "id", "url", "baseUrl", "manifest", "filename"; values
    // that are not strings read as empty. The version stays empty.
    explicit cNetworkDatasetReference(json11::Json const& json);
    cNetworkDatasetReference(cNetworkDatasetReference const&) = default;
    cNetworkDatasetReference& operator=(cNetworkDatasetReference const&) = default;
    ~cNetworkDatasetReference() override;

    zopIO::cURI getManifestURI() const { return mManifestURI; }
    zopIO::cURI getBaseURI() const { return mBaseURI; }
    zopCore::cString getManifestFileName() const { return mManifestFileName; }
    zopCore::cString getDatasetFileName() const { return mDatasetFileName; }
    void setManifestURI(zopIO::cURI const& uri) { mManifestURI = uri; }
    void setBaseURI(zopIO::cURI const& uri) { mBaseURI = uri; }
    void setDatasetFileName(zopCore::cString const& name) { mDatasetFileName = name; }
    // Stores the name with its extension forced to ".jwt".
    void setManifestFileName(zopCore::cString const& name);

    bool isEmpty() const override;

private:
    zopIO::cURI mManifestURI;
    zopIO::cURI mBaseURI;
    zopCore::cString mManifestFileName;
    zopCore::cString mDatasetFileName;
};

// The name with everything from its last "." replaced by ".jwt" (appended when
// it has no "."; kept when the extension already is jwt in any case).
zopCore::cString withManifestExtension(zopCore::cString const& name);

} // namespace zopImaging
