#include "io/XML.h"

#include "core/cExceptionBase.h"
#include "io/StreamUtilities.h"
#include "io/cFile.h"

#include <tinyxml2.h>

#include <cstring>

namespace zopIO
{

namespace
{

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

std::shared_ptr<XMLDocument> parseXMLFile(cFile const& file)
{
    auto bytes = readFile(file);
    tinyxml2::XMLDocument document;
    if (document.Parse(reinterpret_cast<char const*>(bytes.getData()),
                       static_cast<size_t>(bytes.getSize())) != tinyxml2::XML_SUCCESS)
        throw zopCore::cExceptionBase("Failed to parse file '" + file.getAbsolutePath().text() + "' (" +
                                      document.ErrorStr() + ")");
    return sXMLBuilder::document(document);
}

} // namespace zopIO
