#pragma once

#include "app/lessons/LessonServices.h"

namespace Quoravex
{

// The share-link service over the application's shared-state manager, taken
// from the services record at each call: without a manager no address is a
// share link and nothing is loaded.
class cSharedStateLinks : public cShareLinkService
{
public:
    bool isShareLink(zopIO::cURI const& uri) const override;
    void loadSharedState(zopIO::cURI const& uri, int options, Completion completion) override;
};

// The lesson pages' bookmarks over the application's bookmark manager, taken
// from the services record at each call: without a manager there are none.
class cBookmarkLessonFavorites : public cLessonFavorites
{
public:
    std::vector<sLessonFavorite> favorites() const override;
    void applyFavorite(zopCore::cString const& identifier) override;
};

// Lesson state files applied to the current dataset (switching to the state's
// dataset first): the structures' display states only, as one undo step.
class cLessonStateFiles : public cLessonStates
{
public:
    void applyStateFile(zopIO::cFile const& file, Done done) override;
};

} // namespace Quoravex
