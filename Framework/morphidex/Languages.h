#pragma once

#include "core/cString.h"
#include "morphidex/MorphidexTypes.h"

namespace zopMorphidex
{

// Language indexes of the term database. English is held in a structure's own
// names; every code outside the table maps to kLanguageOther, which holds none.
constexpr int kLanguageEnglish = 2;
constexpr int kLanguageOther = 10;

// The table index of a language code (exact, case-sensitive), else 10.
int getLanguageIndex(zopCore::cString const& code);
// The code of indexes 0 to 9, else the empty text.
zopCore::cString getLanguageCode(int index);

// Stores the side words of one language (process-wide). English holds "Left"
// and "Right" from the start.
void setSideNames(int language, zopCore::cString const& left, zopCore::cString const& right);
// The separator and the side word of a language for side 1 or 2; the separator
// alone when the language has no word; empty for side 0.
zopCore::cString getSideSuffix(int side, int language, zopCore::cString const& separator);

// The text the interface shows for a structure in the current locale's language:
// the local name with its side word, then (outside English) the English name
// with the English side word, optionally followed by the structure and object ids.
zopCore::cString getStructureDisplayName(cStructure const& structure,
                                         zopCore::cString const& languageSeparator,
                                         zopCore::cString const& sideSeparator);
zopCore::cString getStructureDisplayName(cStructure const& structure, bool showStructureId, bool showObjectId,
                                         ObjectId objectId, zopCore::cString const& languageSeparator,
                                         zopCore::cString const& sideSeparator);

// True when a sorts before b by display text (code-unit order), the order of
// tree roots.
bool compareDisplayNames(StructurePtr const& a, StructurePtr const& b);

} // namespace zopMorphidex
