#pragma once

#include "io/JSON.h"

namespace zopIO
{

// The parse functions of io/JSON.h under their class names.
class cJSONParser
{
public:
    static json11::Json parseString(zopCore::cString const& text) { return parseJSONString(text); }
    static json11::Json parseInputStream(std::shared_ptr<cInputStream> const& stream)
    {
        return parseJSONStream(stream);
    }
};

} // namespace zopIO
