#include "core/cVersion.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace zopCore
{

namespace
{

unsigned int leadingNumber(std::string_view part)
{
    unsigned int value = 0;
    auto const [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    return error == std::errc() ? value : 0;
}

} // namespace

cVersion::cVersion(cString const& text, cString const& separator) : mSeparator(separator)
{
    std::string const utf8 = text.toStdString();
    std::string const sep = separator.toStdString();
    if (utf8.empty())
        return;
    size_t start = 0;
    while (true)
    {
        size_t const end = sep.empty() ? std::string::npos : utf8.find(sep, start);
        mComponents.push_back(leadingNumber(std::string_view(utf8).substr(start, end - start)));
        if (end == std::string::npos)
            break;
        start = end + sep.size();
    }
}

cString cVersion::toString(int minimumCount) const
{
    std::string const sep = mSeparator.toStdString();
    std::string text;
    size_t const count = std::max(mComponents.size(), static_cast<size_t>(std::max(minimumCount, 0)));
    for (size_t i = 0; i < count; ++i)
    {
        if (i > 0)
            text += sep;
        text += std::to_string(componentAt(i));
    }
    return cString(text);
}

cVersion cVersion::getRange(int first, int count) const
{
    cVersion range;
    range.mSeparator = mSeparator;
    for (int i = 0; i < count; ++i)
        range.mComponents.push_back(first + i < 0 ? 0 : componentAt(static_cast<size_t>(first + i)));
    return range;
}

cVersion cVersion::withoutTrailingZeros(int minimumCount) const
{
    cVersion trimmed = *this;
    while (trimmed.mComponents.size() > static_cast<size_t>(std::max(minimumCount, 0)) &&
           trimmed.mComponents.back() == 0)
        trimmed.mComponents.pop_back();
    return trimmed;
}

int cVersion::compare(cVersion const& other) const
{
    size_t const count = std::max(mComponents.size(), other.mComponents.size());
    for (size_t i = 0; i < count; ++i)
    {
        if (componentAt(i) != other.componentAt(i))
            return componentAt(i) < other.componentAt(i) ? -1 : 1;
    }
    return 0;
}

} // namespace zopCore
