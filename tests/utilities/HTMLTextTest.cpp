/*
 * Checks the conversion of plain text to HTML and the search for marker tags, elements and
 * attributes in a page. The searches answer a range of character offsets, with -1 where nothing
 * was found, and the replace, remove and text functions are checked by their resulting strings.
 */
#include "utilities/HTMLText.h"

#include <gtest/gtest.h>

using zopCore::cString;
using namespace zopUtilities;

TEST(HTMLText, TextToHTMLEscapesAndMakesParagraphs)
{
    struct Case
    {
        char const* text;
        char const* html;
    };
    // Text without a line break is only escaped and gets no paragraph. One break becomes <br>, and
    // a blank line, even one holding spaces or tabs, starts a new paragraph. Of the three breaks
    // before "c" two end the paragraph and the third stays as <br>.
    for (Case c : {Case{"a\r\n\r\nb<c>", "<p>a</p><p>b&lt;c&gt;</p>"}, Case{"a & b", "a &amp; b"},
                   Case{"a\nb", "<p>a<br>b</p>"}, Case{"a\r\rb", "<p>a</p><p>b</p>"},
                   Case{"a\n \t\nb\n\n\nc", "<p>a</p><p>b</p><p><br>c</p>"}, Case{"", ""}})
        EXPECT_EQ(textToHTML(c.text), c.html) << c.text;
}

TEST(HTMLText, MarkerTagNeedsABlankOrCloseAfterTheWord)
{
    // The first tag takes offsets 0 to 13 and fails because X follows the word. The second spans
    // 14 to 26, its closing bracket included.
    cString page("<!--#nameX --><!--#name -->mid<!--#name>end");
    sTagRange first = findMarkerTag(page, "!--#name");
    EXPECT_EQ(first.mStart, 14);
    EXPECT_EQ(first.mEnd, 26);
    sTagRange second = findMarkerTag(page, "!--#name", 15);
    EXPECT_EQ(second.mStart, 30);
    EXPECT_EQ(second.mEnd, 39);
    EXPECT_FALSE(findMarkerTag(page, "!--#other").isFound());
    // A dash right after the word is neither blank nor close, so this does not match.
    EXPECT_EQ(findMarkerTag("<!--#name-->", "!--#name").mEnd, -1);
    EXPECT_EQ(findMarkerTag("x <!--#name", "!--#name").mStart, -1);
}

TEST(HTMLText, MarkerTagReplacementAndRemovalTouchTheFirstTagOnly)
{
    cString page("a<!--#v -->b<!--#v -->c");
    // The page itself is changed, and the result tells whether a tag was found.
    EXPECT_TRUE(replaceMarkerTag(page, "!--#v", "1"));
    EXPECT_EQ(page, "a1b<!--#v -->c");
    EXPECT_EQ(removeMarkerTag(page, "!--#v"), "a1bc");
    cString plain("no tags");
    EXPECT_FALSE(replaceMarkerTag(plain, "!--#v", "1"));
    EXPECT_EQ(removeMarkerTag(plain, "!--#v"), "no tags");
}

TEST(HTMLText, TagRangeMatchesNestedElementsOfTheSameName)
{
    //            0         1         2         3         4
    //            012345678901234567890123456789012345678901234567
    cString html("<divx><div a=1><DIV>x</div><div>y</div></div>");
    // Here the end is the offset of the matching closing tag, not of its last character: the outer
    // div opens at 6 and its </div> starts at 39. The tag <divx> is another name, and <DIV> counts
    // as a nested div.
    sTagRange range = findTagRange(html, "div");
    EXPECT_EQ(range.mStart, 6);
    EXPECT_EQ(range.mEnd, 39);
    sTagRange inner = findTagRange(html, "div", 7);
    EXPECT_EQ(inner.mStart, 15);
    EXPECT_EQ(inner.mEnd, 21);
    EXPECT_FALSE(findTagRange(html, "span").isFound());
    EXPECT_FALSE(findTagRange("<b>open", "b").isFound());
    EXPECT_EQ(getTagText("<p class=\"x\">one <p>two</p></p>", "p"), "one <p>two</p>");
    EXPECT_EQ(getTagText("no element", "p"), "");
}

TEST(HTMLText, TagAttributeValuesLoseTheirQuotes)
{
    // The name data-href must not be taken for href, and the unquoted width ends at the bracket.
    cString tag("<a data-href=\"no\" href = 'http://x/?a=1' title=\"A b\" width=20>");
    EXPECT_EQ(getTagAttribute(tag, "href"), "http://x/?a=1");
    EXPECT_EQ(getTagAttribute(tag, "TITLE"), "A b");
    EXPECT_EQ(getTagAttribute(tag, "width"), "20");
    EXPECT_EQ(getTagAttribute(tag, "alt"), "");
}
