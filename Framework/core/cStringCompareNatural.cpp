/*
 * Turns the option mask into collation settings, has the platform collate both UTF-16 texts under
 * the current locale's identifier, and reduces the sign of the result to 0, 1 or 2.
 */
#include "core/cLocale.h"
#include "core/cString.h"
#include "platform/foundation/Locale.h"

namespace zopCore
{

namespace
{

constexpr unsigned kDefaultCompareOptions = cString::kCompareCaseInsensitive | cString::kCompareNumeric |
                                            cString::kCompareWidthInsensitive |
                                            cString::kCompareForcedOrdering;

} // namespace

int cString::compareNatural(cString const& other, unsigned options) const
{
    // The defaults add up to 15, and exclusive or clears the bit of a passed option: 0 keeps 15,
    // while kCompareNumeric (2) leaves 13, with only numeric off.
    unsigned effective = kDefaultCompareOptions ^ options;
    platform::foundation::sCollationOptions collation;
    collation.caseInsensitive = (effective & kCompareCaseInsensitive) != 0;
    collation.numeric = (effective & kCompareNumeric) != 0;
    collation.widthInsensitive = (effective & kCompareWidthInsensitive) != 0;
    collation.forcedOrdering = (effective & kCompareForcedOrdering) != 0;
    int order = platform::foundation::collate(utf16(), other.utf16(),
                                              cLocale::getCurrent().getIdentifier().toStdString(), collation);
    return order < 0 ? 1 : (order > 0 ? 2 : 0);
}

} // namespace zopCore
