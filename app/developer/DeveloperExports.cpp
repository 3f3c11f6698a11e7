/*
 * Writes two kinds of text export: the ids of highlighted objects and a table of structure names
 * by language. For the table, translationLanguages gives the columns, loadTranslationTerms fills
 * the term database and drops languages without terms, and writeTranslationsTable prints what the
 * database then holds. The terms must be loaded first, and the table should get the returned list,
 * not the full one. loadLocalizedTerms has the signature of a TermsLoader and can be passed as the
 * loader.
 */
#include "app/developer/DeveloperExports.h"

#include "core/cExceptionBase.h"
#include "core/cLocale.h"
#include "io/JSON.h"
#include "io/Resources.h"
#include "io/cOutputStream.h"
#include "io/cOutputStreamProducer.h"
#include "io/cTextOutput.h"
#include "morphidex/Languages.h"
#include "morphidex/cIdentifiableObjectStateModel.h"
#include "morphidex/cMorphidex.h"
#include "morphidex/cStructure.h"

#include <algorithm>
#include <string>

namespace Quoravex
{

namespace
{
constexpr uint8_t kHighlightedBit = 2;

// The cell of a language: empty outside English when it repeats the English text.
zopCore::cString translatedCell(zopCore::cString const& text, zopCore::cString const& english, int language)
{
    // With the English text "Heart", a translated "Heart" becomes an empty cell and "Herz" stays;
    // the English column keeps its text although it equals itself.
    return language != zopMorphidex::kLanguageEnglish && text == english ? zopCore::cString() : text;
}
} // namespace

void writeHighlightedObjects(zopMorphidex::cIdentifiableObjectStateModel const& states,
                             zopIO::cOutputStream& output)
{
    for (zopMorphidex::ObjectId const id : states.getObjectsWithFlags(kHighlightedBit))
    {
        // Ids 3 and 17 come out as "3 17 ", with the blank after the last one too. The order is
        // that of getObjectsWithFlags, as nothing is sorted here.
        std::string const text = std::to_string(id) + " ";
        output.write(text.data(), static_cast<int>(text.size()));
    }
}

bool writeHighlightedObjects(zopMorphidex::cIdentifiableObjectStateModel const& states,
                             zopIO::cFile const& file)
{
    zopIO::cURI const uri = file.toURI();
    std::shared_ptr<zopIO::cOutputStreamProducer> producer;
    if (!zopIO::cOutputStreamProducer::forURI(uri, producer) || !producer)
        return false;
    std::unique_ptr<zopIO::cOutputStream> output;
    try
    {
        output = producer->open(uri);
    }
    catch (zopCore::cExceptionBase const&)
    {
        // Only a failure to open is turned into false; an exception thrown while writing or
        // closing passes to the caller.
        return false;
    }
    if (!output)
        return false;
    writeHighlightedObjects(states, *output);
    output->close();
    return true;
}

std::vector<int> translationLanguages()
{
    // The order sets the columns, and loadTranslationTerms walks it backwards, so 9 is loaded
    // first and 0 last.
    return {2, 0, 1, 4, 5, 6, 7, 8, 9};
}

json11::Json loadLocalizedTerms(int language)
{
    zopCore::cLocale const locale(zopMorphidex::getLanguageCode(language));
    std::shared_ptr<zopIO::cInputStream> stream =
        zopIO::openResourceInputStream("MorphidexTerms.json", locale);
    if (!stream)
        return nullptr;
    try
    {
        return zopIO::parseJSONStream(stream);
    }
    catch (zopCore::cExceptionBase const&)
    {
        // An unreadable document gives the same JSON null as a missing one, so
        // loadTranslationTerms drops the language in both cases.
        return nullptr;
    }
}

std::vector<int> loadTranslationTerms(zopMorphidex::cMorphidex& morphidex, std::vector<int> const& languages,
                                      TermsLoader const& load)
{
    // Languages are erased from a copy, so the reverse iterators over the original stay valid. If
    // 0 has no terms, {2, 0, 1} becomes {2, 1}; English stays in the list without being loaded.
    std::vector<int> kept = languages;
    for (auto language = languages.rbegin(); language != languages.rend(); ++language)
    {
        if (*language == zopMorphidex::kLanguageEnglish)
            continue;
        json11::Json const terms = load(*language);
        if (terms.is_null())
            kept.erase(std::find(kept.begin(), kept.end(), *language));
        else
            morphidex.loadTerms(terms);
    }
    return kept;
}

void writeTranslationsTable(zopMorphidex::cMorphidex const& morphidex, std::vector<int> const& languages,
                            zopIO::cTextOutput& output)
{
    // Each language adds two cells, so two languages with codes "en" and "de" give five: structure
    // id, en, Short en, de, Short de. The rows below must keep this order.
    zopCore::cString header("structure id");
    for (int const language : languages)
    {
        zopCore::cString const code = zopMorphidex::getLanguageCode(language);
        header += zopCore::cString("\t") + code + "\tShort " + code;
    }
    output.printLine(header);

    int const english = zopMorphidex::kLanguageEnglish;
    for (auto const& structure : morphidex.getStructureList())
    {
        zopCore::cString line(std::to_string(structure->getId()));
        // The English texts are the yardstick for each column, and name and short name are
        // compared separately, so one can be blank while the other is filled.
        zopCore::cString const name = structure->getName(english);
        zopCore::cString const shortName = structure->getShortName(english);
        for (int const language : languages)
        {
            line += zopCore::cString("\t") + translatedCell(structure->getName(language), name, language);
            line += zopCore::cString("\t") +
                    translatedCell(structure->getShortName(language), shortName, language);
        }
        output.printLine(line);
    }
}

} // namespace Quoravex
