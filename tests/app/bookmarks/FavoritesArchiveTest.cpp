// Bookmark archives: export of a selection, import into a folder with the
// duplicate question, and archives from outside that try to escape.
#include "FavoritesFixture.h"
#include "ProgressKeeper.h"
#include "app/bookmarks/cFavoritesImportMerge.h"

#include "core/cNativeLocalization.h"
#include "ui/cFileChooser.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/cQuestionOptions.h"
#include "utilities/cExtensionFileFilter.h"

#include "crypto/cZipEntryCollection.h"
#include "io/JSON.h"
#include "io/StreamUtilities.h"
#include "io/cFileInputStream.h"
#include "io/cFileOutputStream.h"
#include "io/cZipEntryBufferOutput.h"
#include "io/cZipInputStream.h"
#include "io/cZipWriter.h"

#include "FileBytes.h"
#include "WaitFor.h"
#include "WithoutFileModeOverride.h"
#include "platform/foundation/MainLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <regex>

namespace
{

using Quoravex::cFavoritesManager;
using Strings = std::vector<std::string>;

// Opens the archive for reading its entries directly, without going through the store, so that a
// test can check what an export wrote.
std::shared_ptr<zopIO::cZipEntryCollection> openArchive(std::string const& path)
{
    return std::make_shared<zopIO::cZipEntryCollection>(
        std::make_shared<zopIO::cFileInputStream>(zopIO::cFile(path.c_str())));
}

// The size is passed along with the bytes, so the content may hold zero bytes, as the pictures
// made of zeros below do.
std::shared_ptr<zopIO::cZipEntryOutput> entry(std::string const& name, std::string const& bytes)
{
    auto buffer = std::make_shared<zopIO::ByteBuffer>(reinterpret_cast<unsigned char const*>(bytes.data()),
                                                      static_cast<int>(bytes.size()));
    return std::make_shared<zopIO::cZipEntryBufferOutput>(zopCore::cString(name), buffer, true);
}

// An entry of that many spaces, made as the writer reads it.
class cSpacesEntry : public zopIO::cZipEntryOutput
{
public:
    cSpacesEntry(std::string const& name, int64_t size)
        : cZipEntryOutput(zopCore::cString(name), false), mSize(size)
    {
    }
    // Both ways of reading give the same bytes, but loadData makes all of them in memory at once,
    // while openData makes them a read at a time, which suits an entry of more than 256 MiB.
    std::optional<std::vector<unsigned char>> loadData() const override
    {
        return std::vector<unsigned char>(static_cast<size_t>(mSize), ' ');
    }
    std::shared_ptr<zopIO::cInputStream> openData() const override
    {
        return std::make_shared<cSpaces>(mSize);
    }

private:
    class cSpaces : public zopIO::cInputStream
    {
    public:
        explicit cSpaces(int64_t size) : mLeft(size) {}
        int64_t available() override { return mLeft; }
        // Hands out at most what is left, so the total comes to exactly the given size: with 5
        // bytes left, a read of 8 returns 5 and the next one returns 0, the end of the stream.
        int read(void* buffer, int n) override
        {
            int const count = static_cast<int>(std::min<int64_t>(n, mLeft));
            std::memset(buffer, ' ', static_cast<size_t>(count));
            mLeft -= count;
            return count;
        }

    private:
        // Bytes still to be handed out; it falls with each read and stops at 0.
        int64_t mLeft;
    };
    int64_t mSize;
};

// Writes the entries in the order given, which matters for the list, since the exporter puts it
// first. An earlier file at the path is truncated, so a test may use the same path again.
void writeArchive(std::string const& path,
                  std::vector<std::shared_ptr<zopIO::cZipEntryOutput>> const& entries)
{
    auto output = std::make_shared<zopIO::cFileOutputStream>(zopIO::cFile(path.c_str()),
                                                             zopIO::cFileOutputStream::kTruncate);
    zopIO::cZipWriter(output).write(entries);
    // Closed here and not left to the destructor, so that the file is complete when the caller
    // opens it.
    output->close();
}

// Names in the folder's own order and without those of its subfolders: "Thumb" in "/Arm/Hand/"
// does not appear for "/Arm/".
std::vector<std::string> namesIn(cFavoritesManager const& store, zopIO::cPath const& path)
{
    std::vector<std::string> names;
    for (auto const& state : store.favoritesInDirectory(path, false))
        names.push_back(state->getName().toStdString());
    return names;
}

class FavoritesArchive : public FavoritesFixture
{
protected:
    // Each test starts with Shoulder and Elbow in "/Arm/", Thumb in "/Arm/Hand/", and an archive
    // of just these three. Importing that archive into the top folder therefore meets three
    // duplicates, while an empty folder meets none.
    void SetUp() override
    {
        FavoritesFixture::SetUp();
        mStore = makeStore();
        mStore->loadFavorites();
        mStore->addDirectory("/", "Arm");
        mStore->addDirectory("/Arm/", "Hand");
        for (auto [name, path] :
             {std::pair{"Shoulder", "/Arm/"}, {"Elbow", "/Arm/"}, {"Thumb", "/Arm/Hand/"}})
            mStore->addFavorite(zopIO::cPath(path)).first->setName(zopCore::cString(name));
        mArchive = mOther.path("arm.qbm");
        mStore->exportFavoritesToZip(zopIO::cFile(mArchive.c_str()), {zopIO::cPath("/Arm/")});
        // Comes last, so that writes caused by the set-up are done before a test reads the store's
        // files or compares them.
        finishWrites();
    }

    // Answers every question with the reply and records the names asked about.
    cFavoritesManager::DuplicateQuestion answer(int code, bool toRest = false)
    {
        // The codes used below are 12 to keep both, 14 to replace and 3 to cancel. The closure
        // writes to the fixture's mAsked, so it must not outlive the test.
        return [this, code, toRest](StatePtr const& duplicate, size_t following)
        {
            // An entry is the name and the number of duplicates still to come: "Shoulder 2" means
            // that two more follow.
            mAsked.push_back(duplicate->getName().toStdString() + " " + std::to_string(following));
            return cFavoritesManager::DuplicateReply{code, toRest};
        };
    }

    // A folder apart from the store's data folder mFolder, so archives written here do not show up
    // among the store's own files.
    TempFolder mOther;
    std::string mArchive;
    std::shared_ptr<cFavoritesManager> mStore;
    Strings mAsked;
};

TEST_F(FavoritesArchive, ExportWritesTheDocumentThenTheImages)
{
    auto archive = openArchive(mArchive);
    Strings entries;
    for (auto const& e : archive->getEntries())
        entries.push_back(e.getPath().toStdString());
    auto const& favorites = mStore->favoritesInDirectory("/Arm/", true);
    ASSERT_EQ(favorites.size(), 3u);
    // The expected order is the list first and then one picture per bookmark in the order of the
    // bookmarks, named by identifier.
    Strings expected{"bookmarks-v6.json"};
    for (auto const& state : favorites)
        expected.push_back(state->getIdentifier().toStdString() + ".png");
    EXPECT_EQ(entries, expected);

    auto stream = archive->openEntryStream(zopCore::cString("bookmarks-v6.json"));
    zopIO::ByteBuffer bytes = zopIO::readAll(*stream);
    json11::Json document = zopIO::parseJSONString(
        std::string(reinterpret_cast<char const*>(bytes.getData()), static_cast<size_t>(bytes.getSize())));
    EXPECT_EQ(document["favorites"].array_items().size(), 3u);
    // Index 2 is the bookmark of the subfolder: those of "/Arm/" itself come before those of
    // "/Arm/Hand/".
    EXPECT_EQ(document["favorites"][2]["name"].string_value(), "Thumb");
    // The top folder itself was not selected, so it has no list of bookmarks and serves as the
    // holder of the selected "Arm" with its subfolder.
    EXPECT_TRUE(document["directory"]["favorites"].is_null());
    EXPECT_EQ(document["directory"]["directories"][0]["name"].string_value(), "Arm");
    EXPECT_EQ(document["directory"]["directories"][0]["directories"][0]["name"].string_value(), "Hand");
}

TEST_F(FavoritesArchive, ImportRecreatesFoldersAndRenewsClashingIdentifiers)
{
    mStore->addDirectory("/", "Copy");
    // The folder is empty, so no name clashes. The answer would cancel if it were asked for, so
    // the count of 3 confirms that no question came up.
    EXPECT_EQ(mStore->importFavoritesFromFile("/Copy/", zopIO::cFile(mArchive.c_str()), answer(3)), 3);
    EXPECT_TRUE(mAsked.empty());
    EXPECT_EQ(namesIn(*mStore, "/Copy/Arm/"), (Strings{"Shoulder", "Elbow"}));
    auto original = mStore->favoritesInDirectory("/Arm/", true);
    auto copies = mStore->favoritesInDirectory("/Copy/Arm/", true);
    ASSERT_EQ(copies.size(), 3u);
    // Pairs copies with originals by index, which works because the import keeps the order of the
    // archive.
    for (size_t i = 0; i < copies.size(); ++i)
    {
        EXPECT_NE(copies[i]->getIdentifier(), original[i]->getIdentifier());
        // The identifier from the archive is kept as extra data on the copy. This is what lets a
        // later import of the same archive recognise the clash.
        EXPECT_EQ(copies[i]->getExtraData(zopCore::cString("importIdentifier")),
                  original[i]->getIdentifier());
        EXPECT_TRUE(exists(thumbnailName(copies[i])));
    }
    // A second import clashes through "importIdentifier" and renews again.
    mStore->addDirectory("/", "Again");
    EXPECT_EQ(mStore->importFavoritesFromFile("/Again/", zopIO::cFile(mArchive.c_str()), answer(3)), 3);
    EXPECT_NE(mStore->favoritesInDirectory("/Again/Arm/", false)[0]->getIdentifier(),
              copies[0]->getIdentifier());
    // A depth of 0 means that the batch of changes opened by the import was closed again.
    EXPECT_EQ(mStore->getChangeDepth(), 0);
}

TEST_F(FavoritesArchive, DuplicateAnswers)
{
    // The names expected in "/Arm/" leave out Thumb, which lies in the subfolder, although it
    // counts among the three imported and the three asked about.
    struct sCase
    {
        char const* mName;
        int mAnswer;
        bool mToRest;
        int mImported;
        Strings mAsked;
        Strings mArm;
    };
    std::vector<sCase> cases = {
        {"KeepBoth",
         12,
         false,
         3,
         {"Shoulder 2", "Elbow 1", "Thumb 0"},
         {"Shoulder", "Elbow", "Shoulder 1", "Elbow 1"}},
        {"KeepBothForAll", 12, true, 3, {"Shoulder 2"}, {"Shoulder", "Elbow", "Shoulder 1", "Elbow 1"}},
        {"Replace", 14, false, 3, {"Shoulder 2", "Elbow 1", "Thumb 0"}, {"Shoulder", "Elbow"}},
        {"Cancel", 3, false, 0, {"Shoulder 2"}, {"Shoulder", "Elbow"}},
    };
    // Every case gets a folder, preferences and a store of its own, so that the numbered copies
    // made by one case do not turn up in the next.
    for (sCase const& c : cases)
    {
        SCOPED_TRACE(c.mName);
        TempFolder folder;
        auto preferences = std::make_shared<zopUtilities::cPreferencesJSON>(
            zopIO::cFile(folder.path("Preferences.json").c_str()));
        auto store = std::make_shared<cFavoritesManager>(preferences);
        store->loadFavorites();
        // The first import fills an empty store and asks nothing. The second, of the same archive,
        // then finds all three names taken.
        ASSERT_EQ(store->importFavoritesFromFile("/", zopIO::cFile(mArchive.c_str()), answer(3)), 3);
        // Taken between the two imports, so these are the bookmarks that the second one meets as
        // duplicates.
        auto before = store->favoritesInDirectory("/Arm/", false);
        mAsked.clear();
        // Cancel at the first question imports nothing at all and gives 0. With the reply applied
        // to the rest, one question settles all three.
        EXPECT_EQ(
            store->importFavoritesFromFile("/", zopIO::cFile(mArchive.c_str()), answer(c.mAnswer, c.mToRest)),
            c.mImported);
        EXPECT_EQ(mAsked, c.mAsked);
        EXPECT_EQ(namesIn(*store, "/Arm/"), c.mArm);
        // Replaced bookmarks leave the store; the others stay.
        EXPECT_EQ(store->indexOfFavorite(before[0]) < 0, c.mAnswer == 14);
        EXPECT_EQ(store->getChangeDepth(), 0);
        // Holds after Cancel too, since the first import was already saved.
        EXPECT_NE(readFile(folder.path("bookmarks-v6.json")).find("\"Arm\""), std::string::npos);
    }
}

// An archive whose top folder holds bookmarks of those names, in that order.
void writeNamedArchive(std::string const& path, Strings const& names)
{
    json11::Json::array favorites;
    json11::Json::array listed;
    for (size_t i = 0; i < names.size(); ++i)
    {
        // Each bookmark has an identifier of its own, "A0", "A1" and so on, so that names are all
        // that can clash.
        std::string const identifier = "A" + std::to_string(i);
        favorites.push_back(
            json11::Json::object{{"version", "3.0"}, {"identifier", identifier}, {"name", names[i]}});
        // The folder's list refers to the bookmarks by identifier and gives their order.
        listed.push_back(identifier);
    }
    writeArchive(
        path,
        {entry("bookmarks-v6.json",
               json11::Json(json11::Json::object{{"favorites", favorites},
                                                 {"directory", json11::Json::object{{"favorites", listed}}}})
                   .dump())});
}

// Names an earlier bookmark of the same archive took (ignoring case) are no
// duplicates of the store: such a bookmark comes in as a numbered copy, and
// only names the folder held are asked about.
TEST_F(FavoritesArchive, EveryBookmarkOfAnArchiveArrivesBesideItsTwins)
{
    struct sCase
    {
        char const* mName;
        Strings mArchive;
        // The names the folder holds before the import, as opposed to mArchive, the names that
        // come in.
        Strings mHeld;
        int mAnswer;
        Strings mAsked;
        Strings mAfter;
    } const cases[] = {
        {"TwinsIgnoringCase", {"Twin", "twin"}, {}, 3, {}, {"Twin", "twin 1"}},
        {"FiveOfOneName", {"b", "b", "b", "b", "b"}, {}, 3, {}, {"b", "b 1", "b 2", "b 3", "b 4"}},
        {"TwinsOfAHeldNameKept", {"b", "b"}, {"b"}, 12, {"b 1"}, {"b", "b 1", "b 2"}},
        {"TwinsOfAHeldNameReplacing", {"b", "B"}, {"b"}, 14, {"b 1"}, {"b", "B 1"}},
    };
    for (sCase const& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // Each case works in a folder named after it, so all of them can share the one store.
        std::string const folder = std::string("/") + c.mName + "/";
        mStore->addDirectory("/", zopCore::cString(c.mName));
        std::vector<StatePtr> held;
        for (std::string const& name : c.mHeld)
        {
            held.push_back(mStore->addFavorite(zopIO::cPath(folder.c_str())).first);
            held.back()->setName(zopCore::cString(name));
        }
        std::string const path = mOther.path(std::string(c.mName) + ".qbm");
        writeNamedArchive(path, c.mArchive);
        mAsked.clear();
        // The count covers every bookmark of the archive. The first two cases would import nothing
        // if a question came, as their answer is 3, Cancel.
        EXPECT_EQ(mStore->importFavoritesFromFile(folder.c_str(), zopIO::cFile(path.c_str()),
                                                  answer(c.mAnswer, true)),
                  int(c.mArchive.size()));
        // With "b" held and "b", "b" coming in, the first is asked about with one following and
        // the reply covers the rest. Keeping both gives "b 1" and "b 2" beside the held one.
        EXPECT_EQ(mAsked, c.mAsked);
        // When replacing with "b" and "B", the first takes the held one's place and the second,
        // now a twin of a bookmark just imported, becomes "B 1".
        EXPECT_EQ(namesIn(*mStore, folder.c_str()), c.mAfter);
        // A held bookmark goes only when the user said to replace it.
        for (StatePtr const& state : held)
            EXPECT_EQ(mStore->indexOfFavorite(state) < 0, c.mAnswer == 14);
    }
}

// Answers every message box at once with the set answer and tick, and keeps
// what each showed.
class cQuestionRecorder : public zopUI::cNativeComponentFactory
{
public:
    // Gives the answer as the return value and does not call a completion handler, so it suits
    // questions that wait for the box's result.
    int showOptionPane(std::shared_ptr<zopUI::cOptionPaneOptions> const& options) override
    {
        // Title, text of the tick box and option type joined into one string; an empty middle part
        // means that no tick box text was given.
        mShown.push_back(options->title().toStdString() + " | " + options->checkBoxMessage().toStdString() +
                         " | " + std::to_string(options->optionType()));
        // The tick is set before returning, because the caller reads it from the options once it
        // has the answer.
        options->setChecked(mTick);
        return mAnswer;
    }
    int mAnswer = 0;
    bool mTick = false;
    Strings mShown;
};

TEST_F(FavoritesArchive, TheDuplicateQuestionOffersCopyCancelOrReplaceAndTheRest)
{
    auto const recorder = std::make_shared<cQuestionRecorder>();
    zopUI::cNativeComponentFactory::set(recorder);
    auto const ask = cFavoritesManager::askDuplicatesQuestion();
    auto const heart = bookmark("Heart", "C1");
    // The expected texts are taken from the application's own strings by number, so the test does
    // not depend on their wording.
    auto const text = [](int id) { return zopCore::cNativeLocalization::getString(id).toStdString(); };
    // The length 6 is that of the placeholder "<NAME>", as the 8 further down is that of
    // "<AMOUNT>".
    std::string const title = text(848).replace(text(848).find("<NAME>"), 6, "Heart");

    recorder->mAnswer = cFavoritesManager::kImportReplace;
    // With no duplicate following there is nothing the reply could apply to, so the text for the
    // tick box is empty.
    auto reply = ask(heart, 0);
    EXPECT_EQ(reply.mAnswer, cFavoritesManager::kImportReplace);
    EXPECT_FALSE(reply.mApplyToRest);
    recorder->mAnswer = cFavoritesManager::kImportKeepBoth;
    recorder->mTick = true;
    // One duplicate following has a text of its own, string 709; from more on, string 710 is used
    // with the number filled in, here 3.
    reply = ask(heart, 1);
    EXPECT_EQ(reply.mAnswer, cFavoritesManager::kImportKeepBoth);
    EXPECT_TRUE(reply.mApplyToRest);
    ask(heart, 3);
    std::string const rest = text(710).replace(text(710).find("<AMOUNT>"), 8, "3");
    EXPECT_EQ(recorder->mShown, (Strings{title + " |  | 15", title + " | " + text(709) + " | 15",
                                         title + " | " + rest + " | 15"}));
    // Takes the recorder out again, since it was installed through a static call and would stay in
    // force after the test.
    zopUI::cNativeComponentFactory::set(nullptr);
}

TEST_F(FavoritesArchive, HostileArchivesStayInsideTheDataFolder)
{
    // At 5 MiB this is above what a single thumbnail may take, so this picture has to be left out
    // while its bookmark still comes in.
    std::string big(5 * 1024 * 1024, '\0');
    // Counted from the thumbnails folder, "../../escape.png" would lie beside the data folder,
    // which is the place checked at the end.
    std::string document = R"({"favorites": [
        {"version": "3.0", "identifier": "../../escape", "name": "Escape", "thumbnail": "../../escape.png"},
        {"version": "3.0", "identifier": "BEEF", "name": "Huge", "thumbnail": "BEEF.png"}]})";
    std::string path = mOther.path("hostile.qbm");
    writeArchive(path,
                 {entry("bookmarks-v6.json", document), entry("escape.png", "png"), entry("BEEF.png", big)});
    mStore->addDirectory("/", "In");
    // No question is passed, which is enough here because the target folder is empty and no name
    // can clash.
    EXPECT_EQ(mStore->importFavoritesFromFile("/In/", zopIO::cFile(path.c_str()), nullptr), 2);
    auto imported = mStore->favoritesInDirectory("/In/", false);
    ASSERT_EQ(imported.size(), 2u);
    // The identifier with path parts was replaced by one that can serve as a file name.
    EXPECT_TRUE(cFavoritesManager::isSafeIdentifier(imported[0]->getIdentifier()));
    // The picture still arrives under the new identifier: it is found by "escape.png", the last
    // part of the path the bookmark names.
    EXPECT_EQ(readFile(mFolder.path(thumbnailName(imported[0]))), "png");
    EXPECT_FALSE(exists(thumbnailName(imported[1])));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(mFolder.path()).parent_path() / "escape.png"));
}

// An archive past what one archive may bring in is refused with a message
// before anything of it is written; a thumbnail that claims a huge picture
// is left out.
TEST_F(FavoritesArchive, ArchivesPastTheirBoundsAreRefusedBeforeAnythingIsWritten)
{
    auto const bookmarkOf = [](std::string const& name, std::string const& id)
    {
        return json11::Json(
                   json11::Json::object{
                       {"version", "3.0"}, {"identifier", id}, {"name", name}, {"thumbnail", id + ".png"}})
            .dump();
    };
    // Each picture is exactly as large as one may be, so it is their sum that goes too far: 20 of
    // them make the 80 MiB in the message.
    std::string const zeros(cFavoritesManager::kMaxThumbnailBytes, '\0');
    std::vector<std::shared_ptr<zopIO::cZipEntryOutput>> pictures;
    std::string many;
    for (int n = 0; n < 20; ++n)
    {
        std::string const id = "B" + std::to_string(n);
        many += (n ? "," : "") + bookmarkOf("P" + std::to_string(n), id);
        pictures.push_back(entry(id + ".png", zeros));
    }
    // Put at the front after the loop, since the list can be written just when all the bookmarks
    // are known.
    pictures.insert(pictures.begin(), entry("bookmarks-v6.json", R"({"favorites": [)" + many + "]}"));
    // Past the list's size (that of the largest store file the store reads)
    // and more bookmarks in it than the application writes in as many bytes.
    std::string objects = "{}";
    // One object before the loop and 50000 from it make 50001. They take 2 + 50000 * 3 = 150002
    // bytes, and the 17 around them give the 150019 of the message.
    for (int n = 0; n < 50000; ++n)
        objects += ",{}";
    std::string moreObjects = objects;
    // Adds 9999 more, for 60000 in all. With 7 MiB of padding the list has 7520059 bytes, and the
    // limit of 58750 in the message equals that size divided by 128, rounded down.
    for (int n = 50001; n < 60000; ++n)
        moreObjects += ",{}";
    // mMessage is just the part of the error that tells the cases apart. The large list is one
    // byte over 256 MiB, which the message rounds up to 257.
    struct sCase
    {
        char const* mName;
        std::vector<std::shared_ptr<zopIO::cZipEntryOutput>> mEntries;
        char const* mMessage;
    } const cases[] = {
        {"LongName",
         {entry("bookmarks-v6.json", R"({"favorites": [)" + bookmarkOf(std::string(1001, 'n'), "L1") + "]}")},
         "a name of 1001 characters"},
        {"LongFolderName",
         {entry("bookmarks-v6.json", R"({"favorites": [)" + bookmarkOf("N", "L2") +
                                         R"(], "directory": {"directories": [{"name": ")" +
                                         std::string(1001, 'f') + R"(", "favorites": ["L2"]}]}})")},
         "a name of 1001 characters"},
        {"PicturesFillingTheDisk", pictures, "would take 80 MiB"},
        {"LargeList",
         {std::make_shared<cSpacesEntry>("bookmarks-v6.json", (int64_t(256) << 20) + 1)},
         "takes 257 MiB, more than the 256 MiB"},
        {"ManyBookmarks",
         {entry("bookmarks-v6.json", R"({"favorites": [)" + objects + "]}")},
         "holds 50001 bookmarks, more than the 50000 a list of 150019 bytes may hold"},
        {"ManyBookmarksForTheList",
         {entry("bookmarks-v6.json",
                R"({"favorites": [)" + moreObjects + R"(], "pad": ")" + std::string(7 << 20, ' ') + R"("})")},
         "holds 60000 bookmarks, more than the 58750 a list of 7520059 bytes may hold"},
    };
    // Taken once before the loop: as no case may change the store, the same text serves for all of
    // them.
    std::string const before = storeText();
    for (sCase const& c : cases)
    {
        SCOPED_TRACE(c.mName);
        std::string const path = mOther.path(std::string(c.mName) + ".qbm");
        writeArchive(path, c.mEntries);
        try
        {
            mStore->importFavoritesFromFile("/", zopIO::cFile(path.c_str()), nullptr);
            // Reached just when the import did not throw. It marks the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "imported";
        }
        catch (zopCore::cExceptionBase const& error)
        {
            EXPECT_NE(error.getMessage().toStdString().find(c.mMessage), std::string::npos)
                << error.getMessage().toStdString();
            EXPECT_NE(error.getMessage().toStdString().find("Nothing was imported."), std::string::npos);
        }
        EXPECT_EQ(storeText(), before);
        // "B0" is the first picture of the case with too many of them; it would be there if
        // pictures were written before their sum was checked.
        EXPECT_FALSE(exists("thumbnails-v6/B0.png"));
    }

    // A PNG of 24 bytes whose header claims 100000 by 100000 pixels.
    std::string huge("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0", 24);
    std::string const path = mOther.path("huge.qbm");
    writeArchive(path, {entry("bookmarks-v6.json", R"({"favorites": [)" + bookmarkOf("Huge", "H1") + "]}"),
                        entry("H1.png", huge)});
    mStore->addDirectory("/", "In");
    // The bookmark itself is imported. The file is tiny, so it is the claimed width and height,
    // not the number of bytes, that keeps the picture out.
    ASSERT_EQ(mStore->importFavoritesFromFile("/In/", zopIO::cFile(path.c_str()), nullptr), 1);
    EXPECT_FALSE(exists(thumbnailName(mStore->favoritesInDirectory("/In/", false).at(0))));
}

// Identifier and name in one string per bookmark, so that a single comparison of two lists covers
// identity, name and order.
Strings identifiersIn(cFavoritesManager const& store, zopIO::cPath const& path)
{
    Strings identifiers;
    for (auto const& state : store.favoritesInDirectory(path, false))
        identifiers.push_back(state->getIdentifier().toStdString() + " " + state->getName().toStdString());
    return identifiers;
}

// Stores larger than the bounds imports used to have, made at once (small
// bookmarks, taken over as a load does): a suite of its own, as it takes a
// while.
class FavoritesLargeArchive : public FavoritesFixture
{
protected:
    // count fresh bookmarks in the folder "/Many/" of the store.
    static void fill(cFavoritesManager& store, int count)
    {
        // Builds what a load would hand to the store. Each bookmark goes both into the flat list
        // and into its folder's list, as the same shared object, because the store keeps the two
        // views side by side.
        cFavoritesManager::LoadedFavorites large;
        large.mTree = std::make_shared<cFavoritesManager::Tree>();
        auto const many = std::make_shared<cFavoritesManager::Tree::Node>();
        many->mName = zopCore::cString("Many");
        large.mTree->getRoot()->mDirectories.push_back(many);
        for (int n = 0; n < count; ++n)
        {
            auto const state = std::make_shared<Quoravex::cState>();
            state->setName(zopCore::cString("B" + std::to_string(n)));
            large.mFavorites.push_back(state);
            many->mObjects.push_back(state);
        }
        // Taken over in one step, which spares the work that adding tens of thousands of bookmarks
        // singly would cost.
        store.takeOver(large);
    }

    TempFolder mOther;
};

// Exported whole, such a store comes back whole into an empty store: the same
// bookmarks in the same order. The stores have no files, so that only the
// archive is written.
TEST_F(FavoritesLargeArchive, AStoreExportedImportsBackWhole)
{
    cFavoritesManager store(nullptr);
    // One more than the 50000 that a short list may hold. The list of real bookmarks is long
    // enough for its limit to lie higher, so the import takes it.
    fill(store, 50001);
    std::string const archive = mOther.path("many.qbm");
    store.exportFavoritesToZip(zopIO::cFile(archive.c_str()), {zopIO::cPath("/Many/")});

    cFavoritesManager empty(nullptr);
    // An empty default archive is set before loading, so that the load has none to bring in and
    // the store starts out empty.
    empty.setDefaultArchive(zopIO::cFile());
    empty.loadFavorites();
    EXPECT_EQ(empty.importFavoritesFromFile("/", zopIO::cFile(archive.c_str()), nullptr), 50001);
    // The archive was made from the folder "/Many/", so the import makes that folder again under
    // the top one, and the same path serves both stores.
    EXPECT_EQ(identifiersIn(empty, "/Many/"), identifiersIn(store, "/Many/"));
}

// An archive holds its list and at most 65,533 pictures (the reader takes no
// more entries): an export of more bookmarks with pictures is refused before
// anything is written.
TEST_F(FavoritesLargeArchive, AnExportOfMorePicturesThanAnArchiveHoldsIsRefused)
{
    auto const store = makeStore();
    // One more than the 65533 pictures allowed.
    fill(*store, 65534);
    // Every bookmark needs a picture file here, as the limit counts pictures: the test before
    // exports bookmarks without them, and these would otherwise add no entries beside the list.
    for (auto const& state : store->getFavorites())
        mFolder.write(thumbnailName(state), "png");
    std::string const archive = mOther.path("pictures.qbm");
    try
    {
        store->exportFavoritesToZip(zopIO::cFile(archive.c_str()), {zopIO::cPath("/Many/")});
        ADD_FAILURE() << "exported";
    }
    catch (zopCore::cExceptionBase const& error)
    {
        EXPECT_NE(error.getMessage().toStdString().find("holds 65534 pictures, more than the 65533"),
                  std::string::npos)
            << error.getMessage().toStdString();
    }
    // The refusal comes before the file is created, so not even an empty archive is left.
    EXPECT_FALSE(std::filesystem::exists(archive));
}

// What an import would refuse is not exported: the user is told, and no file
// is written.
TEST_F(FavoritesArchive, AnExportPastTheBoundsIsRefusedBeforeItIsWritten)
{
    std::string const longName(1001, 'n');
    // The store itself accepts a folder and a bookmark with names of 1001 characters; it is the
    // export that turns them down.
    ASSERT_GE(mStore->addDirectory("/", zopCore::cString(longName)), 0);
    mStore->addFavorite(zopIO::cPath("/Arm/")).first->setName(zopCore::cString(longName));
    // The two selections reach the two kinds of name: "/Arm/" holds the bookmark with the long
    // name, the other path is the folder with one.
    for (std::string const& path : {std::string("/Arm/"), "/" + longName + "/"})
    {
        // Just the start of the path, as the whole of the second would put more than 1000
        // characters into each failure message.
        SCOPED_TRACE(path.substr(0, 8));
        std::string const archive = mOther.path("refused.qbm");
        try
        {
            mStore->exportFavoritesToZip(zopIO::cFile(archive.c_str()), {zopIO::cPath(path.c_str())});
            ADD_FAILURE() << "exported";
        }
        catch (zopCore::cExceptionBase const& error)
        {
            EXPECT_NE(error.getMessage().toStdString().find("a name of 1001 characters"), std::string::npos)
                << error.getMessage().toStdString();
            EXPECT_NE(error.getMessage().toStdString().find("Nothing was exported."), std::string::npos);
        }
        // Checked in both rounds, because they use the same file name and a file from the first
        // would hide what the second does.
        EXPECT_FALSE(std::filesystem::exists(archive));
    }
}

TEST_F(FavoritesArchive, DamagedArchivesChangeNothing)
{
    std::string path = mOther.path("bad.qbm");
    // An archive that opens but has no list that can be read; the next step replaces it by a file
    // that is no archive at all.
    writeArchive(path, {entry("favorites.json", "[")});
    std::string before = storeText();
    EXPECT_THROW(mStore->importFavoritesFromFile("/", zopIO::cFile(path.c_str()), nullptr),
                 zopCore::cExceptionBase);
    writeFile(path, "not a zip");
    EXPECT_THROW(mStore->importFavoritesFromFile("/", zopIO::cFile(path.c_str()), nullptr),
                 zopCore::cExceptionBase);
    EXPECT_EQ(storeText(), before);
    // A target folder that does not exist is no error: the import returns 0.
    EXPECT_EQ(mStore->importFavoritesFromFile("/Missing/", zopIO::cFile(mArchive.c_str()), nullptr), 0);

    // An error in the middle of the merge closes the change batch.
    mStore->mAddedEvent.connect(this, [](StatePtr, zopIO::cPath const&, unsigned long, bool)
                                { throw zopCore::cExceptionBase(zopCore::cString("listener")); });
    // The names are taken in "/Arm/", so an answer is needed for the merge to get as far as adding
    // a bookmark.
    EXPECT_THROW(mStore->importFavoritesFromFile("/", zopIO::cFile(mArchive.c_str()), answer(12)),
                 zopCore::cExceptionBase);
    EXPECT_EQ(mStore->getChangeDepth(), 0);
}

// An import that cannot be saved is undone whole: the bookmarks it replaced are
// back in their places with their thumbnails, what it added is gone with its
// thumbnails and folders, and the file on disk is the store as it was.
TEST_F(FavoritesArchive, AnImportThatCannotBeSavedIsUndone)
{
    // The second round imports into this folder; it also counts as one of the three folders
    // checked below, beside "/Arm/" and "/Arm/Hand/".
    mStore->addDirectory("/", "Copy");
    // Holds the shared pointers themselves, so the comparison later asks for the same bookmark
    // objects in the same order, not for equal copies.
    std::vector<StatePtr> const before = mStore->favoritesInDirectory("/", true);
    std::string const text = storeText();
    std::vector<std::string> thumbnails;
    for (auto const& entry : std::filesystem::directory_iterator(mFolder.path("thumbnails-v6")))
        thumbnails.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so both lists are sorted before they are
    // compared.
    std::sort(thumbnails.begin(), thumbnails.end());
    // A folder where the backup goes makes every save fail.
    std::filesystem::remove(mFolder.path("bookmarks-v6.json.bak"));
    // The old backup file is removed first so that a folder can take its name. The file inside
    // keeps the folder from being empty and so from being easily replaced.
    mFolder.write("bookmarks-v6.json.bak/keep", "mine");
    // The first round replaces what "/Arm/" holds, so the undo has to put bookmarks back. The
    // second meets no duplicates in "/Copy/", so the undo has just additions to remove.
    for (auto [target, code] : {std::pair{"/", 14}, {"/Copy/", 12}})
    {
        SCOPED_TRACE(target);
        std::string message;
        try
        {
            mStore->importFavoritesFromFile(target, zopIO::cFile(mArchive.c_str()), answer(code, true));
        }
        catch (zopCore::cExceptionBase const& error)
        {
            message = error.getMessage().toStdString();
        }
        EXPECT_EQ(message,
                  "The bookmarks could not be saved, so the archive was not imported. Your bookmarks "
                  "are as they were.");
        // Runs in both rounds on the same store, so the second also shows that the first undo left
        // it fit for another import.
        EXPECT_EQ(mStore->favoritesInDirectory("/", true), before);
        EXPECT_EQ(namesIn(*mStore, "/Arm/"), (Strings{"Shoulder", "Elbow"}));
        EXPECT_EQ(mStore->getDirectories("/", true).size(), 3u);
        EXPECT_EQ(mStore->getChangeDepth(), 0);
        std::vector<std::string> left;
        for (auto const& entry : std::filesystem::directory_iterator(mFolder.path("thumbnails-v6")))
            left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, thumbnails);
        EXPECT_EQ(storeText(), text);
    }
    // Once the disk takes it, the same import goes in.
    std::filesystem::remove_all(mFolder.path("bookmarks-v6.json.bak"));
    // The same store object takes the import now, without a reload: the undone attempts left
    // nothing that stands in its way.
    EXPECT_EQ(mStore->importFavoritesFromFile("/Copy/", zopIO::cFile(mArchive.c_str()), answer(12, true)), 3);
    EXPECT_EQ(namesIn(*mStore, "/Copy/Arm/"), (Strings{"Shoulder", "Elbow"}));
}

// A file dialog that answers at once: the file when one is set, else Cancel.
// It keeps the name a save dialog proposed and the filters it listed.
class cAnsweringChooser : public zopUI::cFileChooser
{
public:
    // The path is copied when the dialog is made, so a test that changes its variable affects the
    // next dialog. The list is held by pointer, may be null, and must outlive the dialog.
    cAnsweringChooser(std::string path, std::vector<std::string>* seen = nullptr)
        : mPath(std::move(path)), mSeen(seen)
    {
    }
    zopCore::ExitStatus showOpenDialog(zopUI::cComponent*) override { return answer(); }
    zopCore::ExitStatus showSaveAsDialog(zopUI::cComponent*, zopIO::cUNCPath const& suggested) override
    {
        if (mSeen)
        {
            // Makes for instance "Thumb.qbm | Quoravex Bookmarks 1": the proposed name, then for
            // each filter its description and the number of its extensions.
            std::string shown = suggested.toString().toStdString();
            for (auto const& filter : filters())
                shown += " | " + filter->description().toStdString() + " " +
                         std::to_string(filter->extensions().size());
            mSeen->push_back(shown);
        }
        return answer();
    }

private:
    zopCore::ExitStatus answer()
    {
        // An empty path plays the user who closes the dialog without choosing.
        if (mPath.empty())
            return zopCore::kExitStatusCancel;
        // The chosen file is set before Confirmed is returned, since the caller asks for it after
        // that.
        setSelectedFiles({zopIO::cFile(mPath.c_str())});
        return zopCore::kExitStatusConfirmed;
    }
    std::string mPath;
    std::vector<std::string>* mSeen;
};

// The save dialog proposes a name and lists the format's filter; a name typed
// without the format's extension gets it.
TEST_F(FavoritesArchive, TheSaveDialogProposesANameAndTheFormat)
{
    std::vector<std::string> seen;
    std::string chosen = mOther.path("typed");
    // Both variables are captured by reference, so they have to stay alive as long as the store
    // may open a dialog.
    mStore->setFileChooserFactory([&] { return std::make_shared<cAnsweringChooser>(chosen, &seen); });
    auto const thumb = mStore->findFavoriteByName("Thumb");
    // A single bookmark gives the file its own name; a folder and a bookmark together, in the next
    // call, get the general name "Bookmarks".
    mStore->exportFavorites(cFavoritesManager::kExportArchive, {thumb}, nullptr);
    mStore->exportFavorites(cFavoritesManager::kExportArchive, {zopIO::cPath("/Arm/Hand/"), thumb}, nullptr);
    // Replaces the sharing step by one that reports success and does nothing, so that the HTML
    // export can go ahead without it.
    mStore->setShareStates([](std::vector<StatePtr> const&) { return true; });
    mStore->exportFavorites(cFavoritesManager::kExportHTML, {thumb}, nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"Thumb.qbm | Quoravex Bookmarks 1",
                                              "Bookmarks.qbm | Quoravex Bookmarks 1",
                                              "Thumb.html | HTML Files 2"}));
    EXPECT_TRUE(std::filesystem::exists(mOther.path("typed.qbm")));
    EXPECT_TRUE(std::filesystem::exists(mOther.path("typed.html")));
    // The name as typed must not exist: the extension was added before writing, not by making a
    // second file.
    EXPECT_FALSE(std::filesystem::exists(chosen));
    EXPECT_TRUE(mErrors.empty());
}

TEST_F(FavoritesArchive, DialogsChooseTheFilesOfExportAndImport)
{
    std::string chosen = mOther.path("chosen.qbm");
    // The lambda reads chosen each time a dialog is made, so clearing the string later turns the
    // next dialog into one that is cancelled.
    mStore->setFileChooserFactory([&] { return std::make_shared<cAnsweringChooser>(chosen); });
    mStore->exportFavorites(cFavoritesManager::kExportArchive, {zopIO::cPath("/Arm/Hand/")}, nullptr);
    std::vector<int> counts;
    // The archive is read on a worker; the merge follows through the main loop.
    sHeadlessApplication const application;
    mStore->chooseAndImportFavorites("/", {}, nullptr, [&](int count) { counts.push_back(count); });
    // The main loop is run between checks, as the merge and the final count arrive through it.
    // Without that the wait would last its 60 seconds and fail.
    ASSERT_TRUE(waitFor([&] { return !counts.empty(); }, std::chrono::seconds(60),
                        [] { platform::foundation::MainLoop::main().runUntilIdle(); }));
    // The folder selected for the export comes back under its own name directly below the target,
    // without the "Arm" that held it.
    EXPECT_EQ(namesIn(*mStore, "/Hand/"), (std::vector<std::string>{"Thumb"}));
    chosen.clear();
    mStore->chooseAndImportFavorites("/", {}, nullptr, [&](int count) { counts.push_back(count); });
    // The 0 of the cancelled dialog is already there without running the main loop again, so
    // Cancel is reported before the call returns.
    EXPECT_EQ(counts, (std::vector<int>{1, 0}));
    EXPECT_TRUE(mErrors.empty());
}

// An export the system refuses names the file in its heading and gives the
// system's reason below it, with what became of it: nothing was exported.
TEST_F(FavoritesArchive, ARefusedExportNamesTheFileAndTheReason)
{
    std::filesystem::create_directories(mOther.path("locked"));
    // The folder can be listed and entered but not written to, so creating a file in it fails.
    std::filesystem::permissions(mOther.path("locked"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    std::string chosen;
    mStore->setFileChooserFactory([&] { return std::make_shared<cAnsweringChooser>(chosen); });
    mStore->setShareStates([](std::vector<StatePtr> const&) { return true; });
    auto const thumb = mStore->findFavoriteByName("Thumb");
    std::vector<std::string> const files = {mOther.path("locked/out.qbm"), mOther.path("locked/out.html")};
    int const formats[] = {cFavoritesManager::kExportArchive, cFavoritesManager::kExportHTML};
    for (size_t i = 0; i < files.size(); ++i)
    {
        chosen = files[i];
        // A process whose rights pass over file modes, as those of root do, could write to the
        // folder anyway. The guard lasts to the end of the round, so it covers the export and
        // nothing after the loop.
        cWithoutFileModeOverride const asUser;
        mStore->exportFavorites(formats[i], {thumb}, nullptr);
    }
    // Stops the test here if the number is wrong, as the loop below reads one message per file by
    // index.
    ASSERT_EQ(mTold.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i)
    {
        EXPECT_EQ(mTold[i]->getMessage().toStdString(),
                  "The bookmarks could not be exported to \"" + files[i] + "\".");
        EXPECT_EQ(mTold[i]->getDetail().toStdString(),
                  "Cannot open the file \"" + files[i] +
                      "\" for writing: Permission denied. Nothing was exported.");
    }
    // The folder may be read, which is what allows this check that no partial file was left.
    EXPECT_TRUE(std::filesystem::is_empty(mOther.path("locked")));
}

} // namespace

namespace
{

// An archive of n bookmarks "Many 0" on in a new folder "Many", each with a
// picture, after copies of the fixture's "Shoulder" and "Elbow" in "Arm".
void writeLargeArchive(std::string const& path, int n)
{
    json11::Json::array favorites;
    json11::Json::array many;
    std::vector<std::shared_ptr<zopIO::cZipEntryOutput>> entries;
    // Adds one bookmark to the list and its picture to the entries, and returns the identifier for
    // the folder that is to hold it. The folders therefore name the same bookmarks in the same
    // order as the list.
    auto const add = [&](std::string const& name, int i)
    {
        char identifier[40];
        // The number goes in as eight hexadecimal digits, so 61 gives "0000003D-...". The result
        // is 36 characters and fits the buffer with its closing zero.
        std::snprintf(identifier, sizeof identifier, "%08X-0000-4000-8000-00000000AAAA", i);
        favorites.push_back(json11::Json::object{{"version", "3.0"},
                                                 {"identifier", identifier},
                                                 {"name", name},
                                                 {"thumbnail", std::string(identifier) + ".png"}});
        entries.push_back(entry(std::string(identifier) + ".png", "png " + name));
        return json11::Json(identifier);
    };
    // A braced list is evaluated from left to right, so Shoulder is added before Elbow.
    json11::Json::array const arm{add("Shoulder", 0), add("Elbow", 1)};
    // Numbers 0 and 1 are taken by the two bookmarks of "Arm", so these start at 2. An archive
    // made for n holds n + 2 bookmarks.
    for (int i = 0; i < n; ++i)
        many.push_back(add("Many " + std::to_string(i), i + 2));
    json11::Json::object const directory{
        {"directories", json11::Json::array{json11::Json::object{{"name", "Arm"}, {"favorites", arm}},
                                            json11::Json::object{{"name", "Many"}, {"favorites", many}}}}};
    // The list goes to the front, ahead of the pictures that add() has already collected.
    entries.insert(entries.begin(),
                   entry("bookmarks-v6.json", json11::Json(json11::Json::object{{"version", "2.0"},
                                                                                {"favorites", favorites},
                                                                                {"directory", directory}})
                                                  .dump()));
    writeArchive(path, entries);
}

// Sorted, because a directory is listed in no particular order and the results are compared as
// whole lists.
std::vector<std::string> filesIn(std::string const& folder)
{
    std::vector<std::string> names;
    for (auto const& file : std::filesystem::directory_iterator(folder))
        names.push_back(file.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs a single pass of the main loop and waits at most 5 milliseconds for work. Used between the
// checks of waitFor, it lets a test look in and act between two slices of an import, which running
// until idle would not.
void runOneTurn()
{
    platform::foundation::MainLoop::main().runOnce(platform::foundation::kDefaultMode,
                                                   std::chrono::milliseconds(5));
}

} // namespace

// An import in the background merges a slice per turn of the main loop and
// ends exactly as the same import merged in one piece: the same folders,
// bookmarks, order, names and pictures, and the same document on disk.
TEST_F(FavoritesArchive, AnImportMergedInSlicesEndsAsOneMergedAtOnce)
{
    std::string const archive = mOther.path("large.qbm");
    writeLargeArchive(archive, 60);
    TempFolder twinFolder;
    // The twin does the same two imports in one piece and serves as the measure for the sliced
    // one. It has a data folder of its own, so that the files of both can be compared.
    auto const twin = std::make_shared<cFavoritesManager>(std::make_shared<zopUtilities::cPreferencesJSON>(
        zopIO::cFile(twinFolder.path("Preferences.json").c_str())));
    twin->setDefaultArchive(zopIO::cFile());
    twin->loadFavorites();
    ASSERT_EQ(twin->importFavoritesFromFile("/", zopIO::cFile(mArchive.c_str()), nullptr), 3);
    // 60 bookmarks and the two copies for "Arm". Shoulder and Elbow are taken since the first
    // import, so the merge also has to number copies.
    ASSERT_EQ(twin->importFavoritesFromFile("/", zopIO::cFile(archive.c_str()), answer(12, true)), 62);

    TempFolder ownFolder;
    auto const store = std::make_shared<cFavoritesManager>(std::make_shared<zopUtilities::cPreferencesJSON>(
        zopIO::cFile(ownFolder.path("Preferences.json").c_str())));
    store->setDefaultArchive(zopIO::cFile());
    store->loadFavorites();
    ASSERT_EQ(store->importFavoritesFromFile("/", zopIO::cFile(mArchive.c_str()), nullptr), 3);
    auto const keeper = std::make_shared<cProgressKeeper>();
    store->setDialogs(keeper);
    sHeadlessApplication const application;
    std::vector<int> counts;
    store->importFavoritesInBackground("/", zopIO::cFile(archive.c_str()), answer(12, true), nullptr,
                                       [&](int count) { counts.push_back(count); });
    // The progress window is there as soon as the call returns, before the main loop has turned
    // once.
    ASSERT_TRUE(keeper->mProgress);
    ASSERT_TRUE(waitFor([&] { return !counts.empty(); }, std::chrono::seconds(60), runOneTurn));
    // One call with the full count; an import that reported each slice would give more entries.
    EXPECT_EQ(counts, std::vector<int>{62});
    // The same document but for the moments the bookmarks were made.
    auto const withoutTimes = [](std::string text)
    { return std::regex_replace(text, std::regex("\"created\": \"[^\"]*\""), ""); };
    // Comparing the texts covers folders, order, names and identifiers at once.
    EXPECT_EQ(withoutTimes(ownFolder.read("bookmarks-v6.json")),
              withoutTimes(twinFolder.read("bookmarks-v6.json")));
    EXPECT_EQ(filesIn(ownFolder.path("thumbnails-v6")), filesIn(twinFolder.path("thumbnails-v6")));
    EXPECT_EQ(namesIn(*store, "/Arm/"), (Strings{"Shoulder", "Elbow", "Shoulder 1", "Elbow 1"}));
    EXPECT_EQ(store->getChangeDepth(), 0);
}

// Cancel in the middle of the merge takes back what was merged: the bookmarks
// it replaced are back in their places, what it added is gone with its folder
// and pictures, and the store on disk is as it was.
TEST_F(FavoritesArchive, AnImportCancelledWhileMergingLeavesTheStoreAsItWas)
{
    std::string const archive = mOther.path("large.qbm");
    // Large enough for the merge to need many turns, so that there is a moment in its middle to
    // cancel it.
    writeLargeArchive(archive, 3000);
    auto const keeper = std::make_shared<cProgressKeeper>();
    mStore->setDialogs(keeper);
    std::vector<StatePtr> const before = mStore->favoritesInDirectory("/", true);
    std::vector<std::string> const pictures = filesIn(mFolder.path("thumbnails-v6"));
    std::string const text = storeText();
    sHeadlessApplication const application;
    std::vector<int> counts;
    std::string shownWhileTakingBack;
    // The answer replaces, so the undo has both kinds of work: putting Shoulder and Elbow back and
    // removing what was added.
    mStore->importFavoritesInBackground("/", zopIO::cFile(archive.c_str()), answer(14, true), nullptr,
                                        [&](int count)
                                        {
                                            counts.push_back(count);
                                            // Read inside the callback, so it is the message the
                                            // window still had when the import reported its end.
                                            shownWhileTakingBack =
                                                keeper->mProgress->getMessage().toStdString();
                                        });
    ASSERT_TRUE(keeper->mProgress);
    // Cancel once the merge has begun: the replaced ones have left, bookmarks of "Many" are in.
    bool cancelled = false;
    ASSERT_TRUE(waitFor(
        [&]
        {
            // The folder is checked first and then its content, because it is made before its
            // first bookmark goes in.
            if (!cancelled && mStore->directoryExists("/Many/", false) &&
                !mStore->favoritesInDirectory("/Many/", false).empty())
            {
                // Done once; later checks just wait for the count.
                keeper->mProgress->cancel();
                cancelled = true;
            }
            return !counts.empty();
        },
        std::chrono::seconds(60), runOneTurn));
    // Fails if the import ended before it could be cancelled, in which case the checks below would
    // prove nothing about the undo.
    EXPECT_TRUE(cancelled);
    // The window said so while the merge was taken back.
    EXPECT_EQ(shownWhileTakingBack, "Taking back the import…");
    // A cancelled import reports 0 just as one that imported nothing does.
    EXPECT_EQ(counts, std::vector<int>{0});
    EXPECT_EQ(mStore->favoritesInDirectory("/", true), before);
    EXPECT_FALSE(mStore->directoryExists("/Many/", false));
    EXPECT_EQ(filesIn(mFolder.path("thumbnails-v6")), pictures);
    EXPECT_EQ(storeText(), text);
    EXPECT_EQ(mStore->getChangeDepth(), 0);
    // Cancelling is the user's wish and is not logged as an error.
    EXPECT_TRUE(mErrors.empty());
}

// The import's save is written on a worker while the main loop turns and the
// window says so and offers no Cancel; a change made meanwhile is saved after
// it, so that the file holds both.
TEST_F(FavoritesArchive, AnImportIsSavedOnAWorkerAndChangesMadeMeanwhileAfterIt)
{
    std::string const archive = mOther.path("large.qbm");
    writeLargeArchive(archive, 500);
    auto const keeper = std::make_shared<cProgressKeeper>();
    mStore->setDialogs(keeper);
    sHeadlessApplication const application;
    std::vector<int> counts;
    std::string shownWhileSaving;
    bool changed = false;
    mStore->importFavoritesInBackground("/", zopIO::cFile(archive.c_str()), answer(12, true), nullptr,
                                        [&](int count) { counts.push_back(count); });
    ASSERT_TRUE(waitFor(
        [&]
        {
            // isWriting is looked at between turns of the main loop, so finding it true shows that
            // the loop goes on while the file is being written.
            if (!changed && mStore->isWriting())
            {
                shownWhileSaving = keeper->mProgress->getMessage().toStdString();
                // Must have no effect at this stage: the full count is still expected below, where
                // a cancelled import would give 0.
                keeper->mProgress->cancel();
                mStore->addDirectory("/", "Meanwhile");
                changed = true;
            }
            // The count alone is not enough to wait for, because the save of "Meanwhile" may still
            // be running when the import has reported.
            return !counts.empty() && !mStore->isWriting();
        },
        std::chrono::seconds(60), runOneTurn));
    EXPECT_TRUE(changed) << "the save never ran while the main loop turned";
    EXPECT_EQ(shownWhileSaving, "Saving the bookmarks…");
    // The 500 of "Many" and the two kept beside those in "Arm".
    EXPECT_EQ(counts, std::vector<int>{502});
    // A second store on the same files shows what reached the disk, independent of what the first
    // has in memory.
    auto const reloaded = makeStore();
    reloaded->loadFavorites();
    EXPECT_EQ(reloaded->getFavorites().size(), mStore->getFavorites().size());
    EXPECT_TRUE(reloaded->directoryExists("/Meanwhile/", false));
    EXPECT_TRUE(mErrors.empty());
}

// A save on the worker that fails takes the import back a slice a turn and
// says why: the store in memory and on disk is as it was.
TEST_F(FavoritesArchive, AnImportWhoseSaveFailsOnTheWorkerIsTakenBack)
{
    std::string const archive = mOther.path("large.qbm");
    writeLargeArchive(archive, 500);
    auto const keeper = std::make_shared<cProgressKeeper>();
    mStore->setDialogs(keeper);
    std::vector<StatePtr> const before = mStore->favoritesInDirectory("/", true);
    std::vector<std::string> const pictures = filesIn(mFolder.path("thumbnails-v6"));
    // Taken before the backup is blocked, while the document is in order, so it is the text that
    // has to be there at the end.
    std::string const text = storeText();
    // A folder where the backup goes makes every save fail.
    std::filesystem::remove(mFolder.path("bookmarks-v6.json.bak"));
    mFolder.write("bookmarks-v6.json.bak/keep", "mine");
    sHeadlessApplication const application;
    std::vector<int> counts;
    std::vector<std::string> shown;
    mStore->importFavoritesInBackground("/", zopIO::cFile(archive.c_str()), answer(14, true), nullptr,
                                        [&](int count) { counts.push_back(count); });
    ASSERT_TRUE(waitFor(
        [&]
        {
            // The progress object may not exist yet, and then counts as an empty message.
            std::string const message =
                keeper->mProgress ? keeper->mProgress->getMessage().toStdString() : "";
            // Keeps a message just when it differs from the last one, so many turns with the same
            // text give one entry and the list shows the stages in order. It stops once the count
            // is in.
            if (counts.empty() && (shown.empty() || shown.back() != message))
                shown.push_back(message);
            return !counts.empty();
        },
        std::chrono::seconds(60), runOneTurn));
    EXPECT_EQ(counts, std::vector<int>{0});
    // The saving message comes before the one about taking back, so the merge was complete and the
    // undo followed from the failed save.
    EXPECT_EQ(shown, (Strings{"", "Saving the bookmarks…", "Taking back the import…"}));
    // One line in the log and one message to the user; the detail of that message says what became
    // of the bookmarks.
    EXPECT_EQ(mErrors, (Strings{"The bookmarks could not be saved, so \"large.qbm\" was not imported."}));
    ASSERT_EQ(mTold.size(), 1u);
    EXPECT_EQ(mTold[0]->getDetail().toStdString(), "Your bookmarks are as they were.");
    EXPECT_EQ(mStore->favoritesInDirectory("/", true), before);
    EXPECT_EQ(namesIn(*mStore, "/Arm/"), (Strings{"Shoulder", "Elbow"}));
    EXPECT_FALSE(mStore->directoryExists("/Many/", false));
    EXPECT_EQ(filesIn(mFolder.path("thumbnails-v6")), pictures);
    EXPECT_EQ(storeText(), text);
    EXPECT_EQ(mStore->getChangeDepth(), 0);
}

// Quitting while the import's save runs on the worker waits for it and makes
// the saves asked for meanwhile: the next start finds all of it.
TEST_F(FavoritesArchive, QuittingWhileAnImportIsSavedKeepsTheImport)
{
    std::string const archive = mOther.path("large.qbm");
    writeLargeArchive(archive, 500);
    auto const keeper = std::make_shared<cProgressKeeper>();
    mStore->setDialogs(keeper);
    sHeadlessApplication const application;
    bool quit = false;
    // No callback for the count is given, as the test ends the import through finishWrites and
    // does not wait for its report.
    mStore->importFavoritesInBackground("/", zopIO::cFile(archive.c_str()), answer(12, true), nullptr, {});
    ASSERT_TRUE(waitFor(
        [&]
        {
            if (!quit && mStore->isWriting())
            {
                // The change is made while the worker is writing, so it needs a save of its own.
                // finishWrites has to wait for the first and then carry out the second.
                mStore->addDirectory("/", "Meanwhile");
                mStore->finishWrites();
                quit = true;
            }
            return quit;
        },
        std::chrono::seconds(60), runOneTurn));
    // finishWrites returned with nothing left to write, although the main loop was not run again
    // after it.
    EXPECT_FALSE(mStore->isWriting());
    auto const reloaded = makeStore();
    reloaded->loadFavorites();
    EXPECT_EQ(reloaded->getFavorites().size(), mStore->getFavorites().size());
    // Every bookmark of the new folder is on disk, so the save was not cut short.
    EXPECT_EQ(reloaded->favoritesInDirectory("/Many/", false).size(), 500u);
    EXPECT_TRUE(reloaded->directoryExists("/Meanwhile/", false));
}

// The undo of a merge goes a slice at a time: with no time a slice it takes
// back one change a step, the latest first, and ends with the store as it was.
TEST_F(FavoritesArchive, AMergeIsTakenBackAChangeAStep)
{
    std::string const archive = mOther.path("large.qbm");
    writeLargeArchive(archive, 20);
    std::vector<StatePtr> const before = mStore->favoritesInDirectory("/", true);
    std::vector<StatePtr> const list = mStore->getFavorites();
    // The archive is read without being merged, so the test can run the merge itself and has the
    // object at hand to undo it.
    auto const loaded = mStore->readFavoritesArchive(zopIO::cFile(archive.c_str()));
    ASSERT_TRUE(loaded.mTree);
    std::unordered_set<std::string> identifiers;
    // The incoming Shoulder and Elbow, given to the merge as the ones that replace what "/Arm/"
    // holds under their names.
    std::vector<StatePtr> const replaced = loaded.mTree->findDirectory(zopIO::cPath("/Arm/"))->mObjects;
    Quoravex::cFavoritesImportMerge merge(mStore->getFolderTree(), mStore->getThumbnails(), loaded.mArchive,
                                          zopIO::cPath("/"), mStore->getTree()->getRoot(),
                                          loaded.mTree->getRoot(), {}, replaced, false, identifiers);
    merge.run();
    ASSERT_EQ(merge.result().mCount, 22);
    // 23 at this point: the three of the fixture, less the two replaced, and the 22 that came in.
    size_t const total = mStore->getFavorites().size();
    // 25 changes (22 added, 2 taken out for them, a folder made): one a step,
    // the last ending the undo.
    int steps = 0;
    // undoStep returns true when nothing is left to take back. With 25 changes the first 24 calls
    // return false and are counted, and the last one ends the loop uncounted.
    while (!merge.undoStep(std::chrono::steady_clock::duration::zero()))
    {
        ++steps;
        EXPECT_GT(merge.undoFraction(), 0.0f);
    }
    EXPECT_EQ(steps, 24);
    EXPECT_LT(mStore->getFavorites().size(), total);
    EXPECT_EQ(mStore->favoritesInDirectory("/", true), before);
    // The store's flat list has an order of its own beside that of the folders, so it is compared
    // as well: replaced bookmarks must return to their old index.
    EXPECT_EQ(mStore->getFavorites(), list);
    EXPECT_EQ(namesIn(*mStore, "/Arm/"), (Strings{"Shoulder", "Elbow"}));
    EXPECT_FALSE(mStore->directoryExists("/Many/", false));
}

namespace
{

// A document whose one bookmark lies in a chain of folders "f1/f2/..." that
// many levels deep.
std::string chainDocument(int levels)
{
    // Built from the inside out: the deepest folder holds the bookmark, and each round wraps what
    // is there in the next one up. For three levels that is f3, then f2 around it, then f1, which
    // the top folder lists.
    json11::Json folder = json11::Json::object{{"name", "f" + std::to_string(levels)},
                                               {"favorites", json11::Json::array{"C1"}}};
    for (int level = levels - 1; level >= 1; --level)
        folder = json11::Json::object{{"name", "f" + std::to_string(level)},
                                      {"directories", json11::Json::array{folder}}};
    return json11::Json(
               json11::Json::object{
                   {"favorites", json11::Json::array{json11::Json::object{
                                     {"version", "3.0"}, {"identifier", "C1"}, {"name", "Deep"}}}},
                   {"directory", json11::Json::object{{"directories", json11::Json::array{folder}}}}})
        .dump();
}

// The path of the chain's folder at that level.
std::string chainPath(int level)
{
    // Level 0 gives "/", the top folder itself, and level 2 gives "/f1/f2/".
    std::string path = "/";
    for (int n = 1; n <= level; ++n)
        path += "f" + std::to_string(n) + "/";
    return path;
}

} // namespace

// An archive that is not imported, chosen or handed over, is told by its name:
// why, in words, that nothing was imported and the bookmarks are as they were,
// the reader's own words at most in the detail.
TEST_F(FavoritesArchive, AnArchiveThatIsNotImportedIsToldByItsName)
{
    std::string const kept = "Your bookmarks are as they were.";
    // A folder deep enough that a chain of 10 more would pass the deepest level.
    for (int level = 1; level <= 60; ++level)
        mStore->addDirectory(chainPath(level - 1).c_str(), zopCore::cString("f" + std::to_string(level)));
    ASSERT_TRUE(mStore->directoryExists(chainPath(60).c_str(), false));
    std::string const cut = chainDocument(3);
    writeArchive(mOther.path("damaged.qbm"), {entry("bookmarks-v6.json", chainDocument(3))});
    // Its list's checksum, in the local and the central header, no longer its own.
    std::string damaged = readFile(mOther.path("damaged.qbm"));
    // Bytes 14 and 16 are where a ZIP file's local and central headers keep the entry's checksum.
    // The same bit is turned in both, so the headers still agree with each other and it is the
    // content that no longer matches them.
    damaged[14] ^= 1;
    damaged[damaged.find("PK\x01\x02") + 16] ^= 1;
    // mMake puts the file at the path it is given; the first case makes none, so its file is
    // missing. Just the last case has another target than the top folder, as its error depends on
    // how deep the target lies.
    struct sCase
    {
        char const* mFile;
        std::function<void(std::string const&)> mMake;
        std::string mTarget;
        std::string mMessage;
        std::string mReadersWords; // empty: the detail is only what became of the bookmarks
    } const cases[] = {
        {"gone.qbm", [](std::string const&) {}, "/",
         "The file \"gone.qbm\" cannot be opened, so nothing was imported.", "No such file or directory"},
        {"bytes.qbm", [](std::string const& path) { writeFile(path, "not a zip"); }, "/",
         "The file \"bytes.qbm\" is damaged or is not a bookmark archive, so nothing was imported.",
         "Not a ZIP archive"},
        {"notes.qbm", [](std::string const& path) { writeArchive(path, {entry("notes.txt", "anatomy")}); },
         "/", "The file \"notes.qbm\" holds no bookmarks, so nothing was imported.", ""},
        {"hello.qbm",
         [](std::string const& path) { writeArchive(path, {entry("bookmarks-v6.json", R"({"hello": 1})")}); },
         "/", "The file \"hello.qbm\" holds no bookmarks, so nothing was imported.", ""},
        {"cut.qbm",
         [&](std::string const& path)
         { writeArchive(path, {entry("bookmarks-v6.json", cut.substr(0, cut.size() / 2))}); },
         "/", "The list of the bookmark archive \"cut.qbm\" is damaged, so nothing was imported.",
         "JSON parse error"},
        {"damaged.qbm", [&](std::string const& path) { writeFile(path, damaged); }, "/",
         "The list of the bookmark archive \"damaged.qbm\" is damaged, so nothing was imported.",
         "ZIP entry"},
        {"deep.qbm",
         [](std::string const& path) { writeArchive(path, {entry("bookmarks-v6.json", chainDocument(10))}); },
         chainPath(60),
         "The bookmark archive \"deep.qbm\" holds folders 10 levels deep: in \"f60\" they would reach level "
         "70, "
         "deeper than the 64 levels folders may nest. Nothing was imported.",
         ""},
    };
    auto const keeper = std::make_shared<cProgressKeeper>();
    mStore->setDialogs(keeper);
    std::string const before = storeText();
    // The number of bookmarks in memory is compared beside the text on disk, since an import could
    // change one without the other.
    size_t const bookmarks = mStore->getFavorites().size();
    sHeadlessApplication const application;
    for (sCase const& c : cases)
    {
        SCOPED_TRACE(c.mFile);
        std::string const path = mOther.path(c.mFile);
        c.mMake(path);
        // Cleared for each case, so that the single message expected below belongs to this
        // archive.
        mTold.clear();
        std::vector<int> counts;
        mStore->importFavoritesInBackground(c.mTarget.c_str(), zopIO::cFile(path.c_str()), answer(12, true),
                                            nullptr, [&](int count) { counts.push_back(count); });
        // The main loop is turned here as well, because errors found by the worker are told
        // through it.
        ASSERT_TRUE(waitFor([&] { return !counts.empty(); }, std::chrono::seconds(60), runOneTurn));
        EXPECT_EQ(counts, std::vector<int>{0});
        ASSERT_EQ(mTold.size(), 1u);
        EXPECT_EQ(mTold[0]->getMessage().toStdString(), c.mMessage);
        std::string const detail = mTold[0]->getDetail().toStdString();
        if (c.mReadersWords.empty())
        {
            // An archive that could be read but has nothing to import, or too many levels, has no
            // words of a reader to add.
            EXPECT_EQ(detail, kept);
        }
        else
        {
            // rfind with position 0 looks just at the beginning, so this asks that the detail
            // starts with the kept sentence, followed by the reader's words in brackets on a line
            // of their own.
            EXPECT_EQ(detail.rfind(kept + "\n(", 0), 0u) << detail;
            EXPECT_NE(detail.find(c.mReadersWords), std::string::npos) << detail;
        }
        EXPECT_EQ(mStore->getFavorites().size(), bookmarks);
        EXPECT_EQ(storeText(), before);
        EXPECT_EQ(mStore->getChangeDepth(), 0);
    }
    // Ten levels fit below level 54.
    ASSERT_EQ(mStore->importFavoritesFromFile(chainPath(54).c_str(),
                                              zopIO::cFile(mOther.path("deep.qbm").c_str()), nullptr),
              1);
    // The chain starts again with "f1" below "f54", so the second path is appended without its
    // leading slash.
    EXPECT_EQ(mStore->favoritesInDirectory((chainPath(54) + chainPath(10).substr(1)).c_str(), false).size(),
              1u);
}
