// The bookmarks document: its exact text form, its reader and what its
// making holds.
#include "FavoritesFixture.h"

#include "app/bookmarks/cFavoritesDocumentSteps.h"
#include "io/JSON.h"
#include "io/cBufferInputStream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__) || defined(QRX_ASAN_RUNTIME)
// The sanitizer's count of the bytes in use (its runtime has it; GCC ships no
// header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace
{

using Quoravex::cFavoritesManager;
using FavoritesDocument = FavoritesFixture;

// The bytes the program has allocated and not freed, as asked for (not as
// the allocator lays them out).
size_t liveHeapBytes()
{
#if defined(__SANITIZE_ADDRESS__) || defined(QRX_ASAN_RUNTIME)
    return __sanitizer_get_current_allocated_bytes();
#else
    struct mallinfo2 const info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

std::shared_ptr<zopIO::cInputStream> streamOf(std::string const& text)
{
    auto buffer = std::make_shared<zopIO::ByteBuffer>(reinterpret_cast<unsigned char const*>(text.data()),
                                                      static_cast<int>(text.size()));
    return std::make_shared<zopIO::cBufferInputStream>(buffer);
}

TEST_F(FavoritesDocument, WriterGivesTheIndentedSortedText)
{
    auto tree = std::make_shared<cFavoritesManager::Tree>();
    auto root = tree->getRoot();
    root->mObjects.push_back(bookmark("Root", "A1"));
    auto arms = std::make_shared<cFavoritesManager::Tree::Node>();
    arms->mName = zopCore::cString("Arms \"x\"\u2028");
    arms->mValues = {{zopCore::cString("b"), zopCore::cString("2")},
                     {zopCore::cString("a"), zopCore::cString("1")}};
    arms->mObjects.push_back(bookmark("Arm", "A2"));
    root->mDirectories = {arms, std::make_shared<cFavoritesManager::Tree::Node>()};

    std::string expected = "{\n"
                           "  \"directory\": {\n"
                           "    \"directories\": [\n"
                           "      {\n"
                           "        \"data\": {\n"
                           "          \"a\": \"1\",\n"
                           "          \"b\": \"2\"\n"
                           "        },\n"
                           "        \"favorites\": [\n"
                           "          \"A2\"\n"
                           "        ],\n"
                           "        \"name\": \"Arms \\\"x\\\"\\u2028\"\n"
                           "      },\n"
                           "      {\n"
                           "\n"
                           "      }\n"
                           "    ],\n"
                           "    \"favorites\": [\n"
                           "      \"A1\"\n"
                           "    ]\n"
                           "  },\n"
                           "  \"favorites\": [],\n"
                           "  \"version\": \"2.0\"\n"
                           "}";
    EXPECT_EQ(cFavoritesManager::favoritesText({}, tree, nullptr), expected);
    std::string filtered = cFavoritesManager::favoritesText(
        {}, tree, [](zopCore::cString const&, zopCore::cString const&) { return false; });
    EXPECT_EQ(filtered.find("\"data\""), std::string::npos);
}

TEST_F(FavoritesDocument, ReaderBuildsTheTree)
{
    auto store = makeStore();
    struct sCase
    {
        char const* mName;
        std::string mText;
        std::string mVersion;
        std::vector<std::string> mRoot;    // bookmark names of the root folder
        std::vector<std::string> mFolders; // every folder path
    };
    std::string two = R"("favorites": [{"version": "3.0", "identifier": "A1", "name": "a"},
                                       {"version": "3.0", "identifier": "A2", "name": "b"}])";
    std::vector<sCase> cases = {
        {"Empty", "", "1.0", {}, {}},
        {"NoVersionNoDirectory", "{" + two + "}", "1.0", {"a", "b"}, {"/"}},
        {"OrphanToRoot",
         "{\"version\": \"2.0\", " + two +
             R"(, "directory": {"directories": [{"name": "F", "favorites": ["A2"]}]}})",
         "2.0",
         {"a"},
         {"/", "/F/"}},
        {"SlashesBecomeDashes",
         "{" + two + R"(, "directory": {"favorites": ["A1", "A2"], "directories": [{"name": "x/y\\z"}]}})",
         "1.0",
         {"a", "b"},
         {"/", "/x-y-z/"}},
        {"CommentsAccepted", "// note\n{\"version\": \"2.1\"}", "2.1", {}, {}},
    };
    for (sCase const& c : cases)
    {
        SCOPED_TRACE(c.mName);
        auto loaded = store->loadJSONFavorites(streamOf(c.mText));
        EXPECT_EQ(loaded.mVersion.toString().toStdString(), c.mVersion);
        std::vector<std::string> root;
        std::vector<std::string> folders;
        if (loaded.mTree)
        {
            for (auto const& state : loaded.mTree->getRoot()->mObjects)
                root.push_back(state->getName().toStdString());
            loaded.mTree->walk(nullptr, [&](zopIO::cPath const& path) { folders.push_back(path.text()); });
        }
        EXPECT_EQ(root, c.mRoot);
        EXPECT_EQ(folders, c.mFolders);
    }
    EXPECT_THROW(store->loadJSONFavorites(streamOf("[")), zopCore::cExceptionBase);
}

TEST_F(FavoritesDocument, StoreFileReadsBackAsWritten)
{
    auto store = makeStore();
    store->loadFavorites();
    ASSERT_EQ(store->addDirectory("/", "Upper"), 0);
    ASSERT_EQ(store->addDirectory("/Upper/", "Hand"), 0);
    store->addFavorite(bookmark("Shoulder", "C1"), "/Upper/", -1);
    store->addFavorite(bookmark("Thumb", "C2"), "/Upper/Hand/", -1);
    store->addFavorite(bookmark("Head", "C3"), "/", -1);
    std::string written = storeText();

    auto again = makeStore();
    again->loadFavorites();
    EXPECT_EQ(again->allDirectories(), store->allDirectories());
    EXPECT_EQ(again->favoritesInDirectory("/Upper/Hand/", false)[0]->getName().toStdString(), "Thumb");
    EXPECT_EQ(cFavoritesManager::favoritesText(again->getFavorites(), again->getTree(), nullptr), written);
    // Written a bookmark at a time, it is the indented form of the whole document.
    EXPECT_EQ(zopIO::formatIndentedJSON(zopIO::parseJSONString(written), true), written);
}

// What the document of a save holds once its steps are done, when it goes to
// the worker: about its text, not every bookmark's object (several times the
// text in many small pieces, which the allocator cannot give back while the
// bookmarks' own small allocations lie among them).
TEST_F(FavoritesDocument, AMadeDocumentHoldsAboutItsText)
{
    auto tree = std::make_shared<cFavoritesManager::Tree>();
    std::vector<StatePtr> favorites;
    for (int n = 0; n < 500; ++n)
    {
        char identifier[48];
        std::snprintf(identifier, sizeof identifier, "%08X-0000-4000-8000-000000000000", n);
        favorites.push_back(bookmark("Bookmark " + std::to_string(n), identifier));
        tree->getRoot()->mObjects.push_back(favorites.back());
    }
    // What a first write makes of the bookmarks themselves stays with them.
    cFavoritesManager::favoritesText(favorites, tree, nullptr);

    size_t const before = liveHeapBytes();
    Quoravex::cFavoritesDocumentSteps document(favorites, tree);
    while (!document.step(std::chrono::milliseconds(1)))
        ;
    size_t const held = liveHeapBytes() - before;
    document.finish();
    std::string const text = document.takeText();
    EXPECT_LT(held, 3 * text.size()) << "the document holds " << held << " bytes for a text of "
                                     << text.size();
    // The text, written in pieces, is the indented form of the whole document.
    json11::Json const read = zopIO::parseJSONString(text);
    EXPECT_EQ(read["favorites"].array_items().size(), favorites.size());
    EXPECT_EQ(zopIO::formatIndentedJSON(read, true), text);
}

// A bookmark of a form this release cannot read is kept as it was read; it is
// written with the identifier its folder names it by (it had none, or one the
// reader refuses), so it stays in its folder and reads back the same.
TEST_F(FavoritesDocument, AnUnreadableBookmarkKeepsItsFolderThroughAWriteAndARead)
{
    auto const read = [store = makeStore()](std::string const& text)
    {
        return store->loadJSONFavorites(
            std::make_shared<zopIO::cBufferInputStream>(std::make_shared<zopIO::ByteBuffer const>(
                reinterpret_cast<unsigned char const*>(text.data()), static_cast<int>(text.size()))));
    };
    for (std::string const bookmark :
         {R"({"name": "Odd", "idgntifier": "x"})",
          R"({"name": "Odd", "identifier": "A1B2C3D4-0000-40&0-8000-000000000001"})"})
    {
        SCOPED_TRACE(bookmark);
        auto const first = read(R"({"version": "2.0", "favorites": [)" + bookmark +
                                R"(], "directory": {"directories": [{"name": "F", "favorites": []}]}})");
        ASSERT_EQ(first.mFavorites.size(), 1u);
        auto const odd = first.mFavorites[0];
        first.mTree->getRoot()->mObjects.clear();
        first.mTree->getRoot()->mDirectories[0]->mObjects.push_back(odd);
        std::string const text = cFavoritesManager::favoritesText(first.mFavorites, first.mTree, nullptr);

        auto const second = read(text);
        ASSERT_EQ(second.mFavorites.size(), 1u);
        EXPECT_EQ(second.mFavorites[0]->getIdentifier(), odd->getIdentifier());
        ASSERT_EQ(second.mTree->getRoot()->mDirectories[0]->mObjects.size(), 1u) << "still in its folder";
        EXPECT_EQ(cFavoritesManager::favoritesText(second.mFavorites, second.mTree, nullptr), text);
    }
}

// Two bookmarks of one identifier (one named by its thumbnail) and a folder
// listing a bookmark twice, and in a second folder: each bookmark gets an
// identifier of its own and one place, and the text reads back as written.
TEST_F(FavoritesDocument, EachBookmarkHasItsOwnIdentifierAndOnePlace)
{
    auto const store = makeStore();
    auto const read = [&store](std::string const& text)
    {
        return store->loadJSONFavorites(
            std::make_shared<zopIO::cBufferInputStream>(std::make_shared<zopIO::ByteBuffer const>(
                reinterpret_cast<unsigned char const*>(text.data()), static_cast<int>(text.size()))));
    };
    std::string const id = "A1B2C3D4-0000-4000-8000-000000000001";
    auto const first = read(R"({"version": "2.0", "favorites": [
        {"name": "Heart", "thumbnail": ")" +
                            id + R"(.png", "version": "3.0"},
        {"name": "Lung", "identifier": ")" +
                            id + R"(", "version": "3.0"}],
        "directory": {"favorites": [")" +
                            id + R"(", ")" + id + R"("],
                      "directories": [{"name": "Chest", "favorites": [")" +
                            id + R"("]}]}})");
    ASSERT_EQ(first.mFavorites.size(), 2u);
    EXPECT_EQ(first.mFavorites[0]->getIdentifier().toStdString(), id);
    EXPECT_NE(first.mFavorites[1]->getIdentifier().toStdString(), id);
    auto const root = first.mTree->getRoot();
    ASSERT_EQ(root->mObjects.size(), 2u) << "Heart once, then Lung, which no folder lists";
    EXPECT_EQ(root->mObjects[0], first.mFavorites[0]);
    EXPECT_EQ(root->mObjects[1], first.mFavorites[1]);
    EXPECT_TRUE(root->mDirectories[0]->mObjects.empty());

    std::string const text = cFavoritesManager::favoritesText(first.mFavorites, first.mTree, nullptr);
    auto const second = read(text);
    EXPECT_EQ(cFavoritesManager::favoritesText(second.mFavorites, second.mTree, nullptr), text);
}

// Only objects of the list are bookmarks: texts, numbers and lists in it are
// passed over (they could never be written back under an identifier).
TEST_F(FavoritesDocument, EntriesOtherThanObjectsAreNoBookmarks)
{
    std::string const document =
        R"({"version": "2.0", "favorites": ["A1B2C3D4-0000-4000-8000-000000000001", 7,
        [], null, {"name": "Heart", "identifier": "A1B2C3D4-0000-4000-8000-000000000001", "version": "3.0"}]})";
    auto const loaded = makeStore()->loadJSONFavorites(
        std::make_shared<zopIO::cBufferInputStream>(std::make_shared<zopIO::ByteBuffer const>(
            reinterpret_cast<unsigned char const*>(document.data()), static_cast<int>(document.size()))));
    ASSERT_EQ(loaded.mFavorites.size(), 1u);
    EXPECT_EQ(loaded.mFavorites[0]->getName().toStdString(), "Heart");
}

} // namespace
