#include "networking/MediaType.h"

#include <gtest/gtest.h>

using zopNetworking::parseMediaType;

namespace
{

// Type and subtype are read whole and compared without regard to case;
// parameters are read apart from them, so a type named in a parameter is no
// match, and a text of another form is no media type at all.
TEST(MediaType, TypeAndSubtypeAreReadWholeAndParametersApart)
{
    constexpr char kState[] = "vnd.nolvane.quoravex-state+json";
    struct sCase
    {
        char const* mText;
        bool mIsState;
    };
    sCase const cases[] = {
        {"application/vnd.nolvane.quoravex-state+json", true},
        {"Application/VND.Nolvane.Quoravex-State+JSON; Version=3.0", true},
        {" application/vnd.nolvane.quoravex-state+json ; charset=\"utf-8\";", true},
        {"text/html; x=vnd.nolvane.quoravex-state+json", false},
        {"application/vnd.nolvane.quoravex-state+jsonp", false},
        {"application/x-vnd.nolvane.quoravex-state+json", false},
    };
    for (sCase const& c : cases)
    {
        auto const media = parseMediaType(c.mText);
        ASSERT_TRUE(media) << c.mText;
        EXPECT_EQ(media->is("application", kState), c.mIsState) << c.mText;
    }

    auto const withParameters = parseMediaType("Text/Plain; Version=3.0; name=\"a \\\"b\\\" ;c\"");
    ASSERT_TRUE(withParameters);
    EXPECT_EQ(withParameters->mType, "text");
    EXPECT_EQ(withParameters->mSubtype, "plain");
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(withParameters->mParameters, (Parameters{{"version", "3.0"}, {"name", "a \"b\" ;c"}}));

    for (char const* malformed : {"", "application", "application/", "/json", "text/html x", "text/html; x",
                                  "text/html; x=\"open", "text/html; =1"})
        EXPECT_FALSE(parseMediaType(malformed)) << malformed;
}

} // namespace
