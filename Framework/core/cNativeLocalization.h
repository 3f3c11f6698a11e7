#pragma once

#include "core/cString.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zopCore
{

// The application's string tables: one table per localisation, mapping a
// numeric id to its text. A table is the file "strings/<localisation>.json" of
// the bundle, a JSON object whose members are named by the decimal id:
//
//     { "418": "Quoravex", "551": "Version" }
class cNativeLocalization
{
public:
    // The text of an id in the string table of the current locale's
    // localisation, cached per locale and id. Ids below 1 and ids the table
    // lacks give the empty text; nothing is thrown.
    static cString getString(int id);
    static cString getLocalizedString(int id) { return getString(id); }

    // The folder localised resources come from; empty means the application's
    // resources folder.
    static std::filesystem::path getBundle();
    // Takes localised resources from another folder (empty: the application's
    // resources folder again), dropping every cached text.
    static void setBundle(std::filesystem::path folder);

    // The localisations whose string tables the bundle holds, sorted.
    static std::vector<std::string> getLocalizations();
};

} // namespace zopCore
