#include "app/lessons/LessonAdapters.h"

#include "app/bookmarks/cFavoritesManager.h"
#include "app/sharing/ShareLinks.h"
#include "app/sharing/cSharedStateManager.h"
#include "app/shell/QRXProperty.h"
#include "app/state/cState.h"

namespace Quoravex
{

namespace
{

using Properties = zopCore::cPropertyStore<QRXProperty>;

template <typename Manager>
std::shared_ptr<Manager> publishedManager(QRXProperty id)
{
    if (!Properties::hasProperty(id))
        return nullptr;
    return Properties::getProperty<std::shared_ptr<Manager>>(id);
}

} // namespace

bool cSharedStateLinks::isShareLink(zopIO::cURI const& uri) const
{
    return publishedManager<cSharedStateManager>(QRXProperty::kSharedStateManager) &&
           Quoravex::isShareLink(uri);
}

void cSharedStateLinks::loadSharedState(zopIO::cURI const& uri, int options, Completion completion)
{
    auto const manager = publishedManager<cSharedStateManager>(QRXProperty::kSharedStateManager);
    if (!manager)
        return;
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
    auto const manager = publishedManager<cFavoritesManager>(QRXProperty::kFavoritesManager);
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
    if (auto const manager = publishedManager<cFavoritesManager>(QRXProperty::kFavoritesManager))
        manager->applyFavoriteByIdentifier(identifier);
}

} // namespace Quoravex
