#pragma once

#include "core/cBuffer.h"
#include "core/cString.h"
#include "networking/cRepresentationScheme.h"

#include <memory>
#include <vector>

namespace zopNetworking
{

// The parts of a "multipart/form-data" body. Each part has a name, a media type
// and its bytes; no part carries a file name.
class cMultipartInput
{
public:
    using Buffer = zopCore::cBuffer<unsigned char, int>;

    struct sPart
    {
        zopCore::cString mName;
        cRepresentationScheme mRepresentation;
        std::shared_ptr<Buffer const> mData; // never null
    };

    // The text goes as UTF-8.
    void addTextPart(zopCore::cString const& name, cRepresentationScheme const& representation,
                     zopCore::cString const& text);
    // A null buffer sends an empty part.
    void addBufferPart(zopCore::cString const& name, cRepresentationScheme const& representation,
                       std::shared_ptr<Buffer const> data);

    std::vector<sPart> const& getParts() const { return mParts; }

private:
    std::vector<sPart> mParts;
};

} // namespace zopNetworking
