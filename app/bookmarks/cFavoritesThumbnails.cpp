#include "app/bookmarks/cFavoritesThumbnails.h"

#include "app/base/QRXProperty.h"
#include "app/bookmarks/cFavoritesManager.h"
#include "core/cExceptionBase.h"
#include "crypto/cZipEntryCollection.h"
#include "imaging/ImageFiles.h"
#include "io/cAtomicFileOutputStream.h"
#include "io/cFolderLock.h"

namespace Quoravex
{

namespace
{

// The pixels a PNG's header gives it; 0 for bytes that are no PNG.
uint64_t pngPixels(std::string const& bytes)
{
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0)
        return 0;
    auto word = [&](size_t at)
    {
        return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
               (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
    };
    return uint64_t(word(16)) * word(20);
}

} // namespace

cFavoritesThumbnails::cFavoritesThumbnails(std::string dataFolder) : mDataFolder(std::move(dataFolder)) {}

bool cFavoritesThumbnails::thumbnailsEnabled() const
{
    return QRXPropertyStore::getBoolProperty(QRXProperty::kThumbnails);
}

std::unique_ptr<zopImaging::cImage> cFavoritesThumbnails::captureThumbnail() const
{
    if (!thumbnailsEnabled() || !mThumbnailCapture)
        return nullptr;
    return mThumbnailCapture();
}

zopIO::cFile cFavoritesThumbnails::getThumbnailFile(StatePtr const& state) const
{
    // Only the store's own image file is ever touched: a location or identifier
    // from an archive or a share cannot name another file.
    if (!state || mDataFolder.empty() || !cFavoritesManager::isSafeIdentifier(state->getIdentifier()))
        return {};
    zopCore::cString scheme = state->getThumbnailURI().getScheme();
    if (!scheme.isEmpty() && scheme != zopCore::cString("file"))
        return {};
    if (!ownsThumbnailFolder())
        return {};
    return zopIO::cFile(mDataFolder + cFavoritesManager::kThumbnailFolder +
                        state->getIdentifier().toStdString() + ".png");
}

// A thumbnails folder that is a link out of the data folder is not the
// store's: nothing is written through it or read from it.
bool cFavoritesThumbnails::ownsThumbnailFolder() const
{
    return zopIO::liesInsideAfterLinks(zopIO::cPath(mDataFolder),
                                       zopIO::cPath(mDataFolder + cFavoritesManager::kThumbnailFolder));
}

bool cFavoritesThumbnails::hasThumbnailFile(StatePtr const& state) const
{
    zopIO::cFile file = getThumbnailFile(state);
    return !file.getPath().isEmpty() && file.exists();
}

// A picture that cannot be written leaves the bookmark where it is: the log
// says why and the bookmark is marked, so that its row says so. It names its
// picture's file all the same (the name it would have had), so that the file
// is looked for, and found missing, after a restart too.
bool cFavoritesThumbnails::saveThumbnail(StatePtr const& state, zopImaging::cImage const& image)
{
    if (!state || mDataFolder.empty())
        return false;
    zopCore::cString const problem = writeThumbnail(state, image);
    if (cFavoritesManager::isSafeIdentifier(state->getIdentifier()))
        state->setThumbnailURI(zopIO::cURI(state->getIdentifier() + zopCore::cString(".png")));
    if (problem.isEmpty())
    {
        mUnsaved.erase(state->getIdentifier());
        return true;
    }
    mUnsaved[state->getIdentifier()] = problem;
    mErrorEvent.fire(std::make_shared<zopCore::cError>(
        zopCore::kErrorLevelWarning, zopCore::cString("The picture of the bookmark \"") + state->getName() +
                                         zopCore::cString("\" could not be saved: ") + problem));
    return false;
}

zopCore::cString cFavoritesThumbnails::fileProblem(StatePtr const& state) const
{
    if (!ownsThumbnailFolder())
        return zopCore::cString("The thumbnails folder \"") +
               zopCore::cString(mDataFolder + cFavoritesManager::kThumbnailFolder) +
               zopCore::cString("\" leads outside the data folder.");
    if (getThumbnailFile(state).getPath().isEmpty())
        return zopCore::cString("Its identifier \"") + state->getIdentifier() +
               zopCore::cString("\" cannot name a file.");
    return {};
}

zopCore::cString cFavoritesThumbnails::writeThumbnail(StatePtr const& state, zopImaging::cImage const& image)
{
    if (zopCore::cString const problem = fileProblem(state); !problem.isEmpty())
        return problem;
    try
    {
        zopIO::cAtomicFileOutputStream output(getThumbnailFile(state));
        zopImaging::writeImage(image, output, zopCore::cString("thumbnail.png"), 0);
        output.close();
    }
    catch (zopCore::cExceptionBase const& e)
    {
        return e.getMessage();
    }
    mThumbnails.erase(state->getIdentifier());
    return {};
}

bool cFavoritesThumbnails::isThumbnailUnsaved(StatePtr const& state) const
{
    return state && mUnsaved.count(state->getIdentifier()) > 0;
}

// Only a bookmark that names a picture file of its own misses one: a new
// bookmark names none until its picture is saved, one made without pictures
// never does, and a picture on the web is no file of the store's.
zopCore::cString cFavoritesThumbnails::missingThumbnailReason(StatePtr const& state) const
{
    if (!state || mDataFolder.empty())
        return {};
    if (auto const unsaved = mUnsaved.find(state->getIdentifier()); unsaved != mUnsaved.end())
        return unsaved->second;
    zopIO::cURI const location = state->getThumbnailURI();
    zopCore::cString const scheme = location.getScheme();
    if (location.isEmpty() || (!scheme.isEmpty() && scheme != zopCore::cString("file")) ||
        mThumbnails.count(state->getIdentifier()) > 0)
        return {};
    if (zopCore::cString const problem = fileProblem(state); !problem.isEmpty())
        return problem;
    zopIO::cFile const file = getThumbnailFile(state);
    if (file.exists())
        return {};
    return zopCore::cString("Its file \"") + zopCore::cString(file.localPath()) +
           zopCore::cString("\" is not there.");
}

void cFavoritesThumbnails::forgetThumbnail(StatePtr const& state)
{
    zopIO::cFile file = getThumbnailFile(state);
    if (mThumbnailsToRemove)
        mThumbnailsToRemove->push_back(file);
    else if (!file.getPath().isEmpty())
        file.remove();
    mThumbnails.erase(state->getIdentifier());
    mUnsaved.erase(state->getIdentifier());
}

cFavoritesThumbnails::ImagePtr cFavoritesThumbnails::getThumbnail(StatePtr const& state)
{
    if (!state)
        return nullptr;
    auto cached = mThumbnails.find(state->getIdentifier());
    if (cached != mThumbnails.end())
        return cached->second;
    zopIO::cFile file = getThumbnailFile(state);
    if (file.getPath().isEmpty() || !file.exists() ||
        !zopIO::liesInsideAfterLinks(zopIO::cPath(mDataFolder), zopIO::cPath(file.localPath())))
        return nullptr;
    try
    {
        ImagePtr image = zopImaging::readImage(file, 0);
        if (image)
            mThumbnails[state->getIdentifier()] = image;
        return image;
    }
    catch (zopCore::cExceptionBase const&)
    {
        return nullptr;
    }
}

void cFavoritesThumbnails::copyThumbnail(zopIO::cZipEntryCollection& archive,
                                         zopCore::cString const& entryName, StatePtr const& state)
{
    zopIO::cZipEntry const* entry = entryName.isEmpty() ? nullptr : archive.findEntry(entryName, {});
    zopIO::cFile file = getThumbnailFile(state);
    // No entry, an oversized image or no file of our own: the bookmark goes in
    // without an image rather than with an empty one.
    if (!entry || entry->getSize() > cFavoritesManager::kMaxThumbnailBytes || file.getPath().isEmpty())
        return;
    try
    {
        auto input = archive.openEntryStream(*entry);
        std::string bytes;
        std::vector<char> chunk(65536);
        for (int n; (n = input->read(chunk.data(), static_cast<int>(chunk.size()))) > 0;)
        {
            if (int64_t(bytes.size()) + n > cFavoritesManager::kMaxThumbnailBytes)
                throw zopCore::cExceptionBase(zopCore::cString("Thumbnail too large"));
            bytes.append(chunk.data(), size_t(n));
        }
        // A small file may still claim a picture too large to decode.
        if (pngPixels(bytes) > cFavoritesManager::kMaxThumbnailPixels)
            throw zopCore::cExceptionBase(zopCore::cString("Thumbnail of too many pixels"));
        zopIO::cAtomicFileOutputStream output(file);
        if (output.write(bytes.data(), int(bytes.size())) != int(bytes.size()))
            throw zopCore::cExceptionBase(zopCore::cString("Thumbnail not written"));
        output.close();
        mThumbnails.erase(state->getIdentifier());
    }
    catch (zopCore::cExceptionBase const&)
    {
        file.remove();
    }
}

void cFavoritesThumbnails::removeHeld()
{
    for (zopIO::cFile const& file : *mThumbnailsToRemove)
        if (!file.getPath().isEmpty())
            file.remove();
    mThumbnailsToRemove.reset();
}

} // namespace Quoravex
