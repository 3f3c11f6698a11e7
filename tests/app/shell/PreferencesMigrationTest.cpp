/*
 * Writes a version 5 preferences file into a temporary folder, migrates it and compares what a
 * newly opened JSON store reads back. Reading through a second store shows what reached the disk,
 * not what the first one held in memory. The cases cover the values that move, the ones left
 * behind, and input that is absent, foreign or damaged.
 */
#include "app/shell/PreferencesMigration.h"
#include "TempFolder.h"
#include "utilities/cPreferencesJSON.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using Quoravex::migrateVersion5Preferences;

// Wraps the elements in the root the migration looks for; a root of another name is ignored.
std::string serialized(std::string const& elements)
{
    return "<?xml version=\"1.0\"?>\n<SerializedObjects>" + elements + "</SerializedObjects>\n";
}

class PreferencesMigrationTest : public ::testing::Test
{
protected:
    // Each call opens a new store on the same path, so two of them share values only through the
    // file.
    std::shared_ptr<zopUtilities::cPreferencesJSON> store() const
    {
        return std::make_shared<zopUtilities::cPreferencesJSON>(
            zopIO::cFile(mFolder.path("preferences-v6.json")));
    }
    zopIO::cFile oldFile() const { return zopIO::cFile(mFolder.path(Quoravex::kVersion5PreferencesFile)); }

    TempFolder mFolder;
};

// The agreement and What's New hashes and the shared-state links move into the
// new store, which keeps them on disk; the old file stays as it was.
TEST_F(PreferencesMigrationTest, TheHashesAndSharedStatesMove)
{
    // The bookmarks carry a property that is not migrated and the fourth element has none at all;
    // neither may disturb the shared states that follow.
    std::string const old = serialized("<Object property=\"EULAHash\" value=\"abc\"/>"
                                       "<Object property=\"WhatsNewHash\" value=\"def\"/>"
                                       "<Object property=\"favorites\"><Bookmark name=\"x\"/></Object>"
                                       "<Object value=\"no property\"/>"
                                       "<Object property=\"shared states\"><URI value=\"https://a/share/1\"/>"
                                       "<URI value=\"https://a/share/2\"/></Object>");
    mFolder.write(Quoravex::kVersion5PreferencesFile, old);
    migrateVersion5Preferences(oldFile(), store());

    auto const reread = store();
    EXPECT_EQ(reread->getString("EULAHash", {}), "abc");
    EXPECT_EQ(reread->getString("WhatsNewHash", {}), "def");
    EXPECT_EQ(reread->getJSON("sharedStates").dump(), R"(["https://a/share/1", "https://a/share/2"])");
    EXPECT_FALSE(reread->has("favorites"));
    EXPECT_EQ(mFolder.read(Quoravex::kVersion5PreferencesFile), old);
}

// The last "shared states" element wins; one without links writes nothing; a
// root of another name migrates nothing; without a file nothing happens.
TEST_F(PreferencesMigrationTest, EachCaseWritesWhatTheOldFileHolds)
{
    struct sCase
    {
        char const* mName;
        // Empty means that no old file is written for the case.
        std::string mFile;
        char const* mHash;
        // The dumped JSON, which is "null" when the key was not written.
        char const* mSharedStates;
    };
    // In the first case the second list replaces "one", and its link without a value is kept as an
    // empty string, giving ["two", ""]. The elements are called O here, so they are found by their
    // property and not by their tag.
    sCase const cases[] = {
        {"two shared-state lists",
         serialized("<O property=\"shared states\"><URI value=\"one\"/></O>"
                    "<O property=\"shared states\"><URI value=\"two\"/><URI/></O>"),
         "", R"(["two", ""])"},
        {"a list without links", serialized("<O property=\"shared states\"/>"), "", "null"},
        {"another root", "<Other><O property=\"EULAHash\" value=\"abc\"/></Other>", "", "null"},
        {"no file", "", "", "null"},
    };
    for (sCase const& c : cases)
    {
        // Both files go before each case, or the result of the one before would be read again.
        // Removing a file that does not exist is not an error.
        std::filesystem::remove(mFolder.path("preferences-v6.json"));
        std::filesystem::remove(mFolder.path(Quoravex::kVersion5PreferencesFile));
        if (!c.mFile.empty())
            mFolder.write(Quoravex::kVersion5PreferencesFile, c.mFile);
        migrateVersion5Preferences(oldFile(), store());
        auto const reread = store();
        EXPECT_EQ(reread->getString("EULAHash", {}), c.mHash) << c.mName;
        EXPECT_EQ(reread->getJSON("sharedStates").dump(), c.mSharedStates) << c.mName;
    }
}

// A damaged old file is refused before anything is written: the new
// preferences stay as they were.
TEST_F(PreferencesMigrationTest, ADamagedFileLeavesTheNewPreferencesAsTheyWere)
{
    auto const target = store();
    target->setPreference("EULAHash", zopCore::cString("kept"));
    // Puts "kept" on disk, so that the file text taken below is a real state to compare with.
    target->flush();
    // The first element is complete and the text breaks off in the second. Values written while
    // still parsing would already have replaced "kept" with "new".
    mFolder.write(Quoravex::kVersion5PreferencesFile,
                  "<SerializedObjects><O property=\"EULAHash\" value=\"new\"/><O property=");
    std::string const before = mFolder.read("preferences-v6.json");
    EXPECT_ANY_THROW(migrateVersion5Preferences(oldFile(), target));
    EXPECT_EQ(mFolder.read("preferences-v6.json"), before);
    // Checks the open store as well as the file, since a changed value could sit in memory without
    // having been flushed.
    EXPECT_EQ(target->getString("EULAHash", {}), "kept");
    EXPECT_EQ(store()->getString("EULAHash", {}), "kept");
}

} // namespace
