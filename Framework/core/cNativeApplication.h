#pragma once

#include "core/cNativeApplicationBase.h"

namespace zopCore
{

// The headless native application: its run loop is the main loop, which runs
// until something stops it.
class cNativeApplication : public virtual cNativeApplicationBase
{
public:
    ExitStatus run() override;
};

} // namespace zopCore
