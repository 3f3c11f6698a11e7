// The JSON value type, its comparisons and its compact writer.
#include "json11.hpp"

#include "JsonNodes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

namespace json11
{

namespace
{

// Nodes built by the constructors, each its own owner.
struct OwnedString final : JsonOwner
{
    explicit OwnedString(std::string text) : value(std::move(text))
    {
        node.owner = this;
        node.text = value;
        // Filling the slot here means form() finds it on its first load and never treats this
        // owner as an arena. Relaxed order is enough, as no other thread can see the object during
        // construction.
        node.string.store(&value, std::memory_order_relaxed);
    }
    std::string value;
    JsonString node;
};

struct OwnedArray final : JsonOwner
{
    explicit OwnedArray(Json::array values) : items(std::move(values))
    {
        node.owner = this;
        node.items = items.data();
        node.size = items.size();
        node.vector.store(&items, std::memory_order_relaxed);
    }
    Json::array items;
    JsonArray node;
};

struct OwnedObject final : JsonOwner
{
    // The map keeps the values alive, while members is a flat list of borrowed values beside it.
    // Walking the map yields keys in ascending order, which the binary search in find and the
    // pairwise comparisons rely on.
    explicit OwnedObject(Json::object values) : items(std::move(values))
    {
        members.reserve(items.size());
        for (const auto& [key, value] : items)
            members.push_back(JsonMember{key, JsonAccess::borrow(value)});
        node.owner = this;
        // Taken after the last push_back, since a growing vector could move its storage and leave
        // this pointer stale.
        node.members = members.data();
        node.size = members.size();
        node.map.store(&items, std::memory_order_relaxed);
    }
    Json::object items;
    std::vector<JsonMember> members;
    JsonObject node;
};

// One shared null that the index operators return by reference, so a chained lookup such as
// v["a"]["b"] yields null instead of failing when "a" is missing.
const Json& null_json()
{
    static const Json value;
    return value;
}

// These three casts check nothing: the caller must have tested the kind first.
const JsonString& string_node(const JsonNode* node)
{
    return *static_cast<const JsonString*>(node);
}
const JsonArray& array_node(const JsonNode* node)
{
    return *static_cast<const JsonArray*>(node);
}
const JsonObject& object_node(const JsonNode* node)
{
    return *static_cast<const JsonObject*>(node);
}

// The std::string, vector and map forms of parsed nodes, made on first use by
// whichever thread comes first. They hold values without references: the arena
// that holds them outlives them.
template <class T, class Build>
const T& form(std::atomic<const T*>& slot, JsonOwner* owner, Build build)
{
    if (const T* made = slot.load(std::memory_order_acquire))
        return *made;
    auto kept = std::make_unique<JsonArena::FormOf<T>>();
    build(kept->value);
    const T* expected = nullptr;
    // When two threads build at once, one exchange succeeds. The loser gets the winner's pointer
    // in expected, returns that, and its own copy is freed by kept.
    if (!slot.compare_exchange_strong(expected, &kept->value, std::memory_order_acq_rel))
        return *expected;
    const T& result = kept->value;
    // The arena takes over the form and deletes it in its destructor. The reference is taken
    // beforehand because release() empties kept.
    static_cast<JsonArena*>(owner)->keep(kept.release());
    return result;
}

const std::string& string_form(const JsonString& node)
{
    return form(node.string, node.owner, [&](std::string& text) { text = node.text; });
}

const Json::array& vector_form(const JsonArray& node)
{
    return form(node.vector, node.owner,
                [&](Json::array& items)
                {
                    items.resize(node.size);
                    for (std::size_t i = 0; i < node.size; ++i)
                        items[i] = JsonAccess::borrow(node.items[i]);
                });
}

const Json::object& map_form(const JsonObject& node)
{
    return form(node.map, node.owner,
                [&](Json::object& items)
                {
                    for (std::size_t i = 0; i < node.size; ++i)
                        items.emplace_hint(items.end(), std::string(node.members[i].key),
                                           JsonAccess::borrow(node.members[i].value));
                });
}

// Writes "%.17g" and "%d" texts without regard to the C locale.
void dump_number(double value, std::string& out)
{
    // JSON has no text for NaN or the infinities, so they are written as null and read back as a
    // null value, not a number.
    if (!std::isfinite(value))
    {
        out += "null";
        return;
    }
    // The longest text takes 24 characters: sign, 17 digits, point and an exponent such as e-308.
    // Seventeen digits bring back the same double, at the price of 0.1 being written as
    // 0.10000000000000001.
    std::array<char, 32> buf;
    const auto result =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general, 17);
    out.append(buf.data(), result.ptr);
}

void dump_number(int value, std::string& out)
{
    std::array<char, 16> buf;
    const auto result = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    out.append(buf.data(), result.ptr);
}

// Bytes that may need an escape: quote, backslash, control characters, and the
// lead byte of U+2028 and U+2029, which JavaScript reads as line ends.
constexpr std::array<bool, 256> escape_candidates = []
{
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c)
        table[c] = true;
    // 0xe2 also starts many ordinary characters, so a hit in the table is a hint that dump_string
    // confirms with is_line_separator.
    table['"'] = table['\\'] = table[0xe2] = true;
    return table;
}();

// Expects the caller to have seen 0xe2 at i. The two separators are the bytes e2 80 a8 and e2 80
// a9; a sequence cut off by the end of the text gives false and is copied unchanged.
bool is_line_separator(std::string_view s, std::size_t i)
{
    return i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
           (static_cast<unsigned char>(s[i + 2]) == 0xa8 || static_cast<unsigned char>(s[i + 2]) == 0xa9);
}

void dump_escape(char c, std::string& out)
{
    switch (c)
    {
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    case '\b':
        out += "\\b";
        return;
    case '\f':
        out += "\\f";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    }
    static constexpr char hex[] = "0123456789abcdef";
    const auto code = static_cast<unsigned char>(c);
    const char escape[] = {'\\', 'u', '0', '0', hex[code >> 4], hex[code & 0xf]};
    out.append(escape, sizeof escape);
}

// Appends runs of bytes that need no escape in one go.
void dump_string(std::string_view value, std::string& out)
{
    out += '"';
    // Start of the bytes seen but not yet written. For the text a"b, the quote at i = 1 flushes a,
    // appends the escape and sets run to 2; the append after the loop then writes b.
    std::size_t run = 0;
    for (std::size_t i = 0; i < value.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(value[i]);
        if (!escape_candidates[c] || (c == 0xe2 && !is_line_separator(value, i)))
            continue;
        out.append(value.data() + run, i - run);
        if (c == 0xe2)
        {
            out += static_cast<unsigned char>(value[i + 2]) == 0xa8 ? "\\u2028" : "\\u2029";
            // Steps over the two remaining bytes of the separator, so that run, set just below,
            // starts after the whole character.
            i += 2;
        }
        else
        {
            dump_escape(value[i], out);
        }
        run = i + 1;
    }
    out.append(value.data() + run, value.size() - run);
    out += '"';
}

// -1, 0 or 1 as a is less than, equal to or greater than b; values of different
// types order by type, numbers by value.
int compare(const Json& a, const Json& b);

template <class T>
int compare_values(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Lexicographic: the first differing item decides, and length counts when one array is a prefix of
// the other. [2] comes after [1, 9], and [1, 2] before [1, 2, 0].
int compare_arrays(const JsonArray& a, const JsonArray& b)
{
    const std::size_t n = std::min(a.size, b.size);
    for (std::size_t i = 0; i < n; ++i)
        if (const int order = compare(a.items[i], b.items[i]))
            return order;
    return compare_values(a.size, b.size);
}

// Members are compared in key order, key before value. {"a": 1} comes before {"b": 0} because of
// the key, and {"a": 2} after {"a": 1, "b": 0} because of the value.
int compare_objects(const JsonObject& a, const JsonObject& b)
{
    const std::size_t n = std::min(a.size, b.size);
    for (std::size_t i = 0; i < n; ++i)
    {
        if (const int order = compare_values(a.members[i].key, b.members[i].key))
            return order;
        if (const int order = compare(a.members[i].value, b.members[i].value))
            return order;
    }
    return compare_values(a.size, b.size);
}

} // namespace

// Gives a pointer into the node itself, good for as long as the node lives, or nullptr when the
// key is missing.
const Json* JsonObject::find(std::string_view key) const
{
    const JsonMember* end = members + size;
    // A few members are compared for equality one by one (most differ in
    // length); the sorted members of larger objects are searched.
    constexpr std::size_t kFew = 8;
    if (size <= kFew)
    {
        for (const JsonMember* it = members; it != end; ++it)
            if (it->key.size() == key.size() && std::memcmp(it->key.data(), key.data(), key.size()) == 0)
                return &it->value;
        return nullptr;
    }
    const JsonMember* it = std::lower_bound(
        members, end, key, [](const JsonMember& m, std::string_view k) { return m.key < k; });
    // lower_bound stops at the first key not less than the one sought, which may be a different,
    // larger key, hence the equality test.
    return it != end && it->key == key ? &it->value : nullptr;
}

JsonArena::~JsonArena()
{
    // The exchange reads next before the delete frees the form that holds it.
    for (Form* form = forms.load(std::memory_order_acquire); form;)
        delete std::exchange(form, form->next);
}

// Alignment 1 packs texts without gaps. The copy has no terminating zero and lives as long as the
// arena.
std::string_view JsonArena::copy(std::string_view text)
{
    auto* chars = static_cast<char*>(allocate(text.size(), 1));
    std::memcpy(chars, text.data(), text.size());
    return std::string_view(chars, text.size());
}

// A lock-free push, since several threads may build forms of one document at once. A failed
// exchange stores the current head in form->next, so the loop needs no body. The release order
// pairs with the acquire in the destructor.
void JsonArena::keep(Form* form)
{
    form->next = forms.load(std::memory_order_relaxed);
    while (
        !forms.compare_exchange_weak(form->next, form, std::memory_order_release, std::memory_order_relaxed))
    {
    }
}

void* JsonArena::allocate(std::size_t size, std::size_t alignment)
{
    auto aligned = [&](std::byte* p)
    {
        // Rounds up to a multiple of alignment, which must be a power of two: address 13 with
        // alignment 8 gives (13 + 7) & ~7 = 16.
        return reinterpret_cast<std::byte*>((reinterpret_cast<std::uintptr_t>(p) + alignment - 1) &
                                            ~(alignment - 1));
    };
    if (cursor && aligned(cursor) + size <= limit)
    {
        std::byte* start = aligned(cursor);
        cursor = start + size;
        return start;
    }
    // A request larger than a quarter block gets a block of its own, so that the
    // current block keeps serving small nodes.
    const std::size_t block_size = std::max(next_block_size, size + alignment);
    blocks.emplace_back(new std::byte[block_size]);
    std::byte* block = blocks.back().get();
    // Returns without touching cursor and limit, so the space left in the current block stays in
    // use. If next_block_size were 4096, a request of 1025 bytes that did not fit would take this
    // path, one of 1024 would not.
    if (size * 4 > next_block_size)
        return aligned(block);
    // Blocks double in size up to 4 MiB, which keeps their number low for large documents.
    next_block_size = std::min<std::size_t>(next_block_size * 2, 4 * 1024 * 1024);
    cursor = aligned(block) + size;
    limit = block + block_size;
    return aligned(block);
}

Json::Json() noexcept {}
Json::Json(std::nullptr_t) noexcept {}

Json::Json(const Json& other) noexcept
{
    assign_data(other);
    // Even a copy of a borrowed value takes a reference, so an item copied out of a document keeps
    // the whole document's data alive.
    retain();
    m_owned = has_node();
}

Json::Json(Json&& other) noexcept
{
    assign_data(other);
    // Ownership moves as it stands: a borrowed source gives a borrowed value, and no count
    // changes.
    m_owned = other.m_owned;
    other.m_kind = Kind::Null;
    other.m_owned = false;
}

Json& Json::operator=(const Json& other) noexcept
{
    // The copy takes its reference before the old data is released. That makes v = v[0] work,
    // where releasing v first could destroy the item being read.
    Json copy(other);
    return *this = std::move(copy);
}

Json& Json::operator=(Json&& other) noexcept
{
    if (this != &other)
    {
        release();
        assign_data(other);
        m_owned = other.m_owned;
        other.m_kind = Kind::Null;
        other.m_owned = false;
    }
    return *this;
}

Json::~Json()
{
    release();
}

void Json::assign_data(const Json& other) noexcept
{
    // Every member of the union lies at its start and none is wider than a
    // pointer or a double: copying those bytes copies whichever is in use.
    static_assert(sizeof(m_double) == sizeof(m_node) && sizeof(m_int) <= sizeof(m_double));
    m_kind = other.m_kind;
    m_owned = false;
    std::memcpy(static_cast<void*>(&m_double), static_cast<const void*>(&other.m_double), sizeof(m_double));
}

// Relaxed order is enough because the caller reaches the node through a value that already keeps
// it alive; the count just has to be exact.
void Json::retain() const noexcept
{
    if (has_node())
        m_node->owner->refs.fetch_add(1, std::memory_order_relaxed);
}

// Leaves m_kind and m_node as they were, possibly pointing at freed memory, so the caller must
// overwrite them or be the destructor.
void Json::release() noexcept
{
    if (!m_owned)
        return;
    m_owned = false;
    JsonOwner* owner = m_node->owner;
    // The acquire and release order makes the other threads' use of the data finish before the
    // last holder deletes it.
    if (owner->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete owner;
}

Json::Json(double value) : m_kind(Kind::Double), m_double(value) {}
Json::Json(int value) : m_kind(Kind::Int), m_int(value) {}
Json::Json(bool value) : m_kind(Kind::Bool), m_bool(value) {}
Json::Json(const std::string& value) : Json(std::string(value)) {}
Json::Json(std::string&& value) : m_kind(Kind::String), m_owned(true)
{
    auto* owner = new OwnedString(std::move(value));
    // The one reference is this value's own, matching m_owned, and release() gives it back.
    owner->refs = 1;
    m_node = &owner->node;
}
Json::Json(const char* value) : Json(std::string(value)) {}
Json::Json(const array& values) : Json(array(values)) {}
Json::Json(array&& values) : m_kind(Kind::Array), m_owned(true)
{
    auto* owner = new OwnedArray(std::move(values));
    owner->refs = 1;
    m_node = &owner->node;
}
Json::Json(const object& values) : Json(object(values)) {}
Json::Json(object&& values) : m_kind(Kind::Object), m_owned(true)
{
    auto* owner = new OwnedObject(std::move(values));
    owner->refs = 1;
    m_node = &owner->node;
}

Json::Type Json::type() const
{
    // Indexed by Kind, so the entries must follow the order of that enum. Double and Int both map
    // to NUMBER.
    static constexpr Type types[] = {NUL, NUMBER, NUMBER, BOOL, STRING, ARRAY, OBJECT};
    return types[static_cast<int>(m_kind)];
}

double Json::number_value() const
{
    if (m_kind == Kind::Int)
        return m_int;
    return m_kind == Kind::Double ? m_double : 0;
}

int Json::int_value() const
{
    // Truncates toward zero; a value outside the int range (from a damaged or
    // hostile document) saturates instead of being undefined, and NaN gives 0.
    if (m_kind == Kind::Double)
    {
        if (std::isnan(m_double))
            return 0;
        // Both int limits are exact as doubles, so these tests leave just values that the cast can
        // represent: 3e9 gives 2147483647, and -2.7 passes through and gives -2.
        if (m_double >= static_cast<double>(std::numeric_limits<int>::max()))
            return std::numeric_limits<int>::max();
        if (m_double <= static_cast<double>(std::numeric_limits<int>::min()))
            return std::numeric_limits<int>::min();
        return static_cast<int>(m_double);
    }
    return m_kind == Kind::Int ? m_int : 0;
}

bool Json::bool_value() const
{
    return m_kind == Kind::Bool && m_bool;
}

// For a parsed string the first call builds a std::string that is kept with the document;
// string_text avoids that. The reference lasts as long as the string's data, or for good when it
// is the shared empty one.
const std::string& Json::string_value() const
{
    static const std::string empty;
    return m_kind == Kind::String ? string_form(string_node(m_node)) : empty;
}

const Json::array& Json::array_items() const
{
    static const array empty;
    return m_kind == Kind::Array ? vector_form(array_node(m_node)) : empty;
}

std::string_view Json::string_text() const
{
    return m_kind == Kind::String ? string_node(m_node).text : std::string_view();
}

std::span<const Json> Json::array_view() const
{
    if (m_kind != Kind::Array)
        return {};
    const JsonArray& node = array_node(m_node);
    return {node.items, node.size};
}

const Json::object& Json::object_items() const
{
    static const object empty;
    return m_kind == Kind::Object ? map_form(object_node(m_node)) : empty;
}

const Json& Json::operator[](std::size_t i) const
{
    if (m_kind != Kind::Array)
        return null_json();
    const JsonArray& node = array_node(m_node);
    return i < node.size ? node.items[i] : null_json();
}

const Json& Json::operator[](std::string_view key) const
{
    if (m_kind != Kind::Object)
        return null_json();
    const Json* value = object_node(m_node).find(key);
    return value ? *value : null_json();
}

// Calls itself for nested values, so stack use grows with the depth of nesting. It appends to out
// and leaves what is already there.
void Json::dump(std::string& out) const
{
    switch (m_kind)
    {
    case Kind::Null:
        out += "null";
        return;
    case Kind::Double:
        dump_number(m_double, out);
        return;
    case Kind::Int:
        dump_number(m_int, out);
        return;
    case Kind::Bool:
        out += m_bool ? "true" : "false";
        return;
    case Kind::String:
        dump_string(string_node(m_node).text, out);
        return;
    case Kind::Array:
    {
        const JsonArray& node = array_node(m_node);
        out += '[';
        for (std::size_t i = 0; i < node.size; ++i)
        {
            if (i)
                out += ", ";
            node.items[i].dump(out);
        }
        out += ']';
        return;
    }
    case Kind::Object:
    {
        const JsonObject& node = object_node(m_node);
        out += '{';
        // Members come out in stored order, with a space after each colon and comma: {"a": 1, "b":
        // 2}.
        for (std::size_t i = 0; i < node.size; ++i)
        {
            if (i)
                out += ", ";
            dump_string(node.members[i].key, out);
            out += ": ";
            node.members[i].value.dump(out);
        }
        out += '}';
        return;
    }
    }
}

namespace
{

int compare(const Json& a, const Json& b)
{
    // Types rank in the order of the Type enum, so null sorts before numbers, and numbers before
    // booleans, strings, arrays and objects.
    if (a.type() != b.type())
        return compare_values(a.type(), b.type());
    switch (a.type())
    {
    case Json::NUL:
        return 0;
    case Json::NUMBER:
        // Both sides are read as double, which holds every int exactly, so the int 1 and the
        // double 1.0 compare equal.
        return compare_values(a.number_value(), b.number_value());
    case Json::BOOL:
        return compare_values(a.bool_value(), b.bool_value());
    case Json::STRING:
        return compare_values(JsonAccess::string_of(a)->text, JsonAccess::string_of(b)->text);
    case Json::ARRAY:
        return compare_arrays(*JsonAccess::array_of(a), *JsonAccess::array_of(b));
    case Json::OBJECT:
        return compare_objects(*JsonAccess::object_of(a), *JsonAccess::object_of(b));
    }
    return 0;
}

} // namespace

bool Json::operator==(const Json& rhs) const
{
    // Copies share a node, so this settles them without walking the contents. The has_node test
    // comes first because m_node holds no pointer for inline values.
    if (has_node() && m_kind == rhs.m_kind && m_node == rhs.m_node)
        return true;
    if (type() != rhs.type())
        return false;
    switch (type())
    {
    case NUMBER:
        return number_value() == rhs.number_value();
    case BOOL:
        return bool_value() == rhs.bool_value();
    case STRING:
        return string_node(m_node).text == string_node(rhs.m_node).text;
    case ARRAY:
    {
        const JsonArray& a = array_node(m_node);
        const JsonArray& b = array_node(rhs.m_node);
        // With both ends given, std::equal also returns false when the lengths differ.
        return std::equal(a.items, a.items + a.size, b.items, b.items + b.size);
    }
    case OBJECT:
    {
        const JsonObject& a = object_node(m_node);
        const JsonObject& b = object_node(rhs.m_node);
        return std::equal(a.members, a.members + a.size, b.members, b.members + b.size,
                          [](const JsonMember& x, const JsonMember& y)
                          { return x.key == y.key && x.value == y.value; });
    }
    // Reached by null alone, and two nulls are equal.
    default:
        return true;
    }
}

bool Json::operator<(const Json& rhs) const
{
    if (has_node() && m_kind == rhs.m_kind && m_node == rhs.m_node)
        return false;
    return compare(*this, rhs) < 0;
}

// Stops at the first key that fails and leaves err unchanged on success. Keys of the object that
// types does not name are ignored.
bool Json::has_shape(const shape& types, std::string& err) const
{
    if (!is_object())
    {
        err = "expected JSON object, got " + dump();
        return false;
    }
    for (const auto& [key, type] : types)
    {
        const Json& item = (*this)[key];
        // A missing key reads as null, so a NUL entry would match it by type alone. The find call
        // tells the two apart: asking for "a" as NUL fails on {} and passes on {"a": null}.
        if (item.type() != type || (type == NUL && !object_node(m_node).find(key)))
        {
            err = "bad type for " + key + " in " + dump();
            return false;
        }
    }
    return true;
}

} // namespace json11
