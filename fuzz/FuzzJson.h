#pragma once

// The fuzzer's bytes as a JSON document, parsed as the project's file reader
// parses documents (comments allowed); null when they do not parse.

#include "json11.hpp"

#include <cstddef>
#include <string>

inline json11::Json fuzzJson(unsigned char const* data, std::size_t size)
{
    std::string error;
    return json11::Json::parse(std::string(reinterpret_cast<char const*>(data), size), error,
                               json11::COMMENTS);
}
