#pragma once

#include "core/cBuffer.h"
#include "core/cString.h"

#include <cstddef>

namespace zopUtilities
{

// Base64 with the standard alphabet and "=" padding. encode keeps the text and
// decode the bytes for getText and getData.
class cBase64
{
public:
    // Option: break the text into lines of at most 60 characters, each ended by
    // one line feed (so the text ends with a line feed and has no empty line).
    static constexpr int kLineBreaks = 4;

    // False, with an empty text, when there are no bytes.
    bool encode(unsigned char const* bytes, size_t count, int options);
    bool encode(zopCore::cBuffer<unsigned char, int> const& bytes, int options);

    // Decodes the text after removing blanks, tabs, carriage returns and line
    // feeds. False, with no bytes, when nothing remains or the text is no Base64.
    bool decode(zopCore::cString const& text);

    zopCore::cString const& getText() const { return mText; }
    zopCore::cBuffer<unsigned char, int> const& getData() const { return mData; }

private:
    zopCore::cString mText;
    zopCore::cBuffer<unsigned char, int> mData;
};

} // namespace zopUtilities
