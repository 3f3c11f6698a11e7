#pragma once

#include "io/cFile.h"

#include <tinyxml2.h>

#include <memory>

namespace zopIO
{

// Reads a file into an XML document (elements with names and attributes, first
// child element, next sibling element, attribute by name). The file's
// exceptions when it cannot be read; a parse error throws
// "Failed to parse file '<path>' (<parser's message>)".
std::shared_ptr<tinyxml2::XMLDocument> parseXMLFile(cFile const& file);

} // namespace zopIO
