#pragma once

#include "core/cString.h"

namespace zopCore
{

// Something that can put a yes/no question to the user.
class cQuestion
{
public:
    virtual ~cQuestion() = default;

    // Asks the question in text; flag is the asker's option. Answers true for yes.
    virtual bool ask(cString const& text, bool flag) = 0;
};

} // namespace zopCore
