/*
 * Reads and writes whole files as raw bytes and turns JSON values into text with a fixed layout.
 * jsonText starts a recursive writer that appends to one string, with numbers formatted here and
 * the remaining scalars left to json11.
 */
#include "tools/phantom/core/Output.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace phantom
{

void writeFile(std::string const& path, std::string const& bytes)
{
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // This also catches a failed open, because writing to a stream that did not open leaves it in
    // a failed state.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string readFile(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string floatText(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

namespace
{

std::string numberText(double v)
{
    // Whole numbers below 1e15 are written out in full; "%.9g" would turn 1234567890 into
    // 1.23456789e+09.
    if (std::nearbyint(v) == v && std::fabs(v) < 1e15)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", v);
        return text;
    }
    return floatText(v);
}

// Looks at the direct items only: [1, 2] is flat and goes on one line, while [[1, 2], [3, 4]] gets
// a line for each inner array.
bool isFlat(json11::Json const& value)
{
    for (auto const& item : value.array_items())
        if (item.is_array() || item.is_object())
            return false;
    return true;
}

// Appends the value at the current position, with no leading padding and no final line break; the
// caller supplies both. indent is the column of the closing bracket, and nested items sit two
// columns further in.
void write(json11::Json const& value, std::string& out, int indent)
{
    std::string pad(size_t(indent + 2), ' ');
    switch (value.type())
    {
    case json11::Json::NUMBER:
        out += numberText(value.number_value());
        break;
    case json11::Json::ARRAY:
        if (value.array_items().empty() || isFlat(value))
        {
            out += "[";
            for (size_t i = 0; i < value.array_items().size(); ++i)
            {
                out += i ? ", " : "";
                write(value.array_items()[i], out, indent);
            }
            out += "]";
            break;
        }
        out += "[\n";
        for (size_t i = 0; i < value.array_items().size(); ++i)
        {
            out += pad;
            write(value.array_items()[i], out, indent + 2);
            out += i + 1 < value.array_items().size() ? ",\n" : "\n";
        }
        out += std::string(size_t(indent), ' ') + "]";
        break;
    case json11::Json::OBJECT:
    {
        if (value.object_items().empty())
        {
            out += "{}";
            break;
        }
        out += "{\n";
        size_t i = 0;
        for (auto const& [key, item] : value.object_items())
        {
            // Dumping the key as a JSON string adds the quotes and escapes special characters.
            out += pad + json11::Json(key).dump() + ": ";
            write(item, out, indent + 2);
            // The increment comes first, so i counts the member just written and the last one gets
            // no comma.
            out += ++i < value.object_items().size() ? ",\n" : "\n";
        }
        out += std::string(size_t(indent), ' ') + "}";
        break;
    }
    // Strings, booleans and null have no layout of their own, so json11's text is used as it is.
    default:
        out += value.dump();
    }
}

} // namespace

std::string jsonText(json11::Json const& value)
{
    std::string out;
    write(value, out, 0);
    return out + "\n";
}

} // namespace phantom
