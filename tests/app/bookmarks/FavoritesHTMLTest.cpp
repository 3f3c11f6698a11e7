// The HTML page of a selection, rendered from a template with every marker.
#include "../state/StateServicesScope.h"
#include "FavoritesFixture.h"

#include "app/sharing/cSharedStateManager.h"

#include <gtest/gtest.h>

namespace
{

using Quoravex::cFavoritesManager;
using FavoritesHTMLPage = FavoritesFixture;

// One page covers a folder with contents, an empty folder, a bookmark picked directly and a path
// that names no folder, so each marker is seen both filled and without a value.
TEST_F(FavoritesHTMLPage, RendersFoldersAndBookmarksIntoTheTemplate)
{
    auto store = makeStore();
    store->loadFavorites();
    store->addDirectory("/", "Top");
    // A folder with nothing in it drops the whole list section: it comes out as [F:Empty], without
    // the parentheses that Top gets.
    store->addDirectory("/Top/", "Empty");
    StatePtr inFolder = bookmark("a<b&c\nd", "E1");
    store->addFavorite(inFolder, "/Top/", -1);
    // The three bytes "png" come back as cG5n in the image's data address, so the picture is
    // embedded in the page and not linked.
    mFolder.write(thumbnailName(inFolder), "png");
    inFolder->setThumbnailURI(zopIO::cURI("E1.png"));
    // Last: a change of anything else drops a stored bookmark's web location.
    inFolder->setURI(zopIO::cURI("https://x.example/s?a=1&b=2"));
    // This bookmark gets no thumbnail file, and its image marker therefore stays in the page as it
    // was.
    StatePtr direct = bookmark("evil", "E2");
    store->addFavorite(direct, "/", -1);
    // A javascript: address is not rendered, which leaves the link empty between its separators.
    direct->setURI(zopIO::cURI("javascript:alert(1)"));

    zopCore::cString page(
        "H<!--#startDirectoryTemplate -->[F:<!--#directoryName --><!--#startDirectoryList -->("
        "<!--#startBookmarkTemplate --><b><!--#name -->|<!--#description -->|<!--#bookmarkLink -->|"
        "<!--#image --></b><!--#endBookmarkTemplate -->)<!--#endDirectoryList -->]"
        "<!--#endDirectoryTemplate -->T<!--#copyrightYear --><!--#copyrightYear -->");
    // The name with a line break becomes a paragraph with <br>, while the one-line name "evil"
    // stays bare. The year replaces the first marker and leaves the second.
    std::string expected =
        "H[F:Top([F:Empty]"
        "<b><p>a&lt;b&amp;c<br>d</p>||https://x.example/s?a=1&amp;b=2|data:image/png;base64,cG5n\n</b>"
        ")]<b>evil|||<!--#image --></b>T2026<!--#copyrightYear -->";
    // Output follows the order of the selection, and /Gone/ adds nothing to it.
    EXPECT_EQ(store->renderHTMLPage(page, {zopIO::cPath("/Top/"), direct, zopIO::cPath("/Gone/")}, 2026)
                  .toStdString(),
              expected);
}

TEST_F(FavoritesHTMLPage, NothingIsWrittenWhenSharingFails)
{
    auto store = makeStore();
    store->addFavorite(bookmark("a", "E1"), "/", -1);
    std::vector<size_t> shared;
    store->setShareStates(
        [&](std::vector<StatePtr> const& states)
        {
            shared.push_back(states.size());
            return false;
        });
    // Choosing the root shares the bookmarks in it, so the callback gets one state. Its false
    // answer has to stop the export before the file is created.
    store->exportFavoritesToHTML(zopIO::cFile(mFolder.path("page.html").c_str()), {zopIO::cPath("/")});
    EXPECT_EQ(shared, (std::vector<size_t>{1}));
    EXPECT_FALSE(exists("page.html"));
}

// Without a sharing function of its own the store asks the application's
// shared-state manager; without that manager nothing is shared or written.
class RecordingSharing : public Quoravex::cSharedStateManager
{
public:
    bool shareCurrentState() override { return false; }
    void loadSharedState(zopIO::cURI const&, int, LoadDone) override {}
    bool share(std::shared_ptr<Quoravex::cState> const&) override { return false; }
    // Answers true without sharing anything, which is enough for the export to go on and write its
    // page.
    bool shareStates(std::vector<std::shared_ptr<Quoravex::cState>> const& states) override
    {
        mCounts.push_back(states.size());
        return true;
    }
    void askUserForShareURL(LinkDone, bool) override {}
    std::vector<size_t> mCounts;
};

TEST_F(FavoritesHTMLPage, SharesThroughTheApplicationManagerWhenNoneIsSet)
{
    auto store = makeStore();
    store->addFavorite(bookmark("a", "E1"), "/", -1);
    zopIO::cFile page(mFolder.path("page.html").c_str());
    store->exportFavoritesToHTML(page, {zopIO::cPath("/")});
    EXPECT_FALSE(exists("page.html"));

    auto sharing = std::make_shared<RecordingSharing>();
    cStateServicesScope services;
    services->mSharedStateManager = sharing;
    // The store was made before the manager was set, so this passes only if the manager is looked
    // up at each export.
    store->exportFavoritesToHTML(page, {zopIO::cPath("/")});
    EXPECT_EQ(sharing->mCounts, (std::vector<size_t>{1}));
    EXPECT_TRUE(exists("page.html"));
}

} // namespace
