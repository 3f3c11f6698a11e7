#pragma once

#include "io/Resources.h"

namespace zopIO
{

// The localised-resource lookup of io/Resources.h under its class name.
class cNativeLocalization
{
public:
    static std::unique_ptr<cInputStream>
    getLocalizedInputStream(zopCore::cString const& name,
                            zopCore::cLocale const& locale = zopCore::cLocale::kNoLocale)
    {
        return openResourceInputStream(name, locale);
    }
};

} // namespace zopIO
