/*
 * Builds shader text by splicing a program's tagged sections into the text of the program before
 * it. The forward declarations are handled first, then the vertex and the fragment function, each
 * rebuilt front to back from slices of the predecessor with the new pieces set at its markers. New
 * text goes in front of its marker, so later contributions follow earlier ones. Substring ends are
 * inclusive here, which explains the many subtractions of one.
 */
#include "graphics/ShaderSourceComposition.h"

#include "core/cExceptionBase.h"

namespace zopGraphics
{

using zopCore::cString;

namespace
{

cString const kLineBreak("\n");

bool startsAt(cString const& text, cString const& part, int index)
{
    return index >= 0 && text.indexOf(part, index, index + 1) == index;
}

// The content of a section found by findElement: [start, end).
cString content(cString const& text, int start, int end)
{
    return text.substring(start, end - 1);
}

struct sStage
{
    char const* function;
    char const* section;
};

// Composes one stage function of the predecessor with its section of the own
// text; answers the whole function.
cString composeStage(cString const& predecessor, cString const& own, cString const& name, sStage const& stage,
                     bool noOutput)
{
    cString const function(stage.function);
    cString const section(stage.section);
    // The leading blank keeps a longer name that ends in the same words from matching.
    cString const signature = " " + function + "(";
    int const at = predecessor.indexOf(signature);
    if (at < 0)
        throw zopCore::cExceptionBase(function + " not found in " + name);
    int const lineBreak = predecessor.lastIndexOf(kLineBreak, at);
    int const lineStart = lineBreak + 1;

    // For a void stage the start of the declaration is written anew: VERTEX gives "vertex void
    // vertex_main(". The blank before the name lets a later composition find the function again.
    cString head = noOutput ? section.toLowerCase() + " void " + function + "("
                            : predecessor.substring(lineStart, at + signature.length() - 1);
    // An attribute on the line before the declaration stays in front of it.
    if (startsAt(predecessor, "]]", lineBreak - 2) || startsAt(predecessor, "]]", lineBreak - 1) ||
        startsAt(predecessor, "]]", lineBreak))
    {
        int const attribute = predecessor.lastIndexOf("[[", lineStart);
        if (attribute >= 0)
            head = predecessor.substring(attribute, lineBreak) + head;
    }

    int const parameters = predecessor.indexOf("(", lineStart) + 1;
    int const argumentsMarker = predecessor.indexOf(" /*ARGUMENTS*/", parameters);
    int const earlyMarker = predecessor.indexOf("//EARLY\n", parameters);
    int const returnMarker = predecessor.indexOf("//RETURN\n", parameters);
    // The first closing brace that ends a line after the return marker is taken as the function's
    // end, so no inner block may close that way there.
    int const closing = predecessor.indexOf("}\n", returnMarker);

    int sectionEnd = 0;
    int const start = findElement(own, 0, section, sectionEnd);
    if (start < 0)
        return head + predecessor.substring(parameters, closing + 2);

    // An attribute written just before the section's opening tag goes in front
    // of the function, before the predecessor's.
    int const tagLength = section.length();
    // The range allows for a line break on either side of the tag. With the VERTEX tag at 20 and a
    // line break after it, the content starts at 29 and indices 17 to 20 are tried; 17 fits "]]",
    // a line break, then the tag.
    for (int index = start - tagLength - 6; index <= start - tagLength - 3; ++index)
    {
        if (!startsAt(own, "]]", index))
            continue;
        int const attribute = own.lastIndexOf("[[", start - tagLength - 2);
        if (attribute >= 0)
            head = own.substring(attribute, index + 1) + head;
        break;
    }

    int end = 0;
    int const arguments = findElement(own, start, "ARGUMENTS", end);
    // The marker is copied again behind the new arguments, so the next program's arguments land
    // after these.
    if (arguments >= 0)
        head += predecessor.substring(parameters, argumentsMarker - 1) + ", /*" + name + "*/ " +
                content(own, arguments, end) + predecessor.substring(argumentsMarker, earlyMarker - 1);
    else
        head += predecessor.substring(parameters, earlyMarker - 1);

    int const early = findElement(own, start, "EARLY", end);
    if (early >= 0)
        head += "//" + name + kLineBreak + content(own, early, end) + kLineBreak;
    head += predecessor.substring(earlyMarker, returnMarker - 1);

    int const body = findElement(own, start, "BODY", end);
    if (body >= 0)
        head += kLineBreak + "//" + name + kLineBreak + content(own, body, end);

    // A void stage drops whatever the predecessor had after the return marker and closes at once.
    if (noOutput)
        head += "//RETURN\n}\n";
    else
        head += predecessor.substring(returnMarker, closing + 2);
    return head;
}

} // namespace

int findElement(cString const& text, int from, cString const& name, int& end)
{
    cString const opening = "<" + name + ">";
    int const tag = text.indexOf(opening, from);
    if (tag < 0)
    {
        end = 0;
        return -1;
    }
    // With a BODY tag at 0, then a line break and one letter, the tag's 6 characters give 6, the
    // line break moves the start to 7, and end becomes 8.
    int start = tag + opening.length();
    if (text[start] == u'\n')
        ++start;
    end = text.indexOf("</" + name + ">", start);
    if (end < 0)
        throw zopCore::cExceptionBase("Element '" + name + "' not found.");
    return start;
}

cString composeSource(cString const& predecessor, cString const& own, cString const& programName)
{
    // Markers and tags are matched with plain line feeds, so Windows line ends in the own text are
    // converted first.
    cString const text = own.replace("\r\n", "\n");
    if (predecessor.isEmpty())
        return text;
    if (text.isEmpty())
        return predecessor;

    int const forward = predecessor.indexOf("//FORWARD\n");
    if (forward < 0)
        throw zopCore::cExceptionBase("'//FORWARD' not found in predecessor code.");

    cString result;
    int end = 0;
    int const declarations = findElement(text, 0, "FORWARD", end);
    if (declarations >= 0)
        result = predecessor.substring(0, forward - 1) + kLineBreak + "//" + programName + kLineBreak +
                 content(text, declarations, end) + kLineBreak + "//FORWARD\n\n";

    bool const noOutput = text.contains("<NO_OUTPUT>");
    for (sStage const& stage : {sStage{"vertex_main", "VERTEX"}, sStage{"fragment_main", "FRAGMENT"}})
        result += composeStage(predecessor, text, programName, stage, noOutput) + kLineBreak;
    return result;
}

} // namespace zopGraphics
