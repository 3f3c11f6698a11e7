#pragma once

#include "io/Forward.h"
#include "io/StreamUtilities.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zopIO
{

// Elements may carry at most this many attributes: the parser checks each new
// attribute against the element's earlier ones, so many would make it quadratic.
constexpr int kMaximumXMLAttributes = 1024;

// Builds the documents from the parser's tree (the parser stays inside XML.cpp).
struct sXMLBuilder;

// One element of a parsed XML document: its name, its attributes in document
// order, its text and its child elements. The accessors are those of the XML
// parser the document is read with, so code reads the same as against it.
class XMLElement
{
public:
    char const* Name() const { return mName.c_str(); }
    // The attribute's value, or null when the element has none of that name.
    char const* Attribute(char const* name) const;
    // The element's own text before its first child, or null when it has none.
    char const* GetText() const;
    // The first child (or next sibling) element, of that name when one is given;
    // null when there is none.
    XMLElement const* FirstChildElement(char const* name = nullptr) const;
    XMLElement const* NextSiblingElement(char const* name = nullptr) const;

private:
    friend struct sXMLBuilder;
    std::string mName;
    std::vector<std::pair<std::string, std::string>> mAttributes;
    std::string mText;
    bool mHasText = false;
    std::vector<std::unique_ptr<XMLElement>> mChildren;
    XMLElement const* mParent = nullptr;
    size_t mIndex = 0;
};

// A parsed document: its root element (null for a document without one).
class XMLDocument
{
public:
    XMLElement const* RootElement() const { return mRoot.get(); }

private:
    friend struct sXMLBuilder;
    std::unique_ptr<XMLElement> mRoot;
};

// Reads a file of at most `limit` bytes into an XML document (elements with
// names and attributes, first child element, next sibling element, attribute by
// name). The file's exceptions when it cannot be read, readAll's past the limit;
// text that is not well-formed XML throws "Failed to parse file '<path>'
// (<message>)": besides the parser's own errors, a NUL character, bytes that
// are not UTF-8, anything but exactly one root element (with comments, the
// declaration and a document type around it) and an element with more than
// kMaximumXMLAttributes attributes.
std::shared_ptr<XMLDocument> parseXMLFile(cFile const& file, int64_t limit = kDefaultReadLimit);

} // namespace zopIO
