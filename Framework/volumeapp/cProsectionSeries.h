#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "core/cVersion.h"
#include "io/cUNCPath.h"
#include "io/cURI.h"
#include "json11.hpp"
#include "utilities/cCustomDirectoryTree.h"

#include <memory>
#include <string>
#include <vector>

namespace zopCrypto
{
class cNEEncryptionKey;
}
namespace zopGraphics
{
class cSeparator;
}
namespace zopImaging
{
class cImage;
}
namespace zopIO
{
class cFile;
}
namespace zopMorphidex
{
class cMorphidex;
}

namespace zopVolumeApp
{

class cProsection;

// One series of prosections read from a JSON document: the prosections in file
// order (files beside the document or inline documents), a name, a version, a
// thumbnail and a folder tree for browsing. It hands the content key to its
// prosections, groups their nodes under one scene node and resolves the
// structures of their pins. Paths in the document resolve inside the series'
// folder; one that leaves it is refused.
class cProsectionSeries
{
public:
    using ProsectionPtr = std::shared_ptr<cProsection>;
    using DirectoryTree = zopUtilities::cCustomDirectoryTree<cProsection>;

    // The series of a file, or none when the file does not parse as a series or
    // a prosection of it fails to read.
    static std::unique_ptr<cProsectionSeries> load(zopIO::cFile const& file);

    // An empty series, filled by from_json.
    explicit cProsectionSeries(zopIO::cUNCPath const& location);
    // A series of prosection files, resolved against the location. The tree is
    // read from the document's "directory" object when it has one (as a dataset
    // configuration carries it), else from the whole document (as a series file
    // carries it, with "directories" at its top level).
    cProsectionSeries(zopCore::cString const& name, zopCore::cVersion const& version,
                      zopCore::cString const& displayName, zopCore::cString const& description,
                      zopIO::cURI const& thumbnail, std::vector<zopIO::cUNCPath> const& prosectionFiles,
                      zopIO::cUNCPath const& location, json11::Json const& document);
    ~cProsectionSeries();
    cProsectionSeries(cProsectionSeries const&) = delete;
    cProsectionSeries& operator=(cProsectionSeries const&) = delete;

    zopCore::EventBase<> mChangedEvent;

    void from_json(json11::Json const& document);
    // Attaches the term database's structure to every prosection pin that has a
    // structure id.
    void initialize(zopMorphidex::cMorphidex const& database);
    void setEncryptionKey(zopCore::cString const& passPhrase, std::vector<unsigned char> const& salt);
    void setEncryptionKey(std::string const& passPhrase, std::vector<unsigned char> const& salt);

    zopCore::cString getName() const { return mName; }
    zopCore::cString getDisplayName() const { return mDisplayName; }
    zopCore::cString getDescription() const { return mDescription; }
    zopCore::cVersion const& getVersion() const { return mVersion; }
    zopIO::cURI const& getThumbnailURI() const { return mThumbnailURI; }
    // Loaded on first request and kept; empty without a thumbnail.
    std::shared_ptr<zopImaging::cImage> getThumbnail();
    std::vector<ProsectionPtr> const& getProsections() const { return mProsections; }
    std::shared_ptr<DirectoryTree> const& getDirectoryTree() const { return mDirectoryTree; }
    // The first prosection of exactly that identifier.
    ProsectionPtr getProsection(zopCore::cString const& identifier) const;
    // "Prosection Series - " + name, holding every prosection's node; made on
    // first request, empty for a series without prosections.
    std::shared_ptr<zopGraphics::cSeparator> getNode();

private:
    zopIO::cUNCPath folder() const;
    zopIO::cUNCPath resolve(std::string const& name) const;
    void append(ProsectionPtr prosection);
    void makeTree(json11::Json const& rootFolder);

    zopCore::cString mName;
    zopCore::cString mDisplayName;
    zopCore::cString mDescription;
    zopCore::cVersion mVersion;
    zopIO::cURI mThumbnailURI;
    std::shared_ptr<zopImaging::cImage> mThumbnail;
    std::vector<ProsectionPtr> mProsections;
    std::shared_ptr<zopCrypto::cNEEncryptionKey> mKey;
    zopIO::cUNCPath mLocation;
    std::shared_ptr<zopGraphics::cSeparator> mNode;
    std::shared_ptr<DirectoryTree> mDirectoryTree;
};

} // namespace zopVolumeApp
