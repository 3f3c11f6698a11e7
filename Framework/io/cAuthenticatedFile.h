#pragma once

#include "core/cString.h"
#include "io/cFile.h"

namespace zopIO
{

// Operations on a file or folder that need administrator rights. This system
// has no authorisation service to ask, so nothing privileged is ever run: every
// operation answers false and callers take their unprivileged way.
class cAuthenticatedFile
{
public:
    explicit cAuthenticatedFile(cFile file) : mFile(std::move(file)) {}

    // Would create the folder with its parents and the given mode.
    bool createDirectories(zopCore::cString const& mode) const { return false; }
    // Would make the current user the owner of the path.
    bool takeOwnership() const { return false; }

    cFile const& getFile() const { return mFile; }

private:
    cFile mFile;
};

} // namespace zopIO
