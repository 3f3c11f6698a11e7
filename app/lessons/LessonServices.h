#pragma once

#include "core/cString.h"
#include "io/cFile.h"
#include "io/cURI.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quoravex
{

class cState;

// What the lesson and prosection panels ask of the shared-state manager: the
// share-link test and the loading of a shared state. The application wires
// the manager in; without it no address is a share link.
class cShareLinkService
{
public:
    using Completion = std::function<void(bool, std::shared_ptr<cState> const&)>;

    virtual ~cShareLinkService() = default;
    virtual bool isShareLink(zopIO::cURI const& uri) const = 0;
    // Fetches the link's state on the manager's thread and applies it with the
    // options; the completion may be empty.
    virtual void loadSharedState(zopIO::cURI const& uri, int options, Completion completion) = 0;
};

// A bookmark as lesson pages see it.
struct sLessonFavorite
{
    zopCore::cString mIdentifier;
    zopCore::cString mName;
    // Empty when the bookmark's thumbnail file does not exist.
    zopIO::cFile mThumbnail;
};

// What lesson pages may do with the bookmarks: list them and apply one.
class cLessonFavorites
{
public:
    virtual ~cLessonFavorites() = default;
    virtual std::vector<sLessonFavorite> favorites() const = 0;
    // Nothing for an identifier that names no bookmark.
    virtual void applyFavorite(zopCore::cString const& identifier) = 0;
};

// The states that lesson pages carry with them: files of their own (".qst",
// the JSON form of a state) beside the pages, applied as one undo step.
class cLessonStates
{
public:
    // Receives what went wrong, in words for the user; empty when the state was applied.
    using Done = std::function<void(zopCore::cString const& problem)>;

    virtual ~cLessonStates() = default;
    virtual void applyStateFile(zopIO::cFile const& file, Done done) = 0;
};

// What the prosections panel asks of the UI manager: the prosection view's
// camera put back where the prosection placed it. The UI manager implements it.
class cProsectionCameraReset
{
public:
    virtual ~cProsectionCameraReset() = default;
    virtual void resetProsectionCamera(int animation) = 0;
};

// The lesson pane's settings, read from the application's configuration.
struct sLessonSettings
{
    // The host whose reachability decides between the online and offline home page.
    zopCore::cString mProductHost = "www.quoravex.org";
    // The host of the older state links ("http://<host>/script?state=").
    zopCore::cString mLegacyStateHost = "state.quoravex.org";
    // The https hosts whose pages may call the bookmark functions; empty: only
    // the application's own pages may.
    std::vector<zopCore::cString> mLessonOrigins;
    // The host whose cookies the clearing option removes.
    zopCore::cString mCookieTestHost = "localhost";

    // The defaults, overridden by the configuration keys "lessonProductHost",
    // "lessonLegacyStateHost", "lessonOrigins" (comma-separated) and "lessonCookieTestHost".
    static sLessonSettings fromConfiguration();
};

} // namespace Quoravex
