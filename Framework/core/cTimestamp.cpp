#include "core/cTimestamp.h"

#include <string>

namespace zopCore
{

namespace
{

constexpr char kDatePattern[] = "MM/dd/yyyy";
constexpr char kTimePattern[] = "hh:mm:ss:ll";
constexpr char kSeparator = '_';

std::string timePattern()
{
    return translateTimePattern(kTimePattern, true);
}

} // namespace

cTimestamp::cTimestamp() : mFields(sDateTimeFields::now()) {}

cString cTimestamp::toString() const
{
    std::string text = mHasDate ? mFields.format(kDatePattern) : std::string();
    text += kSeparator;
    if (mHasTime)
        text += mFields.format(timePattern());
    return cString(text);
}

void cTimestamp::fromString(cString const& text)
{
    std::string const utf8 = text.toStdString();
    size_t const separator = utf8.find(kSeparator);
    if (separator == std::string::npos)
        return;
    sDateTimeFields fields;
    mHasDate = fields.parse(std::string_view(utf8).substr(0, separator), kDatePattern);
    mHasTime = fields.parse(std::string_view(utf8).substr(separator + 1), timePattern());
    mFields = fields;
}

} // namespace zopCore
