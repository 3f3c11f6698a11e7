/*
 * Checks two text exports, the list of highlighted objects and the tab-separated table of
 * structure names by language. For the table, a loader callback supplies the terms of one language
 * at a time; loadTranslationTerms puts them into the morphidex and returns the languages worth a
 * column, and that list is then given to writeTranslationsTable. Output is caught in memory,
 * except where replacing a real file is the point.
 */
#include "app/developer/DeveloperExports.h"
#include "io/cTextOutput.h"
#include "morphidex/cMemoryIdentifiableObjectStateModel.h"
#include "morphidex/cMorphidex.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// An output stream that keeps what it is given.
class cStringOutput : public zopIO::cOutputStream
{
public:
    // Appends, so text written in several pieces ends up joined, and reports all n bytes as taken.
    int write(void const* bytes, int n) override
    {
        mText.append(static_cast<char const*>(bytes), static_cast<size_t>(n));
        return n;
    }
    std::string mText;
};

json11::Json terms(char const* language, json11::Json::array entries)
{
    return json11::Json::object{{"language", language}, {"terms", std::move(entries)}};
}

// Two structures: Heart (short "Hrt") and Liver (short "Liv").
std::shared_ptr<zopMorphidex::cMorphidex> twoStructures()
{
    return zopMorphidex::cMorphidex::create(json11::Json::array{
        json11::Json::object{{"id", 6}, {"name", "Heart"}, {"shortName", "Hrt"}},
        json11::Json::object{{"id", 40}, {"name", "Liver"}, {"shortName", "Liv"}},
    });
}

// The text is read while output is still alive, so everything must have reached the stream by the
// time writeTranslationsTable returns.
std::string table(zopMorphidex::cMorphidex const& morphidex, std::vector<int> const& languages)
{
    auto stream = std::make_shared<cStringOutput>();
    zopIO::cTextOutput output(stream);
    Quoravex::writeTranslationsTable(morphidex, languages, output);
    return stream->mText;
}

} // namespace

TEST(DeveloperExports, HighlightedObjectsAreDigitsEachFollowedByABlank)
{
    // The bit of value 2 decides. States 2, 3 and 6 (2 | 4) contain it, so objects 3, 12 and 40
    // are listed; state 1 does not, so 41 is left out.
    zopMorphidex::cMemoryIdentifiableObjectStateModel states(64);
    states.setState(3, 2);
    states.setState(12, 3);
    states.setState(40, 2 | 4);
    states.setState(41, 1); // visible, not highlighted
    cStringOutput output;
    Quoravex::writeHighlightedObjects(states, output);
    EXPECT_EQ(output.mText, "3 12 40 ");

    // With nothing highlighted the output is empty, without even a line end.
    zopMorphidex::cMemoryIdentifiableObjectStateModel none(8);
    cStringOutput empty;
    Quoravex::writeHighlightedObjects(none, empty);
    EXPECT_EQ(empty.mText, "");
}

TEST(DeveloperExports, HighlightedObjectsReplaceTheFile)
{
    auto const folder = std::filesystem::temp_directory_path() /
                        ("qrx-alpha-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    auto const path = folder / "alpha.txt";
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // the export runs. Being longer than the new "7 ", it would leave a tail behind if the file
    // were overwritten without being cut.
    std::ofstream(path) << "old content that is longer";
    zopMorphidex::cMemoryIdentifiableObjectStateModel states(16);
    states.setState(7, 2);

    EXPECT_TRUE(Quoravex::writeHighlightedObjects(states, zopIO::cFile(path.string().c_str())));
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    EXPECT_EQ(text.str(), "7 ");
    std::filesystem::remove_all(folder);
}

TEST(DeveloperExports, LanguagesWithoutTermsLoseTheirColumns)
{
    auto const morphidex = twoStructures();
    std::vector<int> loaded;
    std::vector<int> const kept = Quoravex::loadTranslationTerms(
        *morphidex, Quoravex::translationLanguages(),
        [&](int language) -> json11::Json
        {
            loaded.push_back(language);
            // The terms are chosen to give each kind of empty cell: Japanese repeats the English
            // name for structure 6 and has no short name for 40, while Russian has no entry for 40
            // at all.
            if (language == 4)
                return terms("ja", {json11::Json::object{{"id", 6}, {"name", "Heart"}, {"shortName", "心"}},
                                    json11::Json::object{{"id", 40}, {"name", "肝臓"}}});
            if (language == 7)
                return terms("ru", {json11::Json::object{{"id", 6}, {"name", "Сердце"}}});
            return nullptr;
        });
    EXPECT_EQ(loaded, (std::vector<int>{9, 8, 7, 6, 5, 4, 1, 0})) << "last to first, English never loaded";
    // Of the languages asked for, only 4 and 7 returned terms. English, 2, is kept without being
    // loaded, and the result keeps the order of the language list, not the reversed loading order.
    ASSERT_EQ(kept, (std::vector<int>{2, 4, 7}));

    // A name equal to the English one is left empty; a short name that differs
    // is written even then; missing terms leave their cells empty.
    EXPECT_EQ(table(*morphidex, kept), "structure id\ten\tShort en\tja\tShort ja\tru\tShort ru\n"
                                       "6\tHeart\tHrt\t\t心\tСердце\t\n"
                                       "40\tLiver\tLiv\t肝臓\t\t\t\n");
}

// A null document from the loader drops that language. English needs no document, so its two
// columns always remain.
TEST(DeveloperExports, WithoutLocalisationsOnlyEnglishIsListed)
{
    auto const morphidex = twoStructures();
    std::vector<int> const kept = Quoravex::loadTranslationTerms(*morphidex, Quoravex::translationLanguages(),
                                                                 [](int) { return json11::Json(); });
    EXPECT_EQ(table(*morphidex, kept), "structure id\ten\tShort en\n6\tHeart\tHrt\n40\tLiver\tLiv\n");
}

// The unfiltered list goes straight to the writer, which gives every language its two columns even
// though no terms were loaded; dropping columns is the work of loadTranslationTerms alone. Without
// structures only the header row is written, 1 + 9 * 2 = 19 columns.
TEST(DeveloperExports, FullHeaderListsEveryShippedLanguage)
{
    auto const morphidex = zopMorphidex::cMorphidex::create(json11::Json::array{});
    EXPECT_EQ(table(*morphidex, Quoravex::translationLanguages()),
              "structure id\ten\tShort en\tzh\tShort zh\tzh-Hans\tShort zh-Hans\tja\tShort ja\tpt\tShort pt\t"
              "pt-BR\tShort pt-BR\tru\tShort ru\tes\tShort es\tes-MX\tShort es-MX\n");
}
