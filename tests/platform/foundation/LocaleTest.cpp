/*
 * Checks how POSIX locale names become language identifiers, how the environment variables pick a
 * localization, and how strings collate. The first and last tests call their functions with
 * literal input only. The two tests in between read the process environment, so they run on a
 * fixture that empties the four locale variables beforehand and puts them back afterwards. Those
 * two set variables with setenv and then ask for the result, so each expectation depends on what
 * is still set from the lines above it.
 */
#include "platform/foundation/Locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace platform::foundation;

namespace
{

// Sets the locale variables for one test and restores them afterwards.
class cLocaleEnvironment : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (char const* name : kNames)
        {
            char const* value = std::getenv(name);
            // The value is copied before unsetenv, which may invalidate the pointer from getenv.
            // The flag keeps a variable that was unset apart from one that was set to an empty
            // string.
            mSaved.emplace_back(value ? value : "", value != nullptr);
            unsetenv(name);
        }
    }
    void TearDown() override
    {
        // Entry i of mSaved belongs to kNames[i], because SetUp pushed them in that order.
        for (size_t i = 0; i < std::size(kNames); ++i)
        {
            if (mSaved[i].second)
                setenv(kNames[i], mSaved[i].first.c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }

    static constexpr char const* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<std::string, bool>> mSaved;
};

} // namespace

TEST(Locale, IdentifierFromPOSIXName)
{
    // The encoding after the dot and the modifier after the @ are dropped. Chinese names give a
    // script instead of a region: CN and SG give Hans, TW and HK give Hant. C, POSIX and an empty
    // name give an empty identifier.
    struct
    {
        char const* posix;
        char const* identifier;
    } const rows[] = {
        {"en_US.UTF-8", "en-US"},
        {"ja_JP.UTF-8", "ja-JP"},
        {"pt_BR", "pt-BR"},
        {"zh_CN.UTF-8", "zh-Hans"},
        {"zh_SG", "zh-Hans"},
        {"zh_TW.Big5", "zh-Hant"},
        {"zh_HK", "zh-Hant"},
        {"de", "de"},
        {"sr_RS@latin", "sr-RS"},
        {"C", ""},
        {"POSIX", ""},
        {"C.UTF-8", ""},
        {"", ""},
    };
    for (auto const& row : rows)
        EXPECT_EQ(localeIdentifierFromPOSIX(row.posix), row.identifier) << row.posix;
}

TEST_F(cLocaleEnvironment, EnvironmentChoosesTheLocalization)
{
    // pt_PT settles for pt-BR because the language agrees, but zh_TW does not settle for zh-Hans
    // because the script differs. Without a match the answer is "en", here also the first entry.
    std::vector<std::string> const available = {"en", "ja", "pt-BR", "zh-Hans"};
    struct
    {
        char const* variable;
        char const* value;
        char const* localization;
    } const rows[] = {
        {"LANG", "en_US.UTF-8", "en"},      {"LANG", "ja_JP.UTF-8", "ja"},
        {"LANG", "pt_BR.UTF-8", "pt-BR"},   {"LANG", "pt_PT.UTF-8", "pt-BR"},
        {"LANG", "zh_CN.UTF-8", "zh-Hans"}, {"LANG", "zh_TW.UTF-8", "en"},
        {"LANG", "de_DE.UTF-8", "en"},      {"LANG", "C", "en"},
        {"LC_MESSAGES", "ja_JP", "ja"},     {"LC_ALL", "pt_BR", "pt-BR"},
    };
    for (auto const& row : rows)
    {
        setenv(row.variable, row.value, 1);
        EXPECT_EQ(bestLocalization(available, preferredLanguages()), row.localization)
            << row.variable << "=" << row.value;
        // A variable left set would take part in the next row.
        unsetenv(row.variable);
    }
}

TEST_F(cLocaleEnvironment, PrecedenceOfTheVariables)
{
    setenv("LANG", "de_DE.UTF-8", 1);
    setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
    EXPECT_EQ(systemLocaleIdentifier(), "ja-JP");
    setenv("LC_ALL", "pt_BR.UTF-8", 1);
    EXPECT_EQ(systemLocaleIdentifier(), "pt-BR");

    setenv("LANGUAGE", "fr:ja", 1);
    // The LANGUAGE entries come first, then the locale from LC_ALL.
    EXPECT_EQ(preferredLanguages(), (std::vector<std::string>{"fr", "ja", "pt-BR"}));
    // The GNU list counts only when a real locale is set.
    setenv("LC_ALL", "C", 1);
    EXPECT_TRUE(preferredLanguages().empty());
}

TEST(Locale, CollationOptions)
{
    // The flags are, in order: ignore case, compare digits as numbers, ignore width, force an
    // ordering. With the second one on, 2 sorts before 10; with it off, the character 2 sorts
    // after the character 1.
    sCollationOptions natural{true, true, true, true};
    EXPECT_LT(collate(u"file2", u"file10", "en", natural), 0);
    EXPECT_GT(collate(u"file2", u"file10", "en", {true, false, true, true}), 0);
    // Case-insensitive with forced ordering: equal only when identical.
    EXPECT_NE(collate(u"File", u"file", "en", natural), 0);
    EXPECT_EQ(collate(u"File", u"file", "en", {true, true, true, false}), 0);
    EXPECT_NE(collate(u"File", u"file", "en", {false, true, true, false}), 0);
    // Full-width digits and letters match their plain forms.
    EXPECT_EQ(collate(u"\uFF21\uFF11", u"A1", "en", {false, true, true, false}), 0);
    EXPECT_NE(collate(u"\uFF21\uFF11", u"A1", "en", {false, true, false, false}), 0);
}
