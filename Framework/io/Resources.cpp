/*
 * Looks a resource up in the locale's folder first and then in the resource folder, and opens what
 * it finds as a stream. Both lookups go through existingFile, which confines the name to the
 * folder.
 */
#include "io/Resources.h"

#include "core/cExceptionBase.h"
#include "core/cNativeLocalization.h"
#include "io/cFile.h"
#include "io/cFileInputStream.h"
#include "io/cSystemLocation.h"

namespace zopIO
{

namespace
{

cPath resourceFolder()
{
    return cSystemLocation::getLocation(cSystemLocation::kResourceFolder).getPath();
}

cPath localisationFolder(zopCore::cLocale const& locale)
{
    std::string bundle = zopCore::cNativeLocalization::getBundle().string();
    // The folder names are joined as plain text, so a bundle needs its closing slash: "/a/b" with
    // pt-BR gives "/a/b/localized/pt-BR/".
    cPath base = bundle.empty() ? resourceFolder() : cPath(bundle.ends_with("/") ? bundle : bundle + "/");
    return cPath(base.text() + "localized/" + locale.getIdentifier().toStdString() + "/");
}

std::optional<cPath> existingFile(cPath const& folder, zopCore::cString const& name)
{
    auto path = joinConfined(folder, name);
    if (!path)
        return std::nullopt;
    cFile file{cUNCPath(*path)};
    // A folder of that name counts as missing, so the search can go on to the unlocalised file.
    return file.exists() && !file.isDirectory() ? path : std::nullopt;
}

} // namespace

std::optional<cPath> findResourcePath(zopCore::cString const& name, zopCore::cLocale const& locale)
{
    // The identifier becomes part of a path, so one that joinConfined refuses skips the localised
    // lookup.
    if (locale.namesLocale() && joinConfined(cPath("/"), locale.getIdentifier()))
    {
        if (auto localised = existingFile(localisationFolder(locale), name))
            return localised;
    }
    return existingFile(resourceFolder(), name);
}

std::unique_ptr<cInputStream> openResourceInputStream(zopCore::cString const& name,
                                                      zopCore::cLocale const& locale)
{
    auto path = findResourcePath(name, locale);
    if (!path)
        return nullptr;
    try
    {
        return std::make_unique<cFileInputStream>(cFile(cUNCPath(*path)), 0);
    }
    catch (zopCore::cExceptionBase const&)
    {
        return nullptr;
    }
}

} // namespace zopIO
