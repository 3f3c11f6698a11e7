/*
 * Reads a leading integer through a string stream fixed to the classic locale, so "1,234" stops at
 * the comma and gives 1.
 */
#include "core/StringToInt.h"

#include <locale>
#include <sstream>

namespace zopCore
{

int stringToInt(cString const& text, bool hexadecimal)
{
    std::istringstream stream(text.toStdString());
    stream.imbue(std::locale::classic());
    if (hexadecimal)
        stream >> std::hex;
    int value = 0;
    stream >> value;
    return stream.fail() ? 0 : value;
}

} // namespace zopCore
