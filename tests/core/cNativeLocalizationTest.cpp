/*
 * Checks the lookup of localised texts by numeric id from JSON tables, one file per localisation
 * in a "strings" directory. The fixture writes small English and German tables into a temporary
 * bundle and points the static lookup at it, so locale and bundle have to be put back after each
 * test. Separate cases check locale equality and the format of the real English table.
 */
#include "core/cNativeLocalization.h"
#include "core/cLocale.h"

#include "json11.hpp"
#include "platform/foundation/SystemLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace zopCore;
namespace fs = std::filesystem;

namespace
{

class cNativeLocalizationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        mBundle = fs::temp_directory_path() / ("qrx-strings-" + std::to_string(::getpid()));
        fs::create_directories(mBundle / "strings");
        write("en", R"({"1": "Open", "2": "Close", "x": "ignored"})");
        write("de", R"({"1": "Öffnen"})");
        cNativeLocalization::setBundle(mBundle);
        mSaved = cLocale::getCurrent();
    }
    void TearDown() override
    {
        cLocale::setCurrentLocale(mSaved);
        // Unset before the directory is deleted, so the lookup does not keep pointing at removed
        // files.
        cNativeLocalization::setBundle({});
        fs::remove_all(mBundle);
    }
    void write(char const* localization, char const* json)
    {
        // The temporary stream is closed at the end of the statement, so the table is fully
        // written before the next lookup.
        std::ofstream(mBundle / "strings" / (std::string(localization) + ".json")) << json;
    }

    fs::path mBundle;
    cLocale mSaved;
};

} // namespace

TEST_F(cNativeLocalizationTest, TextsFollowTheCurrentLocaleAndAreCached)
{
    // The names come from the table files and are sorted: "de" precedes "en" although it was
    // written second.
    EXPECT_EQ(cNativeLocalization::getLocalizations(), (std::vector<std::string>{"de", "en"}));
    cLocale::setCurrentLocale(cLocale("en"));
    EXPECT_EQ(cNativeLocalization::getString(1), "Open");
    // There is no "de-AT" table, so the text comes from "de".
    cLocale::setCurrentLocale(cLocale("de-AT"));
    EXPECT_EQ(cNativeLocalization::getLocalizedString(1), "Öffnen");

    // A second lookup comes from the cache, not from the file.
    write("de", R"({"1": "Changed"})");
    EXPECT_EQ(cNativeLocalization::getString(1), "Öffnen");
    // Switching back yields the English text again, so the German text cached for id 1 is not
    // reused for another locale.
    cLocale::setCurrentLocale(cLocale("en"));
    EXPECT_EQ(cNativeLocalization::getString(1), "Open");
}

TEST_F(cNativeLocalizationTest, MissingTextsAreEmpty)
{
    cLocale::setCurrentLocale(cLocale("en"));
    // Zero and negative ids give an empty text. They are looked up before the log writer is
    // installed, so they do not affect the count of lines below.
    EXPECT_TRUE(cNativeLocalization::getString(0).isEmpty());
    EXPECT_TRUE(cNativeLocalization::getString(-3).isEmpty());
    std::vector<std::string> lines;
    // The writer refers to the local vector, so the previous one has to be restored before the
    // test ends.
    auto previous =
        platform::foundation::setSystemLogWriter([&](std::string const& line) { lines.push_back(line); });
    EXPECT_TRUE(cNativeLocalization::getString(99).isEmpty());
    EXPECT_TRUE(cNativeLocalization::getString(99).isEmpty());
    platform::foundation::setSystemLogWriter(previous);
    EXPECT_EQ(lines.size(), 1u); // logged once
    // A localisation without a table falls back to English.
    cLocale::setCurrentLocale(cLocale("ja"));
    EXPECT_EQ(cNativeLocalization::getString(2), "Close");
    // With a bundle directory that does not exist, even the English fallback has nothing to offer.
    cNativeLocalization::setBundle(mBundle / "nowhere");
    EXPECT_TRUE(cNativeLocalization::getString(1).isEmpty());
}

TEST(cLocale, EqualityAndTheLocaleThatNamesNone)
{
    EXPECT_EQ(cLocale(), cLocale::kNoLocale);
    EXPECT_FALSE(cLocale::kNoLocale.namesLocale());
    EXPECT_EQ(cLocale("pt-BR"), cLocale("pt-BR"));
    // The region counts in the comparison, so "pt-BR" and "pt" differ.
    EXPECT_NE(cLocale("pt-BR"), cLocale("pt"));
    EXPECT_NE(cLocale("en"), cLocale::kNoLocale);
}

// The shipped English table is a JSON object of decimal ids and texts.
TEST(StringTables, EnglishTableIsWellFormed)
{
    char const* resources = std::getenv("QRX_RESOURCES_DIR");
    // Stops the test here, since a path cannot be built from a null pointer.
    ASSERT_NE(resources, nullptr);
    std::ifstream in(fs::path(resources) / "strings" / "en.json");
    std::stringstream content;
    content << in.rdbuf();
    std::string error;
    json11::Json table = json11::Json::parse(content.str(), error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_TRUE(table.is_object());
    for (auto const& [key, value] : table.object_items())
    {
        // atoi returns 0 for a key that does not start with a number, so such keys fail along with
        // zero and negative ids.
        EXPECT_GT(std::atoi(key.c_str()), 0) << key;
        EXPECT_TRUE(value.is_string() && !value.string_value().empty()) << key;
    }
    // json11 returns a null value for an absent key, so this also checks that the id exists.
    EXPECT_TRUE(table["418"].is_string());
}
