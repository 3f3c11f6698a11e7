/*
 * Turns URIs into file streams while keeping every name inside one folder. locate checks the name
 * alone, canOpen adds the checks on the disk, and open repeats canOpen before making the stream,
 * so callers need not call it first. makeProducer narrows the base to a sub-folder through
 * locateFolder.
 */
#include "io/cFileInputStreamProducer.h"

#include "core/cExceptionBase.h"
#include "io/cFileInputStream.h"
#include "platform/foundation/SystemLog.h"

namespace zopIO
{

namespace
{

// The closing slash makes the prefix test in locate end at a name boundary: "/data/" does not
// match "/database/x".
cPath asFolder(cPath const& path)
{
    return path.isDirectory() || path.isEmpty() ? path : cPath(path.text() + "/");
}

} // namespace

cFileInputStreamProducer::cFileInputStreamProducer(cPath folder) : mFolder(asFolder(folder.normalized())) {}

std::shared_ptr<cFileInputStreamProducer> cFileInputStreamProducer::create(cPath const& folder)
{
    return std::shared_ptr<cFileInputStreamProducer>(new cFileInputStreamProducer(folder));
}

std::optional<cPath> cFileInputStreamProducer::locate(cURI const& uri) const
{
    std::string name = uri.getDecodedPath().text();
    if (cPath(name).isAbsolute())
    {
        std::string clean = cPath(name).normalized().text();
        if (!clean.starts_with(mFolder.text()))
            return std::nullopt;
        // Inside "/data/", the path "/data/a/b.txt" becomes "a/b.txt" and then takes the same
        // route through joinConfined as a relative name.
        name = clean.substr(mFolder.text().size());
    }
    return joinConfined(mFolder, name);
}

bool cFileInputStreamProducer::canOpen(cURI const& uri)
{
    auto path = locate(uri);
    if (!path)
        return false;
    cFile file{cUNCPath(*path)};
    if (!file.exists() || file.isDirectory())
        return false;
    // A link inside the folder may not lead out of it either.
    if (liesInsideAfterLinks(mFolder, *path))
        return true;
    platform::foundation::writeSystemLog("The file '" + path->text() + "' leads out of the folder '" +
                                         mFolder.text() + "' through a link; it is not read.");
    return false;
}

std::unique_ptr<cInputStream> cFileInputStreamProducer::open(cURI const& uri)
{
    if (!canOpen(uri))
        return nullptr;
    try
    {
        // Dereferencing relies on canOpen, which returns true only when locate gave a path. The
        // file can still vanish or be unreadable by now, and that exception becomes an empty
        // result.
        return std::make_unique<cFileInputStream>(cFile(cUNCPath(*locate(uri))), 0);
    }
    catch (zopCore::cExceptionBase const&)
    {
        return nullptr;
    }
}

std::optional<cPath> cFileInputStreamProducer::locateFolder(cURI const& uri) const
{
    auto folder = locate(uri);
    if (!folder || !liesInsideAfterLinks(mFolder, *folder) || !cFile(cUNCPath(*folder)).isDirectory())
        return std::nullopt;
    return folder;
}

std::shared_ptr<cInputStreamProducer> cFileInputStreamProducer::makeProducer(cURI const& root)
{
    auto folder = locateFolder(root);
    return folder ? create(*folder) : nullptr;
}

} // namespace zopIO
