#include "io/XML.h"

#include "core/cExceptionBase.h"
#include "io/cFile.h"

#include <tinyxml2.h>

#include <cstring>
#include <string_view>

namespace zopIO
{

namespace
{

// Whether the bytes are UTF-8: no overlong forms, surrogates or code points
// beyond U+10FFFF.
bool isUTF8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size())
    {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80)
        {
            ++i;
            continue;
        }
        int length = byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc0 ? 2 : 0;
        if (length == 0 || byte >= 0xf5 || byte == 0xc0 || byte == 0xc1 || i + length > text.size())
            return false;
        char32_t code = byte & (0x7f >> length);
        for (int k = 1; k < length; ++k)
        {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3f);
        }
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += length;
    }
    return true;
}

// Whether some element has more attributes than allowed, found in one pass over
// the tags (comments, character data, declarations and instructions skipped).
bool hasTooManyAttributes(std::string_view text)
{
    size_t i = 0;
    while ((i = text.find('<', i)) != std::string_view::npos)
    {
        std::string_view rest = text.substr(i);
        std::string_view end = rest.starts_with("<!--")                           ? "-->"
                               : rest.starts_with("<![CDATA[")                    ? "]]>"
                               : rest.starts_with("<!") || rest.starts_with("<?") ? ">"
                                                                                  : "";
        if (!end.empty())
        {
            size_t stop = text.find(end, i + 2);
            if (stop == std::string_view::npos)
                return false; // the parser reports the open construct
            i = stop + end.size();
            continue;
        }
        int equals = 0;
        char quote = 0;
        for (++i; i < text.size(); ++i)
        {
            char c = text[i];
            if (quote != 0)
                quote = c == quote ? 0 : quote;
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '=' && ++equals > kMaximumXMLAttributes)
                return true;
            else if (c == '>')
                break;
        }
    }
    return false;
}

// Why the parsed document is not one well-formed document; null when it is.
char const* problemOfDocument(tinyxml2::XMLDocument const& document)
{
    int elements = 0;
    for (tinyxml2::XMLNode const* node = document.FirstChild(); node != nullptr; node = node->NextSibling())
    {
        if (node->ToElement() != nullptr)
            ++elements;
        else if (node->ToText() != nullptr)
            return "text outside the root element";
    }
    if (elements != 1)
        return elements == 0 ? "no root element" : "more than one root element";
    return nullptr;
}

char const* problemOfText(std::string_view text)
{
    if (text.find('\0') != std::string_view::npos)
        return "NUL character";
    if (!isUTF8(text))
        return "text is not UTF-8";
    if (hasTooManyAttributes(text))
        return "too many attributes on one element";
    return nullptr;
}

bool hasName(XMLElement const& element, char const* name)
{
    return !name || std::strcmp(element.Name(), name) == 0;
}

} // namespace

char const* XMLElement::Attribute(char const* name) const
{
    for (auto const& [key, value] : mAttributes)
        if (key == name)
            return value.c_str();
    return nullptr;
}

char const* XMLElement::GetText() const
{
    return mHasText ? mText.c_str() : nullptr;
}

XMLElement const* XMLElement::FirstChildElement(char const* name) const
{
    for (auto const& child : mChildren)
        if (hasName(*child, name))
            return child.get();
    return nullptr;
}

XMLElement const* XMLElement::NextSiblingElement(char const* name) const
{
    if (!mParent)
        return nullptr;
    auto const& siblings = mParent->mChildren;
    for (size_t index = mIndex + 1; index < siblings.size(); ++index)
        if (hasName(*siblings[index], name))
            return siblings[index].get();
    return nullptr;
}

struct sXMLBuilder
{
    static std::unique_ptr<XMLElement> element(tinyxml2::XMLElement const& source, XMLElement const* parent,
                                               size_t index)
    {
        auto made = std::make_unique<XMLElement>();
        made->mName = source.Name();
        made->mParent = parent;
        made->mIndex = index;
        for (auto const* attribute = source.FirstAttribute(); attribute; attribute = attribute->Next())
            made->mAttributes.emplace_back(attribute->Name(), attribute->Value());
        if (char const* text = source.GetText())
        {
            made->mText = text;
            made->mHasText = true;
        }
        for (auto const* child = source.FirstChildElement(); child; child = child->NextSiblingElement())
            made->mChildren.push_back(element(*child, made.get(), made->mChildren.size()));
        return made;
    }

    static std::shared_ptr<XMLDocument> document(tinyxml2::XMLDocument const& source)
    {
        auto made = std::make_shared<XMLDocument>();
        if (auto const* root = source.RootElement())
            made->mRoot = element(*root, nullptr, 0);
        return made;
    }
};

std::shared_ptr<XMLDocument> parseXMLFile(cFile const& file, int64_t limit)
{
    auto bytes = readFile(file, limit);
    std::string_view text(reinterpret_cast<char const*>(bytes.getData()),
                          static_cast<size_t>(bytes.getSize()));
    auto failure = [&file](char const* message)
    {
        return zopCore::cExceptionBase("Failed to parse file '" + file.getAbsolutePath().text() + "' (" +
                                       message + ")");
    };
    if (char const* problem = problemOfText(text))
        throw failure(problem);
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
        throw failure(document.ErrorStr());
    if (char const* problem = problemOfDocument(document))
        throw failure(problem);
    return sXMLBuilder::document(document);
}

} // namespace zopIO
