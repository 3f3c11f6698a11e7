/*
 * Builds the display name of a structure from its name in the current language, its English name,
 * side words and optional ids. The locale identifier is first turned into a language index, which
 * then selects both the name and the side word. The side words are shared by all callers, so
 * replacing them affects every name built afterwards, including the sort order of
 * compareDisplayNames.
 */
#include "morphidex/Languages.h"

#include "core/cLocale.h"
#include "core/cMultilingualString.h"
#include "morphidex/cStructure.h"

#include <array>

namespace zopMorphidex
{

namespace
{

// The position of a code is its language index, so the order must match the language constants.
// Surplus codes fail to compile, while missing ones would leave null pointers at the end.
constexpr std::array<char const*, kLanguageOther> kLanguageCodes = {"zh", "zh-Hans", "en", "en-US", "ja",
                                                                    "pt", "pt-BR",   "ru", "es",    "es-MX"};

constexpr int kSideLeft = 1;
constexpr int kSideRight = 2;

// The words are created on the first call and handed out by reference, which is how setSideNames
// changes them. Any side but left yields the right word, so getSideSuffix filters other values
// beforehand.
zopCore::cMultilingualString& sideWords(int side)
{
    static zopCore::cMultilingualString left(kLanguageEnglish, "Left");
    static zopCore::cMultilingualString right(kLanguageEnglish, "Right");
    return side == kSideLeft ? left : right;
}

zopCore::cString idPart(cStructure const& structure, bool showStructureId, bool showObjectId,
                        ObjectId objectId)
{
    // Object id 0 means there is none to show. Structure 12 and object 34 give " (S 12; IO 34)",
    // either one alone gives " (12)" or " (34)", and both requested with object 0 gives " (S 12)".
    bool withObject = showObjectId && objectId != 0;
    if (!showStructureId && !withObject)
        return {};
    zopCore::cString text(" (");
    if (showStructureId)
    {
        if (showObjectId)
            text += "S ";
        text += zopCore::cString(static_cast<int>(structure.getId()));
    }
    if (withObject)
    {
        if (showStructureId)
            text += "; IO ";
        text += zopCore::cString(static_cast<int>(objectId));
    }
    text += ")";
    return text;
}

} // namespace

int getLanguageIndex(zopCore::cString const& code)
{
    for (int index = 0; index < kLanguageOther; ++index)
        if (code == kLanguageCodes[index])
            return index;
    // Only whole codes match: "en-GB" is not in the table and ends here instead of falling back to
    // "en".
    return kLanguageOther;
}

zopCore::cString getLanguageCode(int index)
{
    if (index < 0 || index >= kLanguageOther)
        return {};
    return kLanguageCodes[index];
}

void setSideNames(int language, zopCore::cString const& left, zopCore::cString const& right)
{
    sideWords(kSideLeft).setText(language, left);
    sideWords(kSideRight).setText(language, right);
}

zopCore::cString getSideSuffix(int side, int language, zopCore::cString const& separator)
{
    // A structure with neither side gets no separator either.
    if (side != kSideLeft && side != kSideRight)
        return {};
    return separator + sideWords(side).getText(language);
}

zopCore::cString getStructureDisplayName(cStructure const& structure,
                                         zopCore::cString const& languageSeparator,
                                         zopCore::cString const& sideSeparator)
{
    return getStructureDisplayName(structure, false, false, 0, languageSeparator, sideSeparator);
}

zopCore::cString getStructureDisplayName(cStructure const& structure, bool showStructureId, bool showObjectId,
                                         ObjectId objectId, zopCore::cString const& languageSeparator,
                                         zopCore::cString const& sideSeparator)
{
    int language = getLanguageIndex(zopCore::cLocale::getCurrent().getIdentifier());
    zopCore::cString text = structure.getName(language);
    // Without a name in the current language the side word is withheld too, so the text starts
    // with the English part. With separators " / " and " - ", a complete name reads like "Mano -
    // Izquierda / Hand - Left".
    if (!text.isEmpty())
        text += getSideSuffix(structure.getSide(), language, sideSeparator);
    if (language != kLanguageEnglish)
    {
        if (!text.isEmpty())
            text += languageSeparator;
        text += structure.getName(kLanguageEnglish);
        text += getSideSuffix(structure.getSide(), kLanguageEnglish, sideSeparator);
    }
    return text + idPart(structure, showStructureId, showObjectId, objectId);
}

bool compareDisplayNames(StructurePtr const& a, StructurePtr const& b)
{
    // Both pointers must be non-null. Equal names answer false in both directions, as sorting
    // requires, and the order holds only while language and side words stay the same.
    return getStructureDisplayName(*a, "", " - ").compare(getStructureDisplayName(*b, "", " - ")) < 0;
}

} // namespace zopMorphidex
