/*
 * Collects form parts in the order added, with text parts converted to bytes and passed through
 * addBufferPart.
 */
#include "networking/cMultipartInput.h"

namespace zopNetworking
{

void cMultipartInput::addTextPart(zopCore::cString const& name, cRepresentationScheme const& representation,
                                  zopCore::cString const& text)
{
    auto const* bytes = reinterpret_cast<unsigned char const*>(text.getUTF8());
    // The length is in UTF-8 bytes, not characters: "é" counts as two.
    addBufferPart(name, representation, std::make_shared<Buffer const>(bytes, text.getUTF8Length()));
}

void cMultipartInput::addBufferPart(zopCore::cString const& name, cRepresentationScheme const& representation,
                                    std::shared_ptr<Buffer const> data)
{
    // Replacing null here keeps mData non-null for readers of getParts.
    mParts.push_back({name, representation, data ? std::move(data) : std::make_shared<Buffer const>()});
}

} // namespace zopNetworking
