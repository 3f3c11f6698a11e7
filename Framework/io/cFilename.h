#pragma once

#include "core/cString.h"

#include <string>

namespace zopIO
{

// The last part of a path, split at its last "." into a base name and an
// extension (without the dot). A name without "." has no extension; ".b" has the
// empty base name and the extension "b".
class cFilename
{
public:
    cFilename() = default;
    explicit cFilename(zopCore::cString const& name);
    explicit cFilename(std::string name) : mName(std::move(name)) {}

    zopCore::cString getBaseName() const;
    zopCore::cString getExtension() const;
    zopCore::cString extension() const { return getExtension(); }
    // Base name, "." and extension; the base name alone without an extension.
    zopCore::cString toString() const;
    bool isEmpty() const { return mName.empty(); }

private:
    std::string mName;
};

} // namespace zopIO
