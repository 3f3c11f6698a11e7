#pragma once

#include "app/state/cState.h"
#include "core/EventBase.h"
#include "core/cError.h"
#include "imaging/cImage.h"
#include "io/cFile.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zopIO
{
class cZipEntryCollection;
}

namespace Quoravex
{

// The bookmarks' pictures: one PNG per bookmark in the store's thumbnails
// folder, named by the bookmark's identifier, read once and kept in memory.
// Only the store's own image files are ever touched. While an import runs the
// files of the bookmarks it replaces are held back and removed only once the
// import is saved. Main thread.
class cFavoritesThumbnails
{
public:
    using StatePtr = std::shared_ptr<cState>;
    using ImagePtr = std::shared_ptr<zopImaging::cImage>;
    // Makes the thumbnail of the running application; none when it cannot.
    using ThumbnailCapture = std::function<std::unique_ptr<zopImaging::cImage>()>;

    // The thumbnails of the store whose files lie in the folder (ending in "/";
    // empty: a store without files).
    explicit cFavoritesThumbnails(std::string dataFolder);

    void setThumbnailCapture(ThumbnailCapture capture) { mThumbnailCapture = std::move(capture); }
    std::unique_ptr<zopImaging::cImage> captureThumbnail() const;
    // Writes the bookmark's picture; false when it could not (the warning event
    // says why, and the bookmark is marked until a picture of it is saved).
    // Either way the bookmark then names its picture's file, so that a picture
    // that is missing stays known as missing after a restart.
    bool saveThumbnail(StatePtr const& state, zopImaging::cImage const& image);
    // Whether the last picture made of the bookmark could not be saved.
    bool isThumbnailUnsaved(StatePtr const& state) const;
    // Why the bookmark lacks the picture it should have: why its last save
    // failed, else, for a bookmark that names a picture file of its own, that
    // the file is not there; empty when no picture is missing.
    zopCore::cString missingThumbnailReason(StatePtr const& state) const;
    zopIO::cFile getThumbnailFile(StatePtr const& state) const;
    bool hasThumbnailFile(StatePtr const& state) const;
    ImagePtr getThumbnail(StatePtr const& state);
    // The bookmark's image file goes (or is held back while an import runs).
    void forgetThumbnail(StatePtr const& state);
    // The archive entry's image becomes the bookmark's, within the size bounds.
    void copyThumbnail(zopIO::cZipEntryCollection& archive, zopCore::cString const& entryName,
                       StatePtr const& state);
    bool thumbnailsEnabled() const;

    // An import begins: removals are held back from now on.
    void holdRemovals() { mThumbnailsToRemove.emplace(); }
    // The import was saved: the held-back files go.
    void removeHeld();
    // The import was undone: the held-back files stay.
    void keepHeld() { mThumbnailsToRemove.reset(); }

    // A picture that could not be saved, as a warning for the user.
    zopCore::EventBase<std::shared_ptr<zopCore::cError>> mErrorEvent;

private:
    bool ownsThumbnailFolder() const;
    // Why the bookmark can have no picture file of the store's; empty when it can.
    zopCore::cString fileProblem(StatePtr const& state) const;
    // Empty when written, else why not.
    zopCore::cString writeThumbnail(StatePtr const& state, zopImaging::cImage const& image);

    std::string mDataFolder;
    std::map<zopCore::cString, ImagePtr> mThumbnails;
    // The bookmarks whose picture could not be written, with the reason.
    std::map<zopCore::cString, zopCore::cString> mUnsaved;
    std::optional<std::vector<zopIO::cFile>> mThumbnailsToRemove; // while an import runs
    ThumbnailCapture mThumbnailCapture;
};

} // namespace Quoravex
