// Parsing: one pass over the text that puts every node of the document into one
// arena. Containers collect their items on shared stacks and move them into a
// block of their own when they close; objects keep their members sorted by key.
#include "json11.hpp"

#include "JsonNodes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace json11
{

namespace
{

// Turns JSON text into Json values by recursive descent: Parser::value() looks at one byte and
// hands over to a reader, and array() and object() come back to it through entries(). The readers
// share one position, cur, which each leaves just behind what it read. A reader that gives false
// has set err, and its callers stop at once, so the stacks need no tidying after an error. Nodes
// are made without counting references; Json::parse and Json::parse_multi call JsonAccess::own on
// finished top-level values and only then let go of the arena.
constexpr int max_depth = 200;

// Bytes a string holds as they are: printable ASCII other than quote and backslash.
constexpr std::array<bool, 256> plain_bytes = []
{
    std::array<bool, 256> table{};
    // 0x7f counts as plain too, since JSON demands escapes only below 0x20. Bytes from 0x80 on
    // stay false, which sends them to utf8_sequence().
    for (int c = 0x20; c < 0x80; ++c)
        table[c] = c != '"' && c != '\\';
    return table;
}();

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Where a value given among others ends: a number or literal must be followed
// by one of these (or the end), so that "12abc" is not read as 12 and then abc.
bool is_delimiter(char c)
{
    // strchr also finds the terminating zero of its string, so a NUL byte in the input has to be
    // ruled out first.
    return is_space(c) || (c != '\0' && std::strchr(",:[]{}\"/", c) != nullptr);
}

// The power of ten of a valid number's leading digit plus one: positive when its
// magnitude is at least 1.
long long decimal_exponent(const char* start, const char* integer_end, const char* end)
{
    // Called only after from_chars reported a number out of range, and only the sign of the result
    // is used: it tells a number too large from one too small. The text has passed the grammar
    // check in number(), so the bytes read here exist.
    const char* digits = *start == '-' ? start + 1 : start;
    long long exponent = 0;
    // With 1234.5e2 the integer part gives 4 and the exponent adds 2: 6, for a leading digit worth
    // 10 to the 5th.
    if (*digits != '0')
        exponent = integer_end - digits;
    else
    {
        const char* p = integer_end + (integer_end < end && *integer_end == '.');
        while (p < end && *p == '0')
            ++p;
        exponent = -(p - integer_end);
    }
    const char* e = std::find_if(integer_end, end, [](char c) { return c == 'e' || c == 'E'; });
    if (e == end)
        return exponent;
    const bool negative = e[1] == '-';
    // from_chars takes no plus sign for integers, so the sign is stepped over and applied by hand.
    const char* first = e + 1 + (e[1] == '+' || e[1] == '-');
    long long written = 0;
    // An exponent beyond these bounds decides alone (and so cannot overflow the sum).
    constexpr long long kDecisive = 1'000'000'000'000;
    // from_chars fails here only when the exponent overflows long long; its sign then settles the
    // matter, whatever the digits before it.
    if (std::from_chars(first, end, written).ec != std::errc() || written > kDecisive)
        return negative ? -kDecisive : kDecisive;
    return exponent + (negative ? -written : written);
}

// Encodes one code point in one to four bytes. U+20AC takes the three-byte branch and gives e2 82
// ac. Surrogates do not get here, because escape() joins a pair or refuses it.
void append_utf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80)
    {
        out += static_cast<char>(code);
    }
    else if (code < 0x800)
    {
        out += static_cast<char>(0xc0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
    else if (code < 0x10000)
    {
        out += static_cast<char>(0xe0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
    else
    {
        out += static_cast<char>(0xf0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
}

// The state of one pass over one input. It keeps pointers into the input and references to err and
// the arena, so all three must outlive it. After a failure it is not used to read further.
class Parser
{
public:
    Parser(const std::string& in, JsonParse strategy, std::string& err, JsonArena& arena)
        : begin(in.data()), cur(in.data()), end(in.data() + in.size()), strategy(strategy), err(err),
          arena(arena)
    {
        // A UTF-8 byte order mark before the text is skipped, as editors write one.
        if (in.compare(0, 3, "\xef\xbb\xbf") == 0)
            cur += 3;
    }

    // Skips space before the value but not behind it; the caller does that. depth is the number of
    // containers already open around the value.
    bool value(Json& out, int depth);
    // Skips white space (and comments when they are allowed); false on an
    // unterminated comment.
    bool skip_space();
    bool at_end() const { return cur == end; }
    // Counted from the true start of the input, so a skipped byte order mark is included and the
    // offset can index the caller's string.
    std::size_t offset() const { return static_cast<std::size_t>(cur - begin); }
    // Moves back to the start of a value so that the next error names that place.
    void set_offset(std::size_t offset) { cur = begin + offset; }
    // Gives false so that a reader can record the error and leave in one statement.
    bool fail(const char* what);

private:
    bool literal(const char* word, Json value, Json& out);
    bool number(Json& out);
    bool string_text(std::string_view& out);
    bool escaped_text(std::string& out);
    bool escape(std::string& out);
    bool hex4(std::uint32_t& code);
    bool utf8_sequence();
    // The entries of an array or an object from its opening bracket to the
    // closing one: each read by entry (false stops the parse), separated by
    // commas; expected is the message for anything else after an entry.
    template <typename Entry>
    bool entries(char close, const char* expected, int depth, const Entry& entry);
    bool array(Json& out, int depth);
    bool object(Json& out, int depth);
    bool key(std::string_view& out);
    void close_object(std::size_t base, Json& out);

    const char* begin;
    const char* cur;
    const char* end;
    JsonParse strategy;
    std::string& err;
    JsonArena& arena;
    // Both stacks are shared by all open containers: each remembers the size at its start as base
    // and owns only what lies above it.
    std::vector<Json> items;
    std::vector<JsonMember> members;
    // Reused for each string with escapes, so a view of it lasts only until the next such string
    // is read.
    std::string unescaped;
};

bool Parser::fail(const char* what)
{
    // The first error stands; a later one would only be a consequence of it.
    if (!err.empty())
        return false;
    std::size_t line = 1;
    std::size_t column = 1;
    for (const char* p = begin; p < cur; ++p)
    {
        column = *p == '\n' ? 1 : column + 1;
        line += *p == '\n';
    }
    err = "JSON parse error at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
          what;
    return false;
}

bool Parser::skip_space()
{
    for (;;)
    {
        while (cur < end && is_space(*cur))
            ++cur;
        if (strategy != COMMENTS || end - cur < 2 || cur[0] != '/')
            return true;
        if (cur[1] == '/')
        {
            // Stops on the line break, which the next turn skips as space; without one the comment
            // runs to the end of the input.
            cur = std::find(cur, end, '\n');
        }
        else if (cur[1] == '*')
        {
            const char* close = std::search(cur + 2, end, "*/", "*/" + 2);
            if (close == end)
                return fail("unterminated comment");
            cur = close + 2;
        }
        else
        {
            // A lone slash is left in place for the caller, who reports it as unexpected.
            return true;
        }
    }
}

bool Parser::value(Json& out, int depth)
{
    if (!skip_space())
        return false;
    if (cur == end)
        return fail("unexpected end of input; expected a value");
    switch (*cur)
    {
    case '{':
        return object(out, depth);
    case '[':
        return array(out, depth);
    case '"':
    {
        std::string_view text;
        if (!string_text(text))
            return false;
        auto* node = arena.make<JsonString>();
        // The view points into the input or into unescaped, and neither lasts as long as the node,
        // so the bytes go into the arena.
        node->text = arena.copy(text);
        out = JsonAccess::string(node);
        return true;
    }
    case 't':
        return literal("true", Json(true), out);
    case 'f':
        return literal("false", Json(false), out);
    case 'n':
        return literal("null", Json(), out);
    default:
        if (*cur == '-' || is_digit(*cur))
            return number(out);
        return fail("unexpected character; expected a value");
    }
}

// Compares just the word's own length. What follows is for the caller to judge: "truex" fails in
// an array for want of a comma, in parse() as trailing text, and in parse_multi() through
// is_delimiter().
bool Parser::literal(const char* word, Json value, Json& out)
{
    const std::size_t length = std::strlen(word);
    if (static_cast<std::size_t>(end - cur) < length || std::memcmp(cur, word, length) != 0)
        return fail("invalid literal");
    cur += length;
    out = std::move(value);
    return true;
}

// The JSON number grammar; integers that fit an int stay ints, others become
// doubles. Read without regard to the C locale.
bool Parser::number(Json& out)
{
    // The text is checked by hand first because from_chars is laxer than JSON and would take "1."
    // as a number.
    const char* start = cur;
    if (*cur == '-')
        ++cur;
    if (cur == end || !is_digit(*cur))
        return fail("invalid number");
    // A leading zero ends the integer part, so "012" leaves "12" behind for the caller to reject.
    if (*cur == '0')
        ++cur;
    else
        while (cur < end && is_digit(*cur))
            ++cur;
    const char* integer_end = cur;
    bool integral = true;
    if (cur < end && *cur == '.')
    {
        ++cur;
        if (cur == end || !is_digit(*cur))
            return fail("invalid number; expected digits after '.'");
        while (cur < end && is_digit(*cur))
            ++cur;
        integral = false;
    }
    if (cur < end && (*cur == 'e' || *cur == 'E'))
    {
        ++cur;
        if (cur < end && (*cur == '+' || *cur == '-'))
            ++cur;
        if (cur == end || !is_digit(*cur))
            return fail("invalid number; expected digits in the exponent");
        while (cur < end && is_digit(*cur))
            ++cur;
        integral = false;
    }
    // Ten characters hold at most 9999999999, which fits 64 bits, so this conversion cannot
    // overflow. The range check then sorts out values such as 3000000000, which go on to become
    // doubles.
    if (integral && integer_end - start <= 10)
    {
        std::int64_t value = 0;
        std::from_chars(start, cur, value);
        if (value >= INT32_MIN && value <= INT32_MAX)
        {
            out = Json(static_cast<int>(value));
            return true;
        }
    }
    double value = 0;
    // from_chars reports overflow and underflow alike and leaves value untouched: 1e400 has a
    // decimal exponent of 401 and is refused, 1e-400 has -399 and becomes zero with its sign kept.
    if (std::from_chars(start, cur, value).ec == std::errc::result_out_of_range)
    {
        // Too small a magnitude reads as zero; too large a one is refused.
        if (decimal_exponent(start, integer_end, cur) > 0)
            return fail("number out of range");
        value = *start == '-' ? -0.0 : 0.0;
    }
    out = Json(value);
    return true;
}

bool Parser::hex4(std::uint32_t& code)
{
    if (end - cur < 4)
        return fail("invalid \\u escape");
    code = 0;
    for (int i = 0; i < 4; ++i, ++cur)
    {
        const char c = *cur;
        const int digit = is_digit(c)              ? c - '0'
                          : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                          : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                   : -1;
        if (digit < 0)
            return fail("invalid \\u escape");
        code = code * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
}

// Decodes the escape whose backslash is at cur, appends the result to out and leaves cur behind
// the escape.
bool Parser::escape(std::string& out)
{
    ++cur; // the backslash
    if (cur == end)
        return fail("unterminated string");
    const char c = *cur++;
    switch (c)
    {
    case '"':
    case '\\':
    case '/':
        out += c;
        return true;
    case 'b':
        out += '\b';
        return true;
    case 'f':
        out += '\f';
        return true;
    case 'n':
        out += '\n';
        return true;
    case 'r':
        out += '\r';
        return true;
    case 't':
        out += '\t';
        return true;
    case 'u':
        break;
    default:
        return fail("invalid escape");
    }
    std::uint32_t code = 0;
    if (!hex4(code))
        return false;
    // A low surrogate means something only after a high one, and that case consumes it below.
    if (code >= 0xdc00 && code <= 0xdfff)
        return fail("lone low surrogate in \\u escape");
    if (code >= 0xd800 && code <= 0xdbff)
    {
        std::uint32_t low = 0;
        if (end - cur < 2 || cur[0] != '\\' || cur[1] != 'u')
            return fail("high surrogate without its low surrogate");
        cur += 2;
        if (!hex4(low))
            return false;
        if (low < 0xdc00 || low > 0xdfff)
            return fail("high surrogate without its low surrogate");
        // Each half carries ten bits: d83d and de00 give 0x10000 + 0xf400 + 0x200 = 0x1f600.
        code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
    }
    append_utf8(out, code);
    return true;
}

// Checks one UTF-8 sequence of two to four bytes (no overlong forms, no
// surrogates, nothing past U+10FFFF) and steps over it.
bool Parser::utf8_sequence()
{
    const auto byte = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(cur[i]); };
    const unsigned char lead = byte(0);
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    // The leads c0 and c1 are left out because they could only encode ASCII in overlong form;
    // length stays 0 for them and for stray continuation bytes.
    if (lead >= 0xc2 && lead <= 0xdf)
        length = 2;
    else if (lead >= 0xe0 && lead <= 0xef)
    {
        length = 3;
        // Only the second byte's range depends on the lead: e0 a0 80 is U+0800, the first code
        // point that needs three bytes, and ed 9f bf is U+D7FF, the last before the surrogates.
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    }
    else if (lead >= 0xf0 && lead <= 0xf4)
    {
        length = 4;
        // Likewise f0 90 80 80 is U+10000 and f4 8f bf bf is U+10FFFF.
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    }
    // The length is tested before the second byte is read, so a sequence cut off by the end of the
    // input is not read past it.
    if (length == 0 || end - cur < length || byte(1) < low || byte(1) > high)
        return fail("invalid UTF-8 in string");
    for (int i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xbf)
            return fail("invalid UTF-8 in string");
    cur += length;
    return true;
}

// The decoded text of the string literal at cur: a view of the input when it
// holds no escapes, else of the unescaped copy.
bool Parser::string_text(std::string_view& out)
{
    ++cur; // the opening quote
    const char* start = cur;
    for (;;)
    {
        while (cur < end && plain_bytes[static_cast<unsigned char>(*cur)])
            ++cur;
        if (cur == end)
            return fail("unterminated string");
        const auto c = static_cast<unsigned char>(*cur);
        if (c == '"')
        {
            out = std::string_view(start, static_cast<std::size_t>(cur - start));
            ++cur;
            return true;
        }
        if (c >= 0x80)
        {
            if (!utf8_sequence())
                return false;
            continue;
        }
        if (c != '\\')
            return fail("control character in string; it must be escaped");
        // At the first escape the text so far moves to the buffer, replacing the previous string
        // there. cur stays on the backslash, where escaped_text() takes over.
        unescaped.assign(start, cur);
        if (!escaped_text(unescaped))
            return false;
        out = unescaped;
        return true;
    }
}

// The rest of a string literal from an escape at cur on, appended to out; runs
// between escapes are copied in one go.
bool Parser::escaped_text(std::string& out)
{
    const char* run = cur;
    for (;;)
    {
        while (cur < end && plain_bytes[static_cast<unsigned char>(*cur)])
            ++cur;
        if (cur == end)
            return fail("unterminated string");
        const auto c = static_cast<unsigned char>(*cur);
        if (c == '"')
        {
            out.append(run, cur);
            ++cur;
            return true;
        }
        if (c >= 0x80)
        {
            // The sequence stays part of the current run, so its bytes are copied unchanged with
            // the plain text around it.
            if (!utf8_sequence())
                return false;
            continue;
        }
        if (c != '\\')
            return fail("control character in string; it must be escaped");
        out.append(run, cur);
        if (!escape(out))
            return false;
        run = cur;
    }
}

template <typename Entry>
bool Parser::entries(char close, const char* expected, int depth, const Entry& entry)
{
    // Bounds the recursion, and with it the use of the call stack. The outermost container has
    // depth 0, so 200 nested containers pass and the 201st is refused. This message carries no
    // line or column.
    if (depth == max_depth)
    {
        err = "exceeded maximum nesting depth";
        return false;
    }
    ++cur;
    if (!skip_space())
        return false;
    // An empty container is accepted only here, right behind the opening bracket. After a comma
    // another entry is required, so "[1,]" fails when value() meets the bracket.
    if (cur < end && *cur == close)
    {
        ++cur;
        return true;
    }
    for (;;)
    {
        // The entry must also skip the space behind itself, because the comma or bracket is looked
        // for directly at cur.
        if (!entry())
            return false;
        if (cur < end && *cur == ',')
            ++cur;
        else if (cur < end && *cur == close)
        {
            ++cur;
            return true;
        }
        else
            return fail(expected);
    }
}

bool Parser::array(Json& out, int depth)
{
    // In [1,[2,3]] the inner array starts at base 1, takes 2 and 3 off the stack when it closes,
    // and is then pushed as the outer array's second item.
    const std::size_t base = items.size();
    const bool read = entries(']', "expected ',' or ']' after an array item", depth,
                              [&]
                              {
                                  Json item;
                                  if (!value(item, depth + 1) || !skip_space())
                                      return false;
                                  items.push_back(std::move(item));
                                  return true;
                              });
    if (!read)
        return false;
    auto* node = arena.make<JsonArray>();
    node->size = items.size() - base;
    // The number of items is known only now, so the block gets its exact size. It is raw memory,
    // hence the placement new.
    auto* block = static_cast<Json*>(arena.allocate(node->size * sizeof(Json), alignof(Json)));
    for (std::size_t i = 0; i < node->size; ++i)
        new (block + i) Json(std::move(items[base + i]));
    node->items = block;
    items.resize(base);
    // The value holds no counted reference. A counted one inside the arena would keep the arena's
    // count from ever reaching zero.
    out = JsonAccess::array(node);
    return true;
}

bool Parser::key(std::string_view& out)
{
    if (cur == end || *cur != '"')
        return fail("expected a string as object key");
    std::string_view text;
    if (!string_text(text))
        return false;
    // Copied at once, because reading the member's value may overwrite unescaped.
    out = arena.copy(text);
    return true;
}

bool Parser::object(Json& out, int depth)
{
    const std::size_t base = members.size();
    const bool read = entries('}', "expected ',' or '}' after an object member", depth,
                              [&]
                              {
                                  std::string_view name;
                                  if (!skip_space() || !key(name) || !skip_space())
                                      return false;
                                  if (cur == end || *cur != ':')
                                      return fail("expected ':' after an object key");
                                  ++cur;
                                  Json item;
                                  if (!value(item, depth + 1) || !skip_space())
                                      return false;
                                  members.push_back(JsonMember{name, std::move(item)});
                                  return true;
                              });
    if (!read)
        return false;
    close_object(base, out);
    return true;
}

// Sorts the members from base on by key (the order of equal keys kept), keeps
// the last of each key, and moves them into the object's own block.
void Parser::close_object(std::size_t base, Json& out)
{
    // This iterator stays valid because nothing is added to members until the resize at the end.
    const auto first = members.begin() + static_cast<std::ptrdiff_t>(base);
    const auto by_key = [](const JsonMember& a, const JsonMember& b) { return a.key < b.key; };
    // Input already in order skips the sort. Otherwise it must be a stable one, since the last of
    // equal keys can win only if they keep their order in the text.
    if (!std::is_sorted(first, members.end(), by_key))
        std::stable_sort(first, members.end(), by_key);
    auto* node = arena.make<JsonObject>();
    std::size_t unique = 0;
    // Counts the entries that end a run of equal keys, to size the block. For b:1, a:2, a:3 the
    // sorted order is a:2, a:3, b:1, and the two kept are a:3 and b:1.
    for (auto it = first; it != members.end(); ++it)
        unique += std::next(it) == members.end() || std::next(it)->key != it->key;
    auto* block = static_cast<JsonMember*>(arena.allocate(unique * sizeof(JsonMember), alignof(JsonMember)));
    std::size_t n = 0;
    for (auto it = first; it != members.end(); ++it)
        if (std::next(it) == members.end() || std::next(it)->key != it->key)
            new (block + n++) JsonMember{it->key, std::move(it->value)};
    node->members = block;
    node->size = unique;
    members.resize(base);
    out = JsonAccess::object(node);
}

} // namespace

// Reads exactly one value with nothing but space, or allowed comments, around it. On failure the
// result is null and err tells why; a valid "null" gives the same result with err empty.
Json Json::parse(const std::string& in, std::string& err, JsonParse strategy)
{
    err.clear();
    auto arena = std::make_unique<JsonArena>();
    Parser parser(in, strategy, err, *arena);
    Json value;
    if (!parser.value(value, 0) || !parser.skip_space())
        return Json();
    if (!parser.at_end())
    {
        parser.fail("unexpected text after the value");
        return Json();
    }
    // Comes after the last check on purpose. On the earlier returns the value holds no reference
    // and the unique_ptr frees the arena; a counted value would delete the arena as well.
    JsonAccess::own(value);
    // A number, boolean or null has no node, so the arena is not needed and goes with the
    // unique_ptr.
    if (JsonAccess::has_node(value))
        arena.release(); // the value's reference keeps it now
    return value;
}

// Reads values one after another until the input ends or an error occurs. The values read before
// an error are still returned, with err set. parser_stop_pos is where the next value would start:
// for "[1] x" it is 4, and one value comes back.
std::vector<Json> Json::parse_multi(const std::string& in, std::string::size_type& parser_stop_pos,
                                    std::string& err, JsonParse strategy)
{
    err.clear();
    auto arena = std::make_unique<JsonArena>();
    Parser parser(in, strategy, err, *arena);
    std::vector<Json> values;
    bool shared = false;
    parser_stop_pos = 0;
    if (parser.skip_space())
        parser_stop_pos = parser.offset();
    while (err.empty() && !parser.at_end())
    {
        Json value;
        if (!parser.value(value, 0))
            break;
        // Strings, arrays and objects end with their own closing mark, so "[1][2]" is two values.
        // Numbers and literals have none and need a delimiter.
        if (!JsonAccess::has_node(value) && !parser.at_end() && !is_delimiter(in[parser.offset()]))
        {
            // Goes back to the start of the rejected value, so the error and parser_stop_pos name
            // the same place.
            parser.set_offset(parser_stop_pos);
            parser.fail("unexpected text after the value");
            break;
        }
        // All values share one arena, and each one with a node takes its own reference, so the
        // arena lasts until the last of them is gone.
        JsonAccess::own(value);
        shared = shared || JsonAccess::has_node(value);
        values.push_back(std::move(value));
        const bool spaced = parser.skip_space();
        // Set even when a comment behind the value is unterminated; the position is then the start
        // of that comment.
        parser_stop_pos = parser.offset();
        if (!spaced)
            break;
    }
    if (shared)
        arena.release(); // the values' references keep it now
    return values;
}

} // namespace json11
