#include "utilities/HTMLText.h"

using zopCore::cString;

namespace zopUtilities
{

namespace
{

bool isBlank(char16_t unit)
{
    return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n';
}

cString escapeAndBreak(cString const& text)
{
    std::u16string out;
    std::u16string const& in = text.utf16();
    for (size_t i = 0; i < in.size(); ++i)
    {
        switch (in[i])
        {
        case u'&':
            out += u"&amp;";
            break;
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        case u'\r':
            if (i + 1 < in.size() && in[i + 1] == u'\n')
                ++i;
            out += u"<br>";
            break;
        case u'\n':
            out += u"<br>";
            break;
        default:
            out.push_back(in[i]);
        }
    }
    return cString(std::move(out));
}

// Every "<br>", optional blanks, "<br>" becomes "</p><p>", left to right.
cString breaksToParagraphs(cString const& html)
{
    static cString const kBreak("<br>");
    cString out;
    int from = 0;
    for (int at = html.indexOf(kBreak); at >= 0; at = html.indexOf(kBreak, from))
    {
        int next = at + kBreak.length();
        while (isBlank(html[next]))
            ++next;
        bool pair = html.indexOf(kBreak, next, next + 1) == next;
        out += html.substring(from, at - 1) + (pair ? "</p><p>" : "<br>");
        from = pair ? next + kBreak.length() : at + kBreak.length();
    }
    return out + html.substring(from);
}

bool matchesAt(cString const& text, int index, cString const& token)
{
    return index >= 0 && text.substring(index, index + token.length() - 1).equalsIgnoreCase(token);
}

// "<name" or "</name" at index, ended by a blank, ">" or (opening tags) "/".
bool isTagAt(cString const& text, int index, cString const& tagName, bool closing)
{
    cString token = cString(closing ? "</" : "<") + tagName;
    if (!matchesAt(text, index, token))
        return false;
    char16_t after = text[index + token.length()];
    return isBlank(after) || after == u'>' || (!closing && after == u'/');
}

int findOpeningTag(cString const& text, cString const& tagName, int start)
{
    for (int at = text.indexOf(u'<', start); at >= 0; at = text.indexOf(u'<', at + 1))
        if (isTagAt(text, at, tagName, false))
            return at;
    return -1;
}

} // namespace

cString textToHTML(cString const& text)
{
    cString html = escapeAndBreak(text);
    if (!html.contains("<br>"))
        return html;
    return "<p>" + breaksToParagraphs(html) + "</p>";
}

sTagRange findMarkerTag(cString const& text, cString const& marker, int start)
{
    cString opening = "<" + marker;
    for (int at = text.indexOf(opening, start); at >= 0; at = text.indexOf(opening, at + 1))
    {
        char16_t after = text[at + opening.length()];
        if (!isBlank(after) && after != u'>')
            continue;
        int end = text.indexOf(u'>', at + opening.length());
        return end < 0 ? sTagRange() : sTagRange{at, end};
    }
    return sTagRange();
}

bool replaceMarkerTag(cString& text, cString const& marker, cString const& replacement)
{
    sTagRange tag = findMarkerTag(text, marker);
    if (!tag.isFound())
        return false;
    text = text.substring(0, tag.mStart - 1) + replacement + text.substring(tag.mEnd + 1);
    return true;
}

cString removeMarkerTag(cString const& text, cString const& marker)
{
    cString copy(text);
    replaceMarkerTag(copy, marker, cString());
    return copy;
}

sTagRange findTagRange(cString const& text, cString const& tagName, int start)
{
    int opening = findOpeningTag(text, tagName, start);
    if (opening < 0)
        return sTagRange();
    int depth = 1;
    for (int at = text.indexOf(u'<', opening + 1); at >= 0; at = text.indexOf(u'<', at + 1))
    {
        if (isTagAt(text, at, tagName, false))
            ++depth;
        else if (isTagAt(text, at, tagName, true) && --depth == 0)
            return sTagRange{opening, at};
    }
    return sTagRange();
}

cString getTagAttribute(cString const& tagText, cString const& attribute)
{
    for (int at = tagText.indexOfIgnoreCase(attribute); at >= 0;)
    {
        int next = at + attribute.length();
        while (isBlank(tagText[next]))
            ++next;
        if (at > 0 && isBlank(tagText[at - 1]) && tagText[next] == u'=')
        {
            int value = next + 1;
            while (isBlank(tagText[value]))
                ++value;
            char16_t quote = tagText[value];
            if (quote == u'"' || quote == u'\'')
            {
                int close = tagText.indexOf(quote, value + 1);
                return tagText.substring(value + 1, close < 0 ? tagText.length() - 1 : close - 1);
            }
            int end = value;
            while (end < tagText.length() && !isBlank(tagText[end]) && tagText[end] != u'>')
                ++end;
            return tagText.substring(value, end - 1);
        }
        int later = tagText.substring(at + 1).indexOfIgnoreCase(attribute);
        at = later < 0 ? -1 : at + 1 + later;
    }
    return cString();
}

cString getTagText(cString const& elementText, cString const& tagName)
{
    sTagRange range = findTagRange(elementText, tagName);
    if (!range.isFound())
        return cString();
    int openingEnd = elementText.indexOf(">", range.mStart, range.mEnd);
    return openingEnd < 0 ? cString() : elementText.substring(openingEnd + 1, range.mEnd - 1);
}

} // namespace zopUtilities
