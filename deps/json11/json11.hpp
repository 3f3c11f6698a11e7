// json11's public API: an immutable JSON value, its compact writer, and parsing.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace json11
{

enum JsonParse
{
    STANDARD,
    COMMENTS // also accepts /* */ and // comments
};

struct JsonNode;

// A JSON value. Copies share the same immutable data. Null, booleans and
// numbers are held inline; strings, arrays and objects are shared nodes. A
// parsed document keeps all its nodes in one arena, released in one go when the
// last value referring into it goes.
class Json final
{
public:
    enum Type
    {
        NUL,
        NUMBER,
        BOOL,
        STRING,
        ARRAY,
        OBJECT
    };

    typedef std::vector<Json> array;
    typedef std::map<std::string, Json> object;
    typedef std::initializer_list<std::pair<std::string, Type>> shape;

    Json() noexcept;
    Json(std::nullptr_t) noexcept;
    Json(const Json& other) noexcept;
    Json(Json&& other) noexcept;
    Json& operator=(const Json& other) noexcept;
    Json& operator=(Json&& other) noexcept;
    ~Json();
    Json(double value);
    Json(int value);
    Json(bool value);
    Json(const std::string& value);
    Json(std::string&& value);
    Json(const char* value);
    Json(const array& values);
    Json(array&& values);
    Json(const object& values);
    Json(object&& values);

    // Any type with a to_json() member.
    template <class T, class = decltype(&T::to_json)>
    Json(const T& t) : Json(t.to_json())
    {
    }

    // Maps whose keys make strings and whose values make Json values.
    template <class M, std::enable_if_t<
                           std::is_constructible_v<std::string, decltype(std::declval<M>().begin()->first)> &&
                               std::is_constructible_v<Json, decltype(std::declval<M>().begin()->second)>,
                           int> = 0>
    Json(const M& m) : Json(object(m.begin(), m.end()))
    {
    }

    // Sequences whose elements make Json values.
    template <class V,
              std::enable_if_t<std::is_constructible_v<Json, decltype(*std::declval<V>().begin())>, int> = 0>
    Json(const V& v) : Json(array(v.begin(), v.end()))
    {
    }

    // A pointer would otherwise silently become a bool.
    Json(void*) = delete;

    Type type() const;

    bool is_null() const { return type() == NUL; }
    bool is_number() const { return type() == NUMBER; }
    bool is_bool() const { return type() == BOOL; }
    bool is_string() const { return type() == STRING; }
    bool is_array() const { return type() == ARRAY; }
    bool is_object() const { return type() == OBJECT; }

    // Each accessor gives 0, false or an empty value when the type does not match.
    double number_value() const;
    int int_value() const; // a double is truncated
    bool bool_value() const;
    const std::string& string_value() const;
    const array& array_items() const;
    const object& object_items() const;
    // The text and the items in place: no std::string or vector is made for
    // them, as string_value and array_items make one on first use. Valid while
    // the value lives.
    std::string_view string_text() const;
    std::span<const Json> array_view() const;

    // A null value when this is not an array or the index is out of range.
    const Json& operator[](std::size_t i) const;
    // A null value when this is not an object or the key is missing.
    const Json& operator[](std::string_view key) const;

    // Appends the compact text to out.
    void dump(std::string& out) const;
    std::string dump() const
    {
        std::string out;
        dump(out);
        return out;
    }

    // Parses one value filling the whole text. On error: a null value and a description in err.
    static Json parse(const std::string& in, std::string& err, JsonParse strategy = JsonParse::STANDARD);

    // Parses consecutive values. Stops at the first error (described in err) and gives the values
    // before it; parser_stop_pos is the position after the last value parsed and its trailing space.
    static std::vector<Json> parse_multi(const std::string& in, std::string::size_type& parser_stop_pos,
                                         std::string& err, JsonParse strategy = JsonParse::STANDARD);
    static std::vector<Json> parse_multi(const std::string& in, std::string& err,
                                         JsonParse strategy = JsonParse::STANDARD)
    {
        std::string::size_type parser_stop_pos;
        return parse_multi(in, parser_stop_pos, err, strategy);
    }

    // Numbers compare by value whether stored as int or double; values of different types order by type.
    bool operator==(const Json& rhs) const;
    bool operator<(const Json& rhs) const;
    bool operator!=(const Json& rhs) const { return !(*this == rhs); }
    bool operator<=(const Json& rhs) const { return !(rhs < *this); }
    bool operator>(const Json& rhs) const { return rhs < *this; }
    bool operator>=(const Json& rhs) const { return !(*this < rhs); }

    // True when this is an object holding every named key with the given type; otherwise err says why.
    bool has_shape(const shape& types, std::string& err) const;

private:
    friend struct JsonAccess;

    enum class Kind : unsigned char
    {
        Null,
        Double,
        Int,
        Bool,
        String,
        Array,
        Object
    };

    bool has_node() const { return m_kind >= Kind::String; }
    void retain() const noexcept;
    void release() noexcept;
    // Takes other's kind and data, holding no reference yet.
    void assign_data(const Json& other) noexcept;

    Kind m_kind = Kind::Null;
    // Whether this value holds a reference on its node's owner. Values inside a
    // parsed document refer to their siblings without one; any copy holds one.
    bool m_owned = false;
    union
    {
        double m_double;
        int m_int;
        bool m_bool;
        const JsonNode* m_node = nullptr;
    };
};

} // namespace json11
