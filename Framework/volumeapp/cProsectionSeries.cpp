/*
 * Turns a JSON document or a list of files into an ordered list of prosections and keeps what they
 * share: one change event, one content key, one scene node and one browsing tree. Both ways of
 * filling a series resolve paths against its folder, pass each prosection through append, and
 * build the tree last because it looks prosections up in the finished list. The thumbnail and the
 * scene node are made on first request and then reused.
 */
#include "volumeapp/cProsectionSeries.h"

#include "core/cExceptionBase.h"
#include "crypto/cNEEncryptionKey.h"
#include "graphics/cSeparator.h"
#include "imaging/ImageFiles.h"
#include "imaging/cImage.h"
#include "io/JSON.h"
#include "io/cFile.h"
#include "morphidex/cMorphidex.h"
#include "volumeapp/cPin.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cProsection.h"

namespace zopVolumeApp
{

std::unique_ptr<cProsectionSeries> cProsectionSeries::load(zopIO::cFile const& file)
{
    json11::Json document = zopIO::parseJSONFile(file);
    auto series = std::make_unique<cProsectionSeries>(file.getAbsolutePath());
    try
    {
        // A cExceptionBase thrown while filling, such as a refused path, discards the half-filled
        // series as a whole; its destructor disconnects the prosections already appended.
        series->from_json(document);
    }
    catch (zopCore::cExceptionBase const&)
    {
        return nullptr;
    }
    return series;
}

cProsectionSeries::cProsectionSeries(zopIO::cUNCPath const& location) : mLocation(location) {}

cProsectionSeries::cProsectionSeries(zopCore::cString const& name, zopCore::cVersion const& version,
                                     zopCore::cString const& displayName, zopCore::cString const& description,
                                     zopIO::cURI const& thumbnail,
                                     std::vector<zopIO::cUNCPath> const& prosectionFiles,
                                     zopIO::cUNCPath const& location, json11::Json const& document)
    : mName(name), mDisplayName(displayName), mDescription(description), mVersion(version),
      mThumbnailURI(thumbnail), mLocation(location)
{
    for (zopIO::cUNCPath const& file : prosectionFiles)
        append(std::make_shared<cProsection>(resolve(file.getPath().text()), folder().getPath()));
    // json11 yields a null value for a missing key, so a document without "directory" falls
    // through to its own top level.
    makeTree(document["directory"].is_object() ? document["directory"] : document);
}

// Prosections are shared and can outlive the series, while their listeners hold a raw pointer to
// it, so each listener has to go before the series does.
cProsectionSeries::~cProsectionSeries()
{
    for (ProsectionPtr const& prosection : mProsections)
        prosection->mChangedEvent.disconnect(this);
}

zopIO::cUNCPath cProsectionSeries::folder() const
{
    // The location may be the series file or its folder: for "a/b/series.json" the folder is
    // "a/b", and for the directory "a/b" it is "a/b" itself.
    return mLocation.isDirectoryPath() ? mLocation : mLocation.getParent();
}

zopIO::cUNCPath cProsectionSeries::resolve(std::string const& name) const
{
    // Two checks are needed: the joined path must stay inside the folder as written, and it must
    // still lie inside once links are followed, since a link within the folder can point
    // elsewhere.
    std::optional<zopIO::cPath> path = zopIO::joinConfined(folder().getPath(), name);
    if (!path || !zopIO::liesInsideAfterLinks(folder().getPath(), *path))
        throw zopCore::cExceptionBase(zopCore::cString::format(
            "The path '%s' leaves the folder of the prosection series.", zopCore::cString(name)));
    return zopIO::cUNCPath(*path);
}

void cProsectionSeries::from_json(json11::Json const& document)
{
    mName = zopCore::cString(document["name"].string_value());
    mDisplayName = mName;
    mVersion = zopCore::cVersion(zopCore::cString(document["version"].string_value()));
    if (document["thumbnail"].is_string())
        mThumbnailURI = resolve(document["thumbnail"].string_value()).toURI();
    // File order is kept. A string names a prosection file, an object is an inline prosection, and
    // an entry of another kind is skipped; a missing array gives no prosections. Entries are added
    // to those already held, not put in their place.
    for (json11::Json const& item : document["prosections"].array_items())
    {
        if (item.is_string())
            append(std::make_shared<cProsection>(resolve(item.string_value()), folder().getPath()));
        else if (item.is_object())
            append(std::make_shared<cProsection>(item, folder(), folder().getPath()));
    }
    makeTree(document);
}

void cProsectionSeries::append(ProsectionPtr prosection)
{
    // Covers prosections appended after the key was set; setEncryptionKey reaches those already in
    // the list.
    if (mKey)
        prosection->setEncryptionKey(mKey);
    prosection->mChangedEvent.connect(this, [this] { mChangedEvent.fire(); });
    mProsections.push_back(std::move(prosection));
}

void cProsectionSeries::makeTree(json11::Json const& rootFolder)
{
    auto match = [](ProsectionPtr const& prosection, zopCore::cString const& identifier)
    { return prosection->getIdentifier() == identifier; };
    mDirectoryTree =
        DirectoryTree::make(rootFolder, zopCore::cString("prosections"), mProsections, match, nullptr);
}

void cProsectionSeries::initialize(zopMorphidex::cMorphidex const& database)
{
    // A prosection without a pin set is passed over, and structure id 0 means the pin has no
    // structure, so it is not looked up.
    for (ProsectionPtr const& prosection : mProsections)
        if (auto const& pins = prosection->getPinSet())
            for (auto const& pin : pins->getPins())
                if (pin->getStructureId() != 0)
                    pin->setStructure(database.getStructure(pin->getStructureId()));
}

void cProsectionSeries::setEncryptionKey(zopCore::cString const& passPhrase,
                                         std::vector<unsigned char> const& salt)
{
    // The key is completed in a local, salt first and derivation after, and only then stored, so
    // an exception on the way leaves the previous key in use. All prosections share the one
    // derived object.
    auto key = std::make_shared<zopCrypto::cNEEncryptionKey>(passPhrase);
    key->setSalt(salt);
    key->deriveKey(2);
    mKey = key;
    for (ProsectionPtr const& prosection : mProsections)
        prosection->setEncryptionKey(mKey);
}

void cProsectionSeries::setEncryptionKey(std::string const& passPhrase,
                                         std::vector<unsigned char> const& salt)
{
    setEncryptionKey(zopCore::cString(passPhrase), salt);
}

std::shared_ptr<zopImaging::cImage> cProsectionSeries::getThumbnail()
{
    // A null result is not remembered as such, so the next call tries to read the image again.
    if (!mThumbnail && !mThumbnailURI.isEmpty())
        mThumbnail = zopImaging::readImage(mThumbnailURI);
    return mThumbnail;
}

cProsectionSeries::ProsectionPtr cProsectionSeries::getProsection(zopCore::cString const& identifier) const
{
    for (ProsectionPtr const& prosection : mProsections)
        if (prosection->getIdentifier() == identifier)
            return prosection;
    return nullptr;
}

std::shared_ptr<zopGraphics::cSeparator> cProsectionSeries::getNode()
{
    // The node takes in the prosections held at this moment and is not rebuilt, so it should be
    // requested after the series is filled. An empty series stores nothing, which lets a later
    // call still make it.
    if (!mNode && !mProsections.empty())
    {
        mNode = std::make_shared<zopGraphics::cSeparator>(zopCore::cString("Prosection Series - ") + mName);
        // The scene-graph text lists the series node without its prosections.
        mNode->setInspectionFlags(zopGraphics::cNode::kInspectionCollapsed);
        for (ProsectionPtr const& prosection : mProsections)
            mNode->addNode(prosection->getNode());
    }
    return mNode;
}

} // namespace zopVolumeApp
