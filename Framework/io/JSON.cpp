/*
 * Parses JSON text with json11 and writes values back in an indented layout of its own. The
 * parsing functions all come down to parseText, which hands back an error message that its callers
 * turn into exceptions. Writing starts in formatValue, which recurses through formatArray and
 * formatObject; they pass the indentation down and append to one shared string.
 */
#include "io/JSON.h"

#include "core/cExceptionBase.h"
#include "io/StreamUtilities.h"
#include "io/cFileInputStream.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

namespace zopIO
{

namespace
{

bool isBlankText(std::string const& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

// Looks through the whole tree, object keys included. The recursion goes no deeper than the
// nesting the parser accepted.
bool holdsNul(json11::Json const& value)
{
    if (value.is_string())
        return value.string_value().find('\0') != std::string::npos;
    if (value.is_array())
        return std::any_of(value.array_items().begin(), value.array_items().end(), holdsNul);
    return value.is_object() &&
           std::any_of(value.object_items().begin(), value.object_items().end(),
                       [](auto const& member)
                       { return member.first.find('\0') != std::string::npos || holdsNul(member.second); });
}

// The parsed value, or the parser's message in `error`. Strings become
// cStrings, whose C-string forms would end at a NUL, so a string or key holding
// "\u0000" is refused as a whole rather than read shortened.
json11::Json parseText(std::string const& text, std::string& error)
{
    // The parser would report blank text as an error, so it is caught here; error stays empty and
    // callers see a successful null.
    if (isBlankText(text))
        return json11::Json();
    json11::Json value = json11::Json::parse(text, error, json11::COMMENTS);
    // The quick text search spares most documents the walk through the tree. It cannot decide
    // alone: an escaped backslash followed by "u0000", or a comment, contains the same characters
    // without any NUL in a value.
    if (error.empty() && text.find("\\u0000") != std::string::npos && holdsNul(value))
    {
        error = "JSON text holds a NUL character (\\u0000) in a string";
        return json11::Json();
    }
    return value;
}

std::string textOf(cInputStream& stream, int64_t limit)
{
    auto bytes = readAll(stream, limit);
    return std::string(reinterpret_cast<char const*>(bytes.getData()), bytes.getSize());
}

void formatNumber(double value, std::string& out)
{
    // JSON has no notation for infinity or NaN.
    if (!std::isfinite(value))
    {
        out += "null";
        return;
    }
    // The range is tested before the cast to int below, which would be undefined for a value
    // outside it. Negative zero is kept out because an int would lose its sign: it is written as
    // "-0", while 3.0 becomes "3" and 0.1 becomes "0.10000000000000001".
    bool whole = value == std::trunc(value) && value >= INT_MIN && value <= INT_MAX &&
                 !(value == 0 && std::signbit(value));
    // Written as "%d" and "%.17g" would write them, but always with a decimal point.
    char text[32];
    // The longest result has 24 characters: a sign, 17 digits, a point and an exponent such as
    // "e-308". to_chars adds no terminator, so the end pointer gives the length.
    auto const end = whole
                         ? std::to_chars(text, text + sizeof text, static_cast<int>(value)).ptr
                         : std::to_chars(text, text + sizeof text, value, std::chars_format::general, 17).ptr;
    out.append(text, end);
}

// Declared ahead because arrays and objects call it for their contents. The indentation passed is
// that of the line the value starts on, and the caller has already written that line's beginning.
void formatValue(json11::Json const& value, int indent, bool openEmpty, std::string& out);

void formatArray(json11::Json::array const& items, int indent, bool openEmpty, std::string& out)
{
    if (items.empty())
    {
        out += "[]";
        return;
    }
    // A single element of another type puts every element on its own line: [1, 2] stays on one
    // line at any depth, whereas [1, "a"] takes four.
    bool numbers =
        std::all_of(items.begin(), items.end(), [](json11::Json const& item) { return item.is_number(); });
    out += numbers ? "[" : "[\n";
    for (size_t i = 0; i < items.size(); ++i)
    {
        if (i > 0)
            out += numbers ? ", " : ",\n";
        if (!numbers)
            out.append(indent + 2, ' ');
        formatValue(items[i], indent + 2, openEmpty, out);
    }
    if (!numbers)
    {
        out += '\n';
        out.append(indent, ' ');
    }
    out += ']';
}

void formatObject(json11::Json::object const& members, int indent, bool openEmpty, std::string& out)
{
    if (members.empty())
    {
        if (openEmpty)
        {
            // At indentation 2 this gives "{", an empty line, then two spaces and "}".
            out += "{\n\n";
            out.append(indent, ' ');
            out += '}';
        }
        else
            out += "{}";
        return;
    }
    out += "{\n";
    bool first = true;
    for (auto const& [key, member] : members)
    {
        if (!first)
            out += ",\n";
        first = false;
        out.append(indent + 2, ' ');
        // The key goes through a json11 string so that its quotes and control characters are
        // escaped as in string values.
        out += json11::Json(key).dump();
        out += ": ";
        formatValue(member, indent + 2, openEmpty, out);
    }
    out += '\n';
    out.append(indent, ' ');
    out += '}';
}

void formatValue(json11::Json const& value, int indent, bool openEmpty, std::string& out)
{
    switch (value.type())
    {
    case json11::Json::NUMBER:
        formatNumber(value.number_value(), out);
        break;
    case json11::Json::ARRAY:
        formatArray(value.array_items(), indent, openEmpty, out);
        break;
    case json11::Json::OBJECT:
        formatObject(value.object_items(), indent, openEmpty, out);
        break;
    // Strings, booleans and null have no layout, and json11 appends them to out itself.
    default:
        value.dump(out);
    }
}

} // namespace

json11::Json parseJSONString(std::string const& text)
{
    std::string error;
    auto value = parseText(text, error);
    if (!error.empty())
        throw zopCore::cExceptionBase(error);
    return value;
}

json11::Json parseJSONString(zopCore::cString const& text)
{
    return parseJSONString(text.toStdString());
}

json11::Json parseJSONString(char const* text)
{
    return parseJSONString(std::string(text));
}

json11::Json parseJSONStream(std::shared_ptr<cInputStream> const& stream, int64_t limit)
{
    return stream ? parseJSONString(textOf(*stream, limit)) : json11::Json();
}

json11::Json parseJSONFile(cFile const& file, int64_t limit)
{
    cFileInputStream stream(file, 0);
    std::string error;
    // Calls parseText directly, not parseJSONString, so that the message can name the file.
    // Exceptions from reading pass through unchanged.
    auto value = parseText(textOf(stream, limit), error);
    if (!error.empty())
        throw zopCore::cExceptionBase("Failed to parse file '" + file.getAbsolutePath().text() + "' (" +
                                      error + ")");
    return value;
}

std::string formatIndentedJSON(json11::Json const& value, bool openEmptyObjects)
{
    std::string out;
    formatValue(value, 0, openEmptyObjects, out);
    return out;
}

void appendIndentedJSON(std::string& out, json11::Json const& value, int indentation, bool openEmptyObjects)
{
    // A negative indentation would turn into a huge count when passed to std::string::append, so
    // it is raised to 0.
    formatValue(value, std::max(indentation, 0), openEmptyObjects, out);
}

} // namespace zopIO
