#pragma once

#include "core/cLocale.h"
#include "core/cString.h"
#include "io/cInputStream.h"
#include "io/cPath.h"

#include <memory>
#include <optional>

namespace zopIO
{

// Resources are the files of the resource folder (cSystemLocation kind 16).
// Localised ones live in "localized/<localisation>/<name>" below the folder that
// zopCore::cNativeLocalization names as its bundle (the resource folder unless
// changed), e.g. "localized/pt-BR/help.html"; a resource the localisation lacks
// is taken unlocalised. Names never leave their folder.

// The path of the resource, localised for the locale when it names one; none
// when there is no such file.
std::optional<cPath> findResourcePath(zopCore::cString const& name,
                                      zopCore::cLocale const& locale = zopCore::cLocale::kNoLocale);
// A file input stream on that resource; null when it is missing.
std::unique_ptr<cInputStream>
openResourceInputStream(zopCore::cString const& name,
                        zopCore::cLocale const& locale = zopCore::cLocale::kNoLocale);

} // namespace zopIO
