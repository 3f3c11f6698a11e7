#include "app/shell/CommandLineOptions.h"

#include "core/cExceptionBase.h"

#include <cctype>

namespace Quoravex
{

namespace
{
bool isHexDigits(zopCore::cString const& text)
{
    for (int i = 1; i < text.length(); ++i)
    {
        char16_t const unit = text[i];
        if (unit > 127 || !std::isxdigit(static_cast<unsigned char>(unit)))
            return false;
    }
    return true;
}

float component(zopCore::cString const& text, int first)
{
    return static_cast<float>(std::stoi(text.substring(first, first + 1).toStdString(), nullptr, 16)) /
           255.0f;
}
} // namespace

zopMath::Color3<float> backgroundColorFromText(zopCore::cString const& text)
{
    bool const wellFormed =
        text.startsWith(zopCore::cString("#")) && (text.length() == 7 || text.length() == 9);
    if (!wellFormed || !isHexDigits(text))
        throw zopCore::cExceptionBase(zopCore::cString("Invalid color string: ") + text);
    return {component(text, 1), component(text, 3), component(text, 5)};
}

} // namespace Quoravex
