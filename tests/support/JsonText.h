#pragma once

#include "json11.hpp"

#include <gtest/gtest.h>

#include <string>

// The JSON of a test's text; a parse error fails the test.
inline json11::Json parseJson(std::string const& text)
{
    std::string error;
    json11::Json json = json11::Json::parse(text, error);
    EXPECT_TRUE(error.empty()) << error;
    return json;
}
