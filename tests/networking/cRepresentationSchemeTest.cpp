/*
 * Checks the text that a media type with an optional version and quality turns into, in the form
 * HTTP headers such as Accept use. A table of schemes covers single values, and a second test
 * covers how a list is joined, including an empty list, which gives an empty text.
 */
#include "networking/cRepresentationScheme.h"

#include <gtest/gtest.h>

using namespace zopNetworking;
using zopCore::cVersion;

TEST(RepresentationSchemeTest, TextForms)
{
    struct Case
    {
        cRepresentationScheme mScheme;
        char const* mText;
    };
    // A parameter is written only when it was given: a default cVersion() leaves out version, and
    // a scheme built without a quality gets no q. A quality of 0.0f still appears as q=0, which in
    // HTTP means "not acceptable".
    Case const cases[] = {
        {cRepresentationScheme(), "*/*"},
        {cRepresentationScheme(kRepresentationApplication, "json"), "application/json"},
        {cRepresentationScheme(kRepresentationApplication, "json", cVersion("2.0"), 0.5f),
         "application/json; version=2.0; q=0.5"},
        {cRepresentationScheme(kRepresentationImage, "png", cVersion(), 0.9f), "image/png; q=0.9"},
        {cRepresentationScheme(kRepresentationMultipart, "form-data"), "multipart/form-data"},
        {cRepresentationScheme(kRepresentationText, "plain", cVersion("3")), "text/plain; version=3"},
        {cRepresentationScheme(kRepresentationAudio, "ogg", cVersion(), 0.0f), "audio/ogg; q=0"},
    };
    for (Case const& c : cases)
    {
        EXPECT_EQ(c.mScheme.toString(), c.mText);
    }
}

TEST(RepresentationSchemeTest, ListsJoinWithCommaAndBlank)
{
    std::vector<cRepresentationScheme> const accept = {
        {kRepresentationApplication, "vnd.nolvane.quoravex-state+json", cVersion("3.0")},
        {kRepresentationApplication, "vnd.nolvane.quoravex-state+json", cVersion("2.0"), 0.9f}};
    EXPECT_EQ(cRepresentationScheme::toString(accept),
              "application/vnd.nolvane.quoravex-state+json; version=3.0, "
              "application/vnd.nolvane.quoravex-state+json; version=2.0; q=0.9");
    EXPECT_EQ(cRepresentationScheme::toString({}), "");
}
