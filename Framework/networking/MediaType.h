#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zopNetworking
{

// A media type as a "Content-Type" header gives it: "type/subtype", then
// parameters "; name=value" (a value a token or a quoted string). Type,
// subtype and parameter names are kept in lower case, as they compare without
// regard to case; values as sent, quoted ones without their quotes.
struct sMediaType
{
    std::string mType;
    std::string mSubtype;
    std::vector<std::pair<std::string, std::string>> mParameters;

    // Whether the type and subtype are these (compared without regard to case).
    bool is(std::string_view type, std::string_view subtype) const;
};

// The media type of a header value; none when the value is not of that form.
std::optional<sMediaType> parseMediaType(std::string_view text);

} // namespace zopNetworking
