#pragma once

#include "core/cString.h"

#include <string>
#include <vector>

namespace zopCore
{

// A locale, named by a localisation identifier such as "en", "ja", "pt-BR" or
// "zh-Hans". A default-made locale names none.
class cLocale
{
public:
    // The class-wide locale that names none.
    static cLocale const kNoLocale;

    cLocale() = default;
    explicit cLocale(cString identifier);

    cString getIdentifier() const { return mIdentifier; }
    bool namesLocale() const { return !mIdentifier.isEmpty(); }

    // Equal when neither names a locale or both name the same one.
    bool operator==(cLocale const& other) const { return mIdentifier == other.mIdentifier; }
    bool operator!=(cLocale const& other) const { return !(*this == other); }

    // The locale set with setCurrentLocale; before that, the localisation of the
    // application that best serves the user's preferred languages, chosen once.
    static cLocale getCurrent();
    // Makes a locale current: string-table texts then come from the
    // application's localisation of its language.
    static void setCurrentLocale(cLocale const& locale);
    // The locale of the process environment (LC_ALL, LC_MESSAGES, LANG).
    static cLocale getSystemLocale();

private:
    cString mIdentifier;
};

inline cLocale const cLocale::kNoLocale{};

} // namespace zopCore
