#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::foundation
{

// Locale identifiers are localisation names in the form the interface uses:
// "en", "ja", "pt-BR", "zh-Hans".

// The identifier of a POSIX locale name: "pt_BR.UTF-8" gives "pt-BR", "ja_JP"
// gives "ja-JP", "zh_CN" "zh-Hans" and "zh_TW" "zh-Hant". "C", "POSIX" and the
// empty name give the empty identifier.
std::string localeIdentifierFromPOSIX(std::string_view posixName);

// The locale of the process environment: LC_ALL, else LC_MESSAGES, else LANG;
// empty when none names a locale.
std::string systemLocaleIdentifier();

// The interface languages the user prefers, best first: the GNU LANGUAGE list
// (ignored under the "C" locale), then the system locale.
std::vector<std::string> preferredLanguages();

// The localisation among the available ones that best serves the preferred
// languages: for each preferred language in turn an exact match, then one of
// the same language (never one written in another script); "en" or the first
// available one when nothing matches.
std::string bestLocalization(std::vector<std::string> const& available,
                             std::vector<std::string> const& preferred);

struct sCollationOptions
{
    bool caseInsensitive = false;
    bool numeric = false;
    bool widthInsensitive = false;
    // Texts the collator finds equal are ordered by their code units.
    bool forcedOrdering = false;
};

// Compares two UTF-16 texts with the collation of a locale: negative when a
// sorts before b, 0 when equal, positive after.
int collate(std::u16string_view a, std::u16string_view b, std::string const& localeIdentifier,
            sCollationOptions const& options);

} // namespace platform::foundation
