/*
 * Connects the lesson pages' service interfaces to the application's managers and to state files.
 * The managers are reached through weak pointers in the services record, locked for the length of
 * a call, so a manager that is gone turns a request into an empty answer or no action. State files
 * take a longer path: check, read, test the status, then apply inside an undo group, with problems
 * handed to the caller as sentences for the user.
 */
#include "app/lessons/LessonAdapters.h"

#include "app/bookmarks/cFavoritesManager.h"
#include "app/sharing/ShareLinks.h"
#include "app/sharing/cSharedStateManager.h"
#include "app/state/StateJSON.h"
#include "app/state/cState.h"
#include "app/state/cStateServices.h"
#include "app/state/cUndoGroup.h"
#include "core/cExceptionBase.h"
#include "io/JSON.h"
#include "io/cFileError.h"

#include <utility>

namespace Quoravex
{

namespace
{

// "Undo Apply State", "Redo Apply State".
constexpr int kUndoApplyState = 141;
constexpr int kRedoApplyState = 180;

} // namespace

// The qualified name reaches the free function; a bare isShareLink(uri) would find this method and
// call itself without end.
bool cSharedStateLinks::isShareLink(zopIO::cURI const& uri) const
{
    return cStateServices::get().mSharedStateManager.lock() && Quoravex::isShareLink(uri);
}

void cSharedStateLinks::loadSharedState(zopIO::cURI const& uri, int options, Completion completion)
{
    auto const manager = cStateServices::get().mSharedStateManager.lock();
    if (!manager)
        return;
    // The caller may pass an empty completion, and calling an empty std::function throws, hence
    // the wrapper with its test.
    manager->loadSharedState(uri, options,
                             [completion = std::move(completion)](bool applied, std::shared_ptr<cState> state)
                             {
                                 if (completion)
                                     completion(applied, state);
                             });
}

std::vector<sLessonFavorite> cBookmarkLessonFavorites::favorites() const
{
    std::vector<sLessonFavorite> listed;
    auto const manager = cStateServices::get().mFavoritesManager.lock();
    if (!manager)
        return listed;
    for (auto const& state : manager->getFavorites())
    {
        zopIO::cFile thumbnail =
            manager->hasThumbnailFile(state) ? manager->getThumbnailFile(state) : zopIO::cFile();
        listed.push_back({state->getIdentifier(), state->getName(), std::move(thumbnail)});
    }
    return listed;
}

void cBookmarkLessonFavorites::applyFavorite(zopCore::cString const& identifier)
{
    if (auto const manager = cStateServices::get().mFavoritesManager.lock())
        manager->applyFavoriteByIdentifier(identifier);
}

void cLessonStateFiles::applyStateFile(zopIO::cFile const& file, Done done)
{
    if (!file.exists())
    {
        done("There is no such file.");
        return;
    }
    std::shared_ptr<cState> state;
    // The handler for file errors stands before the broader one, so a failed read keeps its reason
    // in the message.
    try
    {
        state = std::make_shared<cState>(readStateDocument(file));
    }
    catch (zopIO::cFileError const& failure)
    {
        done("The file could not be read: " + failure.reason() + ". The view is as it was.");
        return;
    }
    catch (zopCore::cExceptionBase const&)
    {
        // The reader's own words (a JSON parser's position, say) mean nothing
        // to the user.
        done(zopCore::cString("The file is damaged, or it is not a lesson state. The view is as it was."));
        return;
    }
    // Tested before the undo group is made, so a state that cannot be shown opens no group.
    if (state->getStatus() != kStateReady)
    {
        done("It holds no state that this version of Quoravex can show.");
        return;
    }
    // The group lives until the function returns, so it must be made before applyState is called.
    cUndoGroup const group(kUndoApplyState, kRedoApplyState);
    // The callback captures the state by shared pointer: this keeps it alive until the result
    // arrives, when its dataset identifier may be needed for the message.
    std::as_const(*state).applyState(
        [state, done](StateApplyResult result)
        {
            if (result == DatasetNotFound)
                done("It shows the dataset \u201C" + state->getDatasetReference().getIdentifier() +
                     "\u201D, which is not installed.");
            else if (result == Applied)
                done(zopCore::cString());
        },
        SwitchDataset | ApplyAnatomy, true);
}

} // namespace Quoravex
