/*
 * Checks how command-line words become named options: a word with a leading dash names an option,
 * and the word after it is the value unless it starts with a dash too. One helper builds the
 * argument list, the other reads the options back as a map, so a single comparison covers names
 * and values.
 */
#include "utilities/cUtilityApplication.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>

using zopCore::cArray;
using zopCore::cString;
using zopUtilities::cUtilityApplication;

namespace
{
cArray<cString> arguments(std::initializer_list<char const*> texts)
{
    cArray<cString> result;
    for (char const* text : texts)
        result.append(cString(text));
    return result;
}

// Names without an option are left out of the map. This keeps a value-less option, stored as an
// empty text, apart from a missing one, for which getOption() is empty as well.
std::map<std::string, std::string> options(cUtilityApplication const& application,
                                           std::initializer_list<char const*> names)
{
    std::map<std::string, std::string> found;
    for (char const* name : names)
        if (application.hasOption(cString(name)))
            found[name] = application.getOption(cString(name)).toStdString();
    return found;
}
} // namespace

TEST(cUtilityApplicationTest, ParseCommandLineTable)
{
    struct sCase
    {
        char const* mName;
        std::initializer_list<char const*> mArguments;
        int mFirstIndex;
        std::map<std::string, std::string> mExpected;
    };
    sCase const cases[] = {
        {"option with value", {"prog", "-url", "https://x"}, 1, {{"url", "https://x"}}},
        {"value-less options", {"prog", "-a", "-b"}, 1, {{"a", ""}, {"b", ""}}},
        {"trailing option", {"prog", "x", "-last"}, 1, {{"last", ""}}},
        {"first value kept", {"prog", "-a", "1", "-a", "2"}, 1, {{"a", "1"}}},
        {"first index skips", {"-a", "1", "-b", "2"}, 2, {{"b", "2"}}},
        {"plain words ignored", {"prog", "one", "two"}, 1, {}},
        {"dash alone names the empty option", {"prog", "-", "v"}, 1, {{"", "v"}}},
    };
    for (auto const& c : cases)
    {
        SCOPED_TRACE(c.mName);
        cUtilityApplication application;
        application.parseCommandLine(arguments(c.mArguments), c.mFirstIndex, true);
        // Plain words such as "one" and "x" are asked for too, so a word wrongly taken as an
        // option would show up.
        EXPECT_EQ(options(application, {"url", "a", "b", "last", "one", "two", "x", ""}), c.mExpected);
    }
}

TEST(cUtilityApplicationTest, MergeKeepsEarlierValuesReplaceDropsThem)
{
    cUtilityApplication application;
    application.parseCommandLine(arguments({"prog", "-a", "1", "-b"}), 1, true);
    // This list has no program name, hence index 0. With false the options are merged: a keeps 1
    // and c is added.
    application.parseCommandLine(arguments({"-a", "2", "-c", "3"}), 0, false);
    EXPECT_EQ(options(application, {"a", "b", "c"}),
              (std::map<std::string, std::string>{{"a", "1"}, {"b", ""}, {"c", "3"}}));

    application.parseCommandLine(cArray<cString>(), 0, true); // an empty list changes nothing
    EXPECT_TRUE(application.hasOption(cString("a")));

    // With true and a non-empty list, a and b are dropped.
    application.parseCommandLine(arguments({"-c", "4"}), 0, true);
    EXPECT_EQ(options(application, {"a", "b", "c"}), (std::map<std::string, std::string>{{"c", "4"}}));
    EXPECT_FALSE(application.hasOption(cString("C"))); // exact names
    EXPECT_TRUE(application.getOption(cString("missing")).isEmpty());
}
