// The JSON value type, its comparisons and its compact writer.
#include "json11.hpp"

#include <cmath>
#include <compare>
#include <cstdio>
#include <limits>
#include <variant>

namespace json11
{

namespace
{

struct Null
{
    auto operator<=>(const Null&) const = default;
};

} // namespace

// The stored data. Numbers keep whether they were given as int or double.
class JsonValue
{
public:
    using Data = std::variant<Null, double, int, bool, std::string, Json::array, Json::object>;

    explicit JsonValue(Data data) : data(std::move(data)) {}

    Data data;
};

namespace
{

const std::shared_ptr<const JsonValue>& null_value()
{
    static const auto value = std::make_shared<const JsonValue>(Null{});
    return value;
}

const Json& null_json()
{
    static const Json value;
    return value;
}

template <class T>
const T& item_or_empty(const JsonValue& value)
{
    static const T empty{};
    const T* item = std::get_if<T>(&value.data);
    return item ? *item : empty;
}

void dump_number(double value, std::string& out)
{
    if (!std::isfinite(value))
    {
        out += "null";
        return;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", value);
    out += buf;
}

void dump_number(int value, std::string& out)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", value);
    out += buf;
}

// Writes the three UTF-8 bytes of U+2028 and U+2029 as escapes, since JavaScript reads them as line ends.
bool is_line_separator(const std::string& s, std::size_t i)
{
    return static_cast<unsigned char>(s[i]) == 0xe2 && i + 2 < s.size() &&
           static_cast<unsigned char>(s[i + 1]) == 0x80 &&
           (static_cast<unsigned char>(s[i + 2]) == 0xa8 || static_cast<unsigned char>(s[i + 2]) == 0xa9);
}

void dump_char(char c, std::string& out)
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
    if (static_cast<unsigned char>(c) <= 0x1f)
    {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
        out += buf;
        return;
    }
    out += c;
}

void dump_string(const std::string& value, std::string& out)
{
    out += '"';
    for (std::size_t i = 0; i < value.size(); ++i)
    {
        if (is_line_separator(value, i))
        {
            out += static_cast<unsigned char>(value[i + 2]) == 0xa8 ? "\\u2028" : "\\u2029";
            i += 2;
        }
        else
        {
            dump_char(value[i], out);
        }
    }
    out += '"';
}

void dump_array(const Json::array& values, std::string& out)
{
    out += '[';
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        out += i ? ", " : "";
        values[i].dump(out);
    }
    out += ']';
}

void dump_object(const Json::object& values, std::string& out)
{
    out += '{';
    for (auto it = values.begin(); it != values.end(); ++it)
    {
        out += it == values.begin() ? "" : ", ";
        dump_string(it->first, out);
        out += ": ";
        it->second.dump(out);
    }
    out += '}';
}

struct Dumper
{
    std::string& out;

    void operator()(Null) const { out += "null"; }
    void operator()(double value) const { dump_number(value, out); }
    void operator()(int value) const { dump_number(value, out); }
    void operator()(bool value) const { out += value ? "true" : "false"; }
    void operator()(const std::string& value) const { dump_string(value, out); }
    void operator()(const Json::array& values) const { dump_array(values, out); }
    void operator()(const Json::object& values) const { dump_object(values, out); }
};

} // namespace

Json::Json() noexcept : m_ptr(null_value()) {}
Json::Json(std::nullptr_t) noexcept : m_ptr(null_value()) {}
Json::Json(double value) : m_ptr(std::make_shared<const JsonValue>(value)) {}
Json::Json(int value) : m_ptr(std::make_shared<const JsonValue>(value)) {}
Json::Json(bool value) : m_ptr(std::make_shared<const JsonValue>(value)) {}
Json::Json(const std::string& value) : m_ptr(std::make_shared<const JsonValue>(value)) {}
Json::Json(std::string&& value) : m_ptr(std::make_shared<const JsonValue>(std::move(value))) {}
Json::Json(const char* value) : m_ptr(std::make_shared<const JsonValue>(std::string(value))) {}
Json::Json(const array& values) : m_ptr(std::make_shared<const JsonValue>(values)) {}
Json::Json(array&& values) : m_ptr(std::make_shared<const JsonValue>(std::move(values))) {}
Json::Json(const object& values) : m_ptr(std::make_shared<const JsonValue>(values)) {}
Json::Json(object&& values) : m_ptr(std::make_shared<const JsonValue>(std::move(values))) {}

Json::Type Json::type() const
{
    static constexpr Type types[] = {NUL, NUMBER, NUMBER, BOOL, STRING, ARRAY, OBJECT};
    return types[m_ptr->data.index()];
}

double Json::number_value() const
{
    if (const int* value = std::get_if<int>(&m_ptr->data))
        return *value;
    return item_or_empty<double>(*m_ptr);
}

int Json::int_value() const
{
    // Truncates toward zero; a value outside the int range (from a damaged or
    // hostile document) saturates instead of being undefined, and NaN gives 0.
    if (const double* value = std::get_if<double>(&m_ptr->data))
    {
        if (std::isnan(*value))
            return 0;
        if (*value >= static_cast<double>(std::numeric_limits<int>::max()))
            return std::numeric_limits<int>::max();
        if (*value <= static_cast<double>(std::numeric_limits<int>::min()))
            return std::numeric_limits<int>::min();
        return static_cast<int>(*value);
    }
    return item_or_empty<int>(*m_ptr);
}

bool Json::bool_value() const
{
    return item_or_empty<bool>(*m_ptr);
}
const std::string& Json::string_value() const
{
    return item_or_empty<std::string>(*m_ptr);
}
const Json::array& Json::array_items() const
{
    return item_or_empty<array>(*m_ptr);
}
const Json::object& Json::object_items() const
{
    return item_or_empty<object>(*m_ptr);
}

const Json& Json::operator[](std::size_t i) const
{
    const array& items = array_items();
    return i < items.size() ? items[i] : null_json();
}

const Json& Json::operator[](const std::string& key) const
{
    const object& items = object_items();
    const auto it = items.find(key);
    return it != items.end() ? it->second : null_json();
}

void Json::dump(std::string& out) const
{
    std::visit(Dumper{out}, m_ptr->data);
}

bool Json::operator==(const Json& rhs) const
{
    if (m_ptr == rhs.m_ptr)
        return true;
    if (type() != rhs.type())
        return false;
    if (is_number())
        return number_value() == rhs.number_value();
    return m_ptr->data == rhs.m_ptr->data;
}

bool Json::operator<(const Json& rhs) const
{
    if (m_ptr == rhs.m_ptr)
        return false;
    if (type() != rhs.type())
        return type() < rhs.type();
    if (is_number())
        return number_value() < rhs.number_value();
    return m_ptr->data < rhs.m_ptr->data;
}

bool Json::has_shape(const shape& types, std::string& err) const
{
    if (!is_object())
    {
        err = "expected JSON object, got " + dump();
        return false;
    }
    const object& items = object_items();
    for (const auto& [key, type] : types)
    {
        const auto it = items.find(key);
        if (it == items.end() || it->second.type() != type)
        {
            err = "bad type for " + key + " in " + dump();
            return false;
        }
    }
    return true;
}

} // namespace json11
