// Parsing through nlohmann-json's event interface, building Json values without recursion.
#include "json11.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace json11
{

namespace
{

constexpr std::size_t max_depth = 200;

// Receives nlohmann's parse events and assembles the Json value on an explicit stack of open containers.
class Builder final : public nlohmann::json_sax<nlohmann::json>
{
public:
    explicit Builder(std::string& err) : err(err) {}

    Json take_result() { return std::move(result); }

    bool null() override { return add(Json()); }
    bool boolean(bool value) override { return add(Json(value)); }
    bool number_integer(std::int64_t value) override { return add(number(value)); }
    bool number_unsigned(std::uint64_t value) override
    {
        return add(value <= INT_MAX ? Json(static_cast<int>(value)) : Json(static_cast<double>(value)));
    }
    bool number_float(double value, const std::string&) override { return add(Json(value)); }
    bool string(std::string& value) override { return add(Json(std::move(value))); }
    bool binary(binary_t&) override { return false; } // JSON text has no binary values

    bool start_object(std::size_t) override { return open(true); }
    bool key(std::string& value) override
    {
        stack.back().key = std::move(value);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override
    {
        err = ex.what();
        return false;
    }

private:
    struct Container
    {
        bool is_object;
        Json::array items;
        Json::object members;
        std::string key;
    };

    static Json number(std::int64_t value)
    {
        if (value >= INT_MIN && value <= INT_MAX)
            return Json(static_cast<int>(value));
        return Json(static_cast<double>(value));
    }

    bool add(Json value)
    {
        if (stack.empty())
            result = std::move(value);
        else if (stack.back().is_object)
            stack.back().members.insert_or_assign(stack.back().key, std::move(value));
        else
            stack.back().items.push_back(std::move(value));
        return true;
    }

    bool open(bool is_object)
    {
        if (stack.size() == max_depth)
        {
            err = "exceeded maximum nesting depth";
            return false;
        }
        stack.push_back(Container{is_object, {}, {}, {}});
        return true;
    }

    bool close()
    {
        Container done = std::move(stack.back());
        stack.pop_back();
        return add(done.is_object ? Json(std::move(done.members)) : Json(std::move(done.items)));
    }

    std::string& err;
    std::vector<Container> stack;
    Json result;
};

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Skips whitespace, and comments when they are allowed. An unterminated comment is left for the parser
// to report.
std::size_t skip_space(const std::string& in, std::size_t i, JsonParse strategy)
{
    while (i < in.size())
    {
        if (is_space(in[i]))
            ++i;
        else if (strategy == COMMENTS && in.compare(i, 2, "//") == 0)
            i = std::min(in.find('\n', i), in.size());
        else if (strategy == COMMENTS && in.compare(i, 2, "/*") == 0 &&
                 in.find("*/", i + 2) != std::string::npos)
            i = in.find("*/", i + 2) + 2;
        else
            break;
    }
    return i;
}

// The end of the string literal that starts at in[i].
std::size_t string_end(const std::string& in, std::size_t i)
{
    for (++i; i < in.size(); ++i)
    {
        if (in[i] == '\\')
            ++i;
        else if (in[i] == '"')
            return i + 1;
    }
    return in.size();
}

bool opens(char c)
{
    return c == '[' || c == '{';
}
bool closes(char c)
{
    return c == ']' || c == '}';
}

// The end of the value that starts at in[i], found by bracket matching only: the parser then checks the
// text between. A scalar ends at the next delimiter; a stray closing bracket is a value of its own, so that
// the parser reports it.
std::size_t value_end(const std::string& in, std::size_t i, JsonParse strategy)
{
    if (!opens(in[i]) && !closes(in[i]))
        return in[i] == '"' ? string_end(in, i)
                            : std::min(in.find_first_of(" \t\n\r,:[]{}\"/", i + 1), in.size());
    std::size_t depth = 0;
    do
    {
        if (in[i] == '"')
        {
            i = string_end(in, i);
            continue;
        }
        if (opens(in[i]))
            ++depth;
        else if (closes(in[i]))
            depth = depth ? depth - 1 : 0;
        i = skip_space(in, i + 1, strategy);
    } while (depth > 0 && i < in.size());
    return i;
}

} // namespace

Json Json::parse(const std::string& in, std::string& err, JsonParse strategy)
{
    err.clear();
    Builder builder(err);
    if (!nlohmann::json::sax_parse(in, &builder, nlohmann::json::input_format_t::json, true,
                                   strategy == COMMENTS))
        return Json();
    return builder.take_result();
}

std::vector<Json> Json::parse_multi(const std::string& in, std::string::size_type& parser_stop_pos,
                                    std::string& err, JsonParse strategy)
{
    err.clear();
    parser_stop_pos = 0;
    std::vector<Json> values;
    std::size_t i = skip_space(in, 0, strategy);
    while (i < in.size())
    {
        const std::size_t end = value_end(in, i, strategy);
        Json value = parse(in.substr(i, end - i), err, strategy);
        if (!err.empty())
            break;
        values.push_back(std::move(value));
        i = parser_stop_pos = skip_space(in, end, strategy);
    }
    return values;
}

} // namespace json11
