/*
 * Turns the POSIX locale variables into interface language names, picks the available localisation
 * that suits them, and compares texts with ICU. Environment values pass through
 * localeIdentifierFromPOSIX into preferredLanguages, which returns the kind of list
 * bestLocalization takes. Comparison stands apart from this: collate takes a cached collator for
 * the locale, folds the texts as the options ask, and uses plain code-unit order when there is no
 * collator. The cache belongs to the calling thread, so collate takes no lock.
 */
#include "platform/foundation/Locale.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>

namespace platform::foundation
{

namespace
{

std::string environment(char const* name)
{
    char const* value = std::getenv(name);
    return value ? value : "";
}

std::string lower(std::string text)
{
    // std::tolower is undefined for negative values other than EOF, so each byte goes through
    // unsigned char first.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string chineseIdentifier(std::string const& territory)
{
    if (territory == "TW" || territory == "HK" || territory == "MO")
        return "zh-Hant";
    // Other territories, and none at all, count as simplified: "zh_SG" and "zh" both give
    // "zh-Hans".
    return "zh-Hans";
}

std::vector<std::string> split(std::string const& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // The <= keeps the empty part after a final separator: "a:" gives "a" and "". Empty text gives
    // one empty part, so parts[0] exists for the callers.
    while (start <= text.size())
    {
        size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string language(std::string const& identifier)
{
    return identifier.substr(0, identifier.find('-'));
}

// The script subtag ("Hans"), empty when the identifier names none.
std::string script(std::string const& identifier)
{
    std::vector<std::string> parts = split(identifier, '-');
    return parts.size() > 1 && parts[1].size() == 4 ? parts[1] : "";
}

bool sameLanguage(std::string const& a, std::string const& b)
{
    if (language(a) != language(b))
        return false;
    std::string scriptA = script(a);
    std::string scriptB = script(b);
    // A missing script fits either one: "zh" matches "zh-Hant", but "zh-Hans" does not.
    return scriptA.empty() || scriptB.empty() || scriptA == scriptB;
}

bool contains(std::vector<std::string> const& list, std::string const& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

icu::UnicodeString unicode(std::u16string_view text)
{
    return icu::UnicodeString(text.data(), static_cast<int32_t>(text.size()));
}

// Collators are expensive to make; each thread keeps its own per locale and
// option set, since one collator must not be used by two threads at once.
// The secondary strength ignores width as well as case: it serves only when both
// are ignored. Case alone is ignored by folding it before a tertiary comparison.
bool ignoresCaseByStrength(sCollationOptions const& options)
{
    return options.caseInsensitive && options.widthInsensitive;
}

icu::Collator* collator(std::string const& localeIdentifier, sCollationOptions const& options)
{
    thread_local std::map<std::string, std::unique_ptr<icu::Collator>> collators;
    bool const secondary = ignoresCaseByStrength(options);
    // The key holds just what the collator is configured with: "ja/tn" is Japanese, tertiary,
    // numeric. The other options are applied in collate and need no collator of their own.
    std::string key = localeIdentifier + (secondary ? "/s" : "/t") + (options.numeric ? "n" : "t");
    auto it = collators.find(key);
    if (it != collators.end())
        return it->second.get();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(localeIdentifier, status);
    if (U_FAILURE(status))
        locale = icu::Locale::getRoot();
    status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(locale, status));
    // A failure is not cached, so the next call tries again.
    if (U_FAILURE(status) || !made)
        return nullptr;
    made->setStrength(secondary ? icu::Collator::SECONDARY : icu::Collator::TERTIARY);
    made->setAttribute(UCOL_NUMERIC_COLLATION, options.numeric ? UCOL_ON : UCOL_OFF, status);
    return collators.emplace(key, std::move(made)).first->second.get();
}

// Full-width and half-width forms folded to their plain forms.
icu::UnicodeString foldWidth(icu::UnicodeString const& text)
{
    // NFKC folds other compatibility forms besides width: the one-character "fi" ligature becomes
    // two letters.
    UErrorCode status = U_ZERO_ERROR;
    icu::Normalizer2 const* nfkc = icu::Normalizer2::getNFKCInstance(status);
    if (U_FAILURE(status))
        return text;
    icu::UnicodeString folded = nfkc->normalize(text, status);
    return U_FAILURE(status) ? text : folded;
}

int codeUnitOrder(std::u16string_view a, std::u16string_view b)
{
    int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

} // namespace

std::string localeIdentifierFromPOSIX(std::string_view posixName)
{
    // Codeset and modifier are cut off before the name is tested, so "C.UTF-8" counts as "C".
    std::string name(posixName.substr(0, posixName.find_first_of(".@")));
    if (name.empty() || name == "C" || name == "POSIX")
        return "";
    std::vector<std::string> parts = split(name, '_');
    std::string lang = lower(parts[0]);
    std::string territory = parts.size() > 1 ? upper(parts[1]) : "";
    if (lang == "zh")
        return chineseIdentifier(territory);
    return territory.empty() ? lang : lang + "-" + territory;
}

std::string systemLocaleIdentifier()
{
    for (char const* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        std::string value = environment(variable);
        // The first variable with a value decides, even if it names no locale: LC_ALL=C hides
        // LANG=de_DE.UTF-8 and gives the empty identifier.
        if (!value.empty())
            return localeIdentifierFromPOSIX(value);
    }
    return "";
}

std::vector<std::string> preferredLanguages()
{
    std::vector<std::string> languages;
    std::string system = systemLocaleIdentifier();
    if (!system.empty())
    {
        // An unset LANGUAGE splits into one empty entry, which the test for an empty identifier
        // drops.
        for (std::string const& entry : split(environment("LANGUAGE"), ':'))
        {
            std::string identifier = localeIdentifierFromPOSIX(entry);
            if (!identifier.empty() && !contains(languages, identifier))
                languages.push_back(identifier);
        }
        if (!contains(languages, system))
            languages.push_back(system);
    }
    return languages;
}

std::string bestLocalization(std::vector<std::string> const& available,
                             std::vector<std::string> const& preferred)
{
    // A wanted language goes through all three tests before the next is tried, so a loose match
    // for the first beats an exact one for the second: "pt-BR", "en" over the available "en",
    // "pt-PT" gives "pt-PT".
    for (std::string const& wanted : preferred)
    {
        if (contains(available, wanted))
            return wanted;
        if (contains(available, language(wanted)))
            return language(wanted);
        for (std::string const& candidate : available)
            if (sameLanguage(wanted, candidate))
                return candidate;
    }
    if (contains(available, "en") || available.empty())
        return "en";
    return available.front();
}

int collate(std::u16string_view a, std::u16string_view b, std::string const& localeIdentifier,
            sCollationOptions const& options)
{
    icu::Collator* used = collator(localeIdentifier, options);
    if (!used)
        return codeUnitOrder(a, b);
    icu::UnicodeString left = unicode(a);
    icu::UnicodeString right = unicode(b);
    // No case folding is needed in this branch: when case is ignored too, the collator has
    // secondary strength, which already passes over it.
    if (options.widthInsensitive)
    {
        left = foldWidth(left);
        right = foldWidth(right);
    }
    else if (options.caseInsensitive)
    {
        left.foldCase();
        right.foldCase();
    }
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult result = used->compare(left, right, status);
    // The texts as given are compared, not the folded ones: "A" and "a", equal when case is
    // ignored, give -1 here.
    if (result == UCOL_EQUAL && options.forcedOrdering)
        return codeUnitOrder(a, b);
    return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
}

} // namespace platform::foundation
