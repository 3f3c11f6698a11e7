#pragma once

#include "core/cString.h"
#include "io/cFile.h"
#include "utilities/cFilter.h"

#include <vector>

namespace zopUtilities
{

// Accepts files whose extension is one of a list, ignoring case, and every
// folder (so that a file chooser can still open them). Extensions are given
// without the dot, several separated by commas: "jpg,jpeg".
class cExtensionFileFilter : public cFilter<zopIO::cFile>
{
public:
    cExtensionFileFilter(zopCore::cString const& extensions, zopCore::cString const& description);

    bool accept(zopIO::cFile const& file) const override;

    zopCore::cString const& description() const { return mDescription; }
    std::vector<zopCore::cString> const& extensions() const { return mExtensions; }
    void setDescription(zopCore::cString const& description) { mDescription = description; }
    void setExtensions(zopCore::cString const& extensions);

private:
    zopCore::cString mDescription;
    std::vector<zopCore::cString> mExtensions;
};

} // namespace zopUtilities
