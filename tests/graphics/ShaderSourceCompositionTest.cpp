/*
 * Checks how composeSource extends a predecessor shader with the tagged sections of another text.
 * Sections are inserted in front of the comment markers of the predecessor and the markers stay in
 * place, so a result can serve as the predecessor of the next extension. Most tests compare whole
 * texts or count markers, which makes line breaks part of the expected result. The failure test
 * pins the exact messages, and findElement, which locates a section's content, is tested directly
 * at the end.
 */
#include "graphics/ShaderSourceComposition.h"

#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

using zopCore::cString;
using zopGraphics::composeSource;

namespace
{

// A predecessor text with every marker; its fragment function carries an
// attribute on the line before.
char const* const kPredecessor = "#include <metal_stdlib>\n"
                                 "struct V { float4 p; };\n"
                                 "//FORWARD\n"
                                 "\n"
                                 "vertex V vertex_main(uint id [[vertex_id]] /*ARGUMENTS*/)\n"
                                 "{\n"
                                 "    V out;\n"
                                 "//EARLY\n"
                                 "    out.p = float4(0);\n"
                                 "//RETURN\n"
                                 "    return out;\n"
                                 "}\n"
                                 "\n"
                                 "[[early_fragment_tests]]\n"
                                 "fragment float4 fragment_main(V in [[stage_in]] /*ARGUMENTS*/)\n"
                                 "{\n"
                                 "    float4 colour = float4(1);\n"
                                 "//EARLY\n"
                                 "    colour.a = 1;\n"
                                 "//RETURN\n"
                                 "    return colour;\n"
                                 "}\n"
                                 "\n";

// Repeats the vertex function of kPredecessor character for character and has to be changed
// together with it. It serves as expected output where that stage is left alone, and as a
// predecessor that lacks a fragment function.
char const* const kVertexFunction = "vertex V vertex_main(uint id [[vertex_id]] /*ARGUMENTS*/)\n"
                                    "{\n"
                                    "    V out;\n"
                                    "//EARLY\n"
                                    "    out.p = float4(0);\n"
                                    "//RETURN\n"
                                    "    return out;\n"
                                    "}\n"
                                    "\n";

std::string compose(cString const& predecessor, cString const& own, cString const& name = "tint")
{
    return composeSource(predecessor, own, name).toStdString();
}

// Turns a failure into its message. The fallback text makes a missing exception fail the
// comparison; an exception of another type passes through and fails the test.
std::string composeError(cString const& predecessor, cString const& own)
{
    try
    {
        compose(predecessor, own);
    }
    catch (zopCore::cExceptionBase const& error)
    {
        return error.getMessage().toStdString();
    }
    return "(nothing thrown)";
}

// Moves on by one character after each match, so overlapping matches count too: "aa" occurs twice
// in "aaa".
size_t occurrences(std::string const& text, std::string const& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(ShaderSourceComposition, DeclarationsArgumentsAndBodyGoWhereTheMarkersSay)
{
    cString const own = "<FORWARD>\r\nfloat4 tint;\r\n</FORWARD>\n"
                        "<FRAGMENT>\n<ARGUMENTS>constant float& k [[buffer(2)]]</ARGUMENTS>\n"
                        "<BODY>\n    colour *= k;\n</BODY>\n</FRAGMENT>\n";
    // The own text's "\r\n" has become "\n". The new argument is preceded by a comma and followed
    // by the marker, ready for another one. The body lands after the predecessor's last statement
    // and before "//RETURN". With no VERTEX section the vertex function is taken over whole, and
    // each function is followed by one extra line break.
    std::string const expected =
        std::string("#include <metal_stdlib>\nstruct V { float4 p; };\n"
                    "\n//tint\nfloat4 tint;\n\n//FORWARD\n\n") +
        kVertexFunction + "\n" +
        "[[early_fragment_tests]]\n"
        "fragment float4 fragment_main(V in [[stage_in]], /*tint*/ constant float& k "
        "[[buffer(2)]] /*ARGUMENTS*/)\n"
        "{\n"
        "    float4 colour = float4(1);\n"
        "//EARLY\n"
        "    colour.a = 1;\n"
        "\n//tint\n"
        "    colour *= k;\n"
        "//RETURN\n"
        "    return colour;\n"
        "}\n"
        "\n\n";
    EXPECT_EQ(compose(kPredecessor, own), expected);
}

TEST(ShaderSourceComposition, AComposedTextExtendsAgainWithEveryMarker)
{
    cString const first = composeSource(kPredecessor,
                                        "<FORWARD>\n</FORWARD><FRAGMENT><EARLY>a();</EARLY>"
                                        "<BODY>b();</BODY></FRAGMENT>",
                                        "first");
    std::string const second = compose(
        first, "<FORWARD></FORWARD><FRAGMENT><EARLY>c();</EARLY><BODY>d();</BODY></FRAGMENT>", "second");
    // There is one place for declarations but one set of the other markers for each of the two
    // stages, hence 1 and 2. A marker lost or doubled in the first round would show here.
    EXPECT_EQ(occurrences(second, "//FORWARD\n"), 1u);
    EXPECT_EQ(occurrences(second, " /*ARGUMENTS*/"), 2u);
    EXPECT_EQ(occurrences(second, "//EARLY\n"), 2u);
    EXPECT_EQ(occurrences(second, "//RETURN\n"), 2u);
    EXPECT_EQ(occurrences(second, "[[early_fragment_tests]]"), 1u);
    // Early code of every extension runs before the root's early code, body code
    // after the root's body, each extension after the one it extends.
    size_t const a = second.find("a();");
    size_t const b = second.find("b();");
    size_t const c = second.find("c();");
    size_t const d = second.find("d();");
    // The searches start at fragment_main because the vertex function comes earlier and has the
    // same markers.
    EXPECT_TRUE(a < c && c < second.find("//EARLY\n", second.find("fragment_main")) && b < d &&
                d < second.find("//RETURN\n", second.find("fragment_main")))
        << second;
}

TEST(ShaderSourceComposition, EmptyTextsAndNoOutput)
{
    EXPECT_EQ(compose("", "a\r\nb\r\n"), "a\nb\n");
    EXPECT_EQ(compose(kPredecessor, ""), kPredecessor);

    // NO_OUTPUT works as a lone tag without a closing one. Both stages then return void, and what
    // stood between "//RETURN" and the closing brace is dropped, while the attribute before the
    // fragment function stays.
    std::string const voidStages =
        compose(kPredecessor, "<FORWARD></FORWARD><NO_OUTPUT><VERTEX></VERTEX><FRAGMENT></FRAGMENT>");
    EXPECT_NE(voidStages.find("\nvertex void vertex_main(uint id [[vertex_id]] /*ARGUMENTS*/)\n"),
              std::string::npos);
    EXPECT_NE(voidStages.find("[[early_fragment_tests]]\nfragment void fragment_main(V in"),
              std::string::npos);
    EXPECT_EQ(occurrences(voidStages, "//RETURN\n}\n"), 2u);
    // The search is case-sensitive, so the "//RETURN" markers that remain do not match.
    EXPECT_EQ(voidStages.find("return"), std::string::npos);
}

TEST(ShaderSourceComposition, AttributesAndSectionLookups)
{
    // An attribute before the section's tag comes first, then the predecessor's.
    std::string const attributed =
        compose(kPredecessor, "<FORWARD></FORWARD>[[own_attribute]]\n<FRAGMENT>\n</FRAGMENT>");
    EXPECT_NE(attributed.find("[[own_attribute]][[early_fragment_tests]]\nfragment float4 fragment_main("),
              std::string::npos)
        << attributed;

    // Sections inside a stage are looked up past its end: the vertex stage also
    // receives the fragment stage's body.
    std::string const body = compose(kPredecessor, "<FORWARD></FORWARD><VERTEX></VERTEX>"
                                                   "<FRAGMENT><BODY>shared();</BODY></FRAGMENT>");
    // The section text is inserted as it stands: without a line break at its end, the marker
    // follows on the same line.
    EXPECT_EQ(occurrences(body, "\n//tint\nshared();//RETURN\n"), 2u) << body;

    // Without a FORWARD section nothing before the marker is kept.
    std::string const bare = compose(kPredecessor, "<VERTEX></VERTEX>");
    EXPECT_EQ(bare.find("metal_stdlib"), std::string::npos);
    // rfind from position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(bare.rfind("vertex V vertex_main(", 0), 0u);
}

TEST(ShaderSourceComposition, FailuresNameWhatIsMissing)
{
    struct sCase
    {
        char const* predecessor;
        char const* own;
        char const* message;
    };
    // The table below keeps a bare pointer into this string, so the string has to outlive the
    // loop.
    std::string const withoutFragment = std::string("//FORWARD\n") + kVertexFunction;
    // In the third case both functions are missing and the vertex function is the one named, since
    // it is looked for first. The fourth opens BODY without closing it, which counts as not found.
    for (sCase const c :
         {sCase{"void f() {}\n", "<VERTEX></VERTEX>", "'//FORWARD' not found in predecessor code."},
          sCase{withoutFragment.c_str(), "<VERTEX></VERTEX>", "fragment_main not found in tint"},
          sCase{"//FORWARD\n", "x", "vertex_main not found in tint"},
          sCase{kPredecessor, "<FRAGMENT><BODY>x();</FRAGMENT>", "Element 'BODY' not found."},
          sCase{kPredecessor, "<FORWARD>", "Element 'FORWARD' not found."}})
        EXPECT_EQ(composeError(c.predecessor, c.own), c.message) << c.own;
}

TEST(ShaderSourceComposition, FindElementSkipsTheLineBreakAfterTheTag)
{
    // Starts with a value that findElement does not return here, so the checks show that it is
    // written. The content "yz" begins at 6, after the tag at 2 to 4 and the line break at 5, and
    // ends before the closing tag at 8.
    int end = -5;
    EXPECT_EQ(zopGraphics::findElement("ab<X>\nyz</X>", 0, "X", end), 6);
    EXPECT_EQ(end, 8);
    // The search begins behind the "<" at 0, so the opening tag is missed: the result is -1 and
    // the end is set to 0.
    EXPECT_EQ(zopGraphics::findElement("<X>y</X>", 1, "X", end), -1);
    EXPECT_EQ(end, 0);
}

} // namespace
