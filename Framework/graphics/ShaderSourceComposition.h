#pragma once

#include "core/cString.h"

namespace zopGraphics
{

// Composes the effective shader text of a program from the text of the program
// that was current before it (the predecessor, a complete text with the
// "//FORWARD", " /*ARGUMENTS*/", "//EARLY" and "//RETURN" markers and the stage
// functions "vertex_main" and "fragment_main") and the program's own text, made
// of tagged sections (FORWARD, VERTEX, FRAGMENT and inside a stage ARGUMENTS,
// EARLY, BODY; "<NO_OUTPUT>" anywhere makes both stage functions void). The
// result keeps every marker, so a further program can extend it in turn.
// programName labels each contribution ("untitled" when the node has none).
// Throws zopCore::cExceptionBase when the predecessor lacks "//FORWARD" or a
// stage function, or when a section is not closed.
zopCore::cString composeSource(zopCore::cString const& predecessor, zopCore::cString const& own,
                               zopCore::cString const& programName);

// The content start of the first section "<name>" ... "</name>" at or after
// from (one past a line break that follows the opening tag), with end set to the
// closing tag's index; -1 with end 0 when there is no opening tag. Throws
// "Element '<name>' not found." when the opening tag has no closing tag.
int findElement(zopCore::cString const& text, int from, zopCore::cString const& name, int& end);

} // namespace zopGraphics
