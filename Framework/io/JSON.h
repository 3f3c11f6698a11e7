#pragma once

#include "core/cString.h"
#include "io/StreamUtilities.h"
#include "io/cFile.h"
#include "io/cInputStream.h"
#include "json11.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace zopIO
{

// JSON parsing for the whole program. Comments ("//" and "/* */") are accepted;
// nesting deeper than the parser's limit (200 levels) is refused. An empty text
// (or one of white space only) gives the null value. Text that does not parse
// always throws zopCore::cExceptionBase with the parser's message: a damaged
// file must never read as empty and be saved over. Callers that want a null
// value instead catch the exception.

json11::Json parseJSONString(zopCore::cString const& text);
json11::Json parseJSONString(std::string const& text);
json11::Json parseJSONString(char const* text);
// The whole stream as one value; a null stream gives the null value. More than
// `limit` bytes throw readAll's exception, so that a small archive entry cannot
// expand into gigabytes of memory.
json11::Json parseJSONStream(std::shared_ptr<cInputStream> const& stream, int64_t limit = kDefaultReadLimit);
// The file's exceptions when it cannot be read, readAll's past the limit; a
// parse error throws "Failed to parse file '<path>' (<parser's message>)".
json11::Json parseJSONFile(cFile const& file, int64_t limit = kDefaultReadLimit);

// The indented text form: indentation step 2; object members in ascending key
// order, one per line as the key, ": " and the value, separated by ",\n", the
// object closed by a line break, its own indentation and "}" ("{}" when empty);
// arrays of numbers only on one line with ", " between elements; other non-empty
// arrays one element per line, closed like objects; "[]" for an empty array.
// Numbers that are whole and fit an int are written with "%d", others with
// "%.17g" (a number that is not finite as null); strings with json11's escapes.
// No line break after the last character. With openEmptyObjects an object
// without members is written as "{", two line breaks, its indentation and "}"
// (the form of the bookmark files).
std::string formatIndentedJSON(json11::Json const& value, bool openEmptyObjects = false);
// The same form appended to out, as the value reads at that indentation inside
// an enclosing document (its first line not indented, its last closed at it), so
// that a large document can be written a piece at a time.
void appendIndentedJSON(std::string& out, json11::Json const& value, int indentation,
                        bool openEmptyObjects = false);

} // namespace zopIO
