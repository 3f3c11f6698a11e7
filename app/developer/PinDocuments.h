#pragma once

#include "core/cString.h"
#include "json11.hpp"

#include <cstdint>
#include <string>

namespace Quoravex
{

// The pins of developer pins files as JSON values, made from other documents.
// Structure names come from the term database published as QRXProperty 0;
// without one no structure is known.

// The repaired form of one source pin: every pin gets an identifier (a string
// one is kept) and keeps its label only when it differs from the English name
// of its structure; other members are dropped.
json11::Json repairPin(json11::Json const& source);

// The text as an unsigned 16-bit number (decimal, or hexadecimal with the
// flag): leading white space skipped, reading up to the first character that
// cannot continue the number; 0 for an empty text or one that does not begin
// with a number, 65535 for a larger value.
uint16_t parseUnsignedShort(zopCore::cString const& text, bool hexadecimal);

// The structure id a glTF node name such as "M1234" or "m0042_left" names: the
// digits after the leading letter m (either case), leading zeros dropped; 0
// when there is none or it is out of range.
uint16_t structureIdFromNodeName(std::string const& name);

// The pins of a glTF document: one per top-level node without mesh or camera
// that has a rotation and a scale, with a new identifier, red colour, the
// node's rotation as direction and translation as position, and the node's
// name as label (the English structure name when the name gives a known
// structure id).
json11::Json::array pinsFromGLTF(json11::Json const& gltf);
// How many pins pinsFromGLTF makes of the document.
size_t countPinNodes(json11::Json const& gltf);

} // namespace Quoravex
