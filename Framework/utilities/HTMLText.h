#pragma once

#include "core/cString.h"

namespace zopUtilities
{

// Where a tag or an element was found: indices of two "<" or "<" and ">" as the
// finder says, both -1 when nothing was found.
struct sTagRange
{
    int mStart = -1;
    int mEnd = -1;

    bool isFound() const { return mStart >= 0; }
};

// Plain text as HTML: "&", "<" and ">" escaped, each CR LF, CR and LF made a
// "<br>". When a "<br>" results, every "<br>" followed by optional blanks and
// another "<br>" becomes "</p><p>" and the whole is wrapped in "<p>...</p>".
zopCore::cString textToHTML(zopCore::cString const& text);

// The first marker tag at or after start: "<" and the marker word, followed by a
// blank, tab, CR, LF or ">", running to the next ">". Gives the indices of its
// "<" and ">". An occurrence followed by anything else is passed over.
sTagRange findMarkerTag(zopCore::cString const& text, zopCore::cString const& marker, int start = 0);
// Replaces the first marker tag of the text by the replacement; false when the
// text has none.
bool replaceMarkerTag(zopCore::cString& text, zopCore::cString const& marker,
                      zopCore::cString const& replacement);
// A copy of the text without its first marker tag (unchanged when it has none).
zopCore::cString removeMarkerTag(zopCore::cString const& text, zopCore::cString const& marker);

// The next element of that tag name at or after start: the indices of the "<" of
// its opening tag and of the "<" of its matching closing tag. Elements of the
// same name nest; tag names match without regard to case.
sTagRange findTagRange(zopCore::cString const& text, zopCore::cString const& tagName, int start = 0);
// The value of an attribute of a tag's text, without its quotes; "" when absent.
zopCore::cString getTagAttribute(zopCore::cString const& tagText, zopCore::cString const& attribute);
// The text between the opening and the matching closing tag of the first such
// element; "" when there is none.
zopCore::cString getTagText(zopCore::cString const& elementText, zopCore::cString const& tagName);

} // namespace zopUtilities
