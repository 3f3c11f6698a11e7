#pragma once

#include "io/StreamUtilities.h"
#include "io/cFile.h"

#include <tinyxml2.h>

#include <cstdint>
#include <memory>

namespace zopIO
{

// Elements may carry at most this many attributes: the parser checks each new
// attribute against the element's earlier ones, so many would make it quadratic.
constexpr int kMaximumXMLAttributes = 1024;

// Reads a file of at most `limit` bytes into an XML document (elements with
// names and attributes, first child element, next sibling element, attribute by
// name). The file's exceptions when it cannot be read, readAll's past the limit;
// text that is not well-formed XML throws "Failed to parse file '<path>'
// (<message>)": besides the parser's own errors, a NUL character, bytes that
// are not UTF-8, anything but exactly one root element (with comments, the
// declaration and a document type around it) and an element with more than
// kMaximumXMLAttributes attributes.
std::shared_ptr<tinyxml2::XMLDocument> parseXMLFile(cFile const& file, int64_t limit = kDefaultReadLimit);

} // namespace zopIO
