// Every text number the code looks up is in the English string table: a number
// the table lacks gives an empty text, and a message box that shows it has an
// empty heading.

#include "TextNumberScan.h"

#include "json11.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

fs::path repositoryFolder()
{
    // Drops the last path component of the compile-time resources path, so "/r/resources" gives
    // "/r". The macro must not end in a slash: "/r/resources/" would only lose the slash, and the
    // folders appended later would not be found.
    return fs::path(QRX_RESOURCES_DIR).parent_path();
}

// A file that cannot be opened gives an empty string, not an exception, so callers notice a
// missing file only by what they do with the text.
std::string readFile(fs::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The scan returns uses in no fixed order and with repeats; the set removes both, so the result
// can be compared directly.
std::set<int> numbersFound(std::map<std::string, std::string> const& sources)
{
    std::set<int> numbers;
    for (textNumbers::sUse const& use : textNumbers::scan(sources))
        numbers.insert(use.mNumber);
    return numbers;
}

} // namespace

// The forms in which the code hands a text number to the look-up, and numbers
// that are no text numbers though they stand near one.
TEST(TextNumbers, TheScanFollowsNumbersToTheLookUp)
{
    // Each number from 301 to 319 reaches a look-up in its own way. For example, 316 goes through
    // make_shared into the messageId of cError, from there to shownText and on to getString,
    // although the constructor is in another source file. The decoys 640, 256, 1000, 999 and "300"
    // must stay out, and -1 does reach a look-up but is below 100.
    std::map<std::string, std::string> const sources = {
        {"ui/Texts.h", R"(
            // A look-up of a number in a header is seen everywhere.
            inline zopCore::cString shownText(int number) { return cNativeLocalization::getString(number); }
            constexpr int kSharedTitle = 318;
        )"},
        {"ui/cError.cpp", R"(
            cError::cError(int level, int messageId, int detailId)
                : cRecord(level, shownText(messageId)), mDetail(shownText(detailId)) {}
        )"},
        {"views/Panel.cpp", R"(
            #include "ui/Texts.h"
            namespace {
            constexpr int kTitle = 301;
            enum Text : int { kFirst = 302, kSecond = 303 };
            constexpr int kTitles[] = {304, kFirst};
            constexpr std::array<std::pair<int, int>, 2> kModes{{{7, 310}, {8, 311}}};
            struct sRow { char const* mName; int mText; void (cPanel::*mAction)(); };
            sRow const rows[] = {{"a", 305, &cPanel::a}, {"b", kSecond, &cPanel::b}};
            zopCore::cString text(int id) { return zopCore::cNativeLocalization::getString(id); }
            int pick(bool first) { return first ? 306 : kTitle; }
            struct cGroup { cGroup(int undo, int redo) { begin(text(undo), text(redo)); } };
            }
            void cPanel::show(int kind, bool wide)
            {
                text(307);
                label(text(kind > 0 ? 308 : 309), 640);  // a width beside a text
                text(kTitles[kind]);
                for (auto const& row : rows)
                    text(row.mText);
                text(pick(wide));
                int const chosen = wide ? kTitle : 319;
                text(chosen);
                for (auto const& [mode, title] : kModes)
                    text(title);
                for (auto [caption, image] : {std::pair{312, "Index"}, std::pair{313, "Regions"}})
                    text(caption);
                cGroup const group(314, 315);
                auto const error = std::make_shared<cError>(3, 316, -1);
                shownText(kSharedTitle);
                std::string text(256, '\0'); // a string, not a look-up
                int const pause = 1'000;
                sleep(1000);
                lookUp(shownText(317));
            }
        )"},
        {"other/Other.cpp", R"(
            // The panel's own look-up reaches no other file.
            void other() { text(999); auto const kind = "300"; }
        )"},
    };
    std::set<int> expected;
    for (int number = 301; number <= 319; ++number)
        expected.insert(number);
    // Comparing whole sets catches both a missed form and a decoy taken for a text number.
    EXPECT_EQ(numbersFound(sources), expected);
}

TEST(TextNumbers, EveryTextNumberTheCodeUsesIsInTheStringTable)
{
    // Keys are paths relative to the repository, which keeps the places in failure messages short.
    // They must keep their extension, since the scan tells sources from headers by ".cpp".
    std::map<std::string, std::string> sources;
    for (char const* folder : {"app", "Framework", "platform"})
        for (auto const& entry : fs::recursive_directory_iterator(repositoryFolder() / folder))
            if (entry.is_regular_file() &&
                (entry.path().extension() == ".cpp" || entry.path().extension() == ".h"))
                sources[fs::relative(entry.path(), repositoryFolder()).string()] = readFile(entry.path());
    ASSERT_FALSE(sources.empty());

    std::string error;
    json11::Json const table =
        json11::Json::parse(readFile(repositoryFolder() / "resources" / "strings" / "en.json"), error);
    // On a parse error json11 returns a null value, in which every look-up is null; without this
    // stop each number used would be reported as missing.
    ASSERT_TRUE(error.empty()) << error;
    std::vector<textNumbers::sUse> const uses = textNumbers::scan(sources);
    // With no uses the loops below would have nothing to check and the test would pass.
    ASSERT_FALSE(uses.empty()) << "the scan found no look-up at all";
    std::map<int, std::set<std::string>> missing;
    // The table is keyed by the number as text, such as "301". A key that is absent reads as null,
    // while a key with an empty string does not and so passes here.
    for (textNumbers::sUse const& use : uses)
        if (table[std::to_string(use.mNumber)].is_null())
            missing[use.mNumber].insert(use.mWhere);
    for (auto const& [number, places] : missing)
    {
        std::string where;
        for (std::string const& place : places)
            where += " " + place;
        // ADD_FAILURE does not end the test, so one run reports every missing number, in ascending
        // order, each with all its places.
        ADD_FAILURE() << "text " << number << " is not in resources/strings/en.json; used at" << where;
    }
}
