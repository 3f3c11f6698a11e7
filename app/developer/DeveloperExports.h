#pragma once

#include "io/cFile.h"
#include "json11.hpp"

#include <functional>
#include <vector>

namespace zopIO
{
class cOutputStream;
class cTextOutput;
} // namespace zopIO

namespace zopMorphidex
{
class cIdentifiableObjectStateModel;
class cMorphidex;
} // namespace zopMorphidex

namespace Quoravex
{

// Plain-text reports for developers and translators.

// The ids of the highlighted objects (state bit 2), ascending, each as decimal
// digits followed by one blank; nothing else.
void writeHighlightedObjects(zopMorphidex::cIdentifiableObjectStateModel const& states,
                             zopIO::cOutputStream& output);
// The same into the file, replacing its content; false, writing nothing, when
// no output stream can be opened on it.
bool writeHighlightedObjects(zopMorphidex::cIdentifiableObjectStateModel const& states,
                             zopIO::cFile const& file);

// The language indexes of the translations table in column order: English,
// then the shipped localisations ("en-US" is never listed).
std::vector<int> translationLanguages();

// The terms document of one language; null when there is none or it cannot
// be read.
using TermsLoader = std::function<json11::Json(int language)>;
// The application resource "MorphidexTerms.json" localised for the language.
json11::Json loadLocalizedTerms(int language);

// Loads the terms of every listed language except English into the term
// database, from the last language to the first, and answers the list
// without the languages that have no terms.
std::vector<int> loadTranslationTerms(zopMorphidex::cMorphidex& morphidex, std::vector<int> const& languages,
                                      TermsLoader const& load);

// The tab-separated table: a header "structure id" and, per language, its
// code and "Short " with its code; then a line per structure with its id and,
// per language, its name and short name. A translated cell that equals the
// English text is left empty.
void writeTranslationsTable(zopMorphidex::cMorphidex const& morphidex, std::vector<int> const& languages,
                            zopIO::cTextOutput& output);

} // namespace Quoravex
