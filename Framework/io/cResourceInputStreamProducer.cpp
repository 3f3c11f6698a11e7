/*
 * Resolves resource URIs to files below one folder, and makes producers of the same kind for
 * folders located through it.
 */
#include "io/cResourceInputStreamProducer.h"

#include "io/cFile.h"
#include "io/cSystemLocation.h"

namespace zopIO
{

std::shared_ptr<cResourceInputStreamProducer> cResourceInputStreamProducer::create()
{
    return create(cSystemLocation::getLocation(cSystemLocation::kResourceFolder).getPath());
}

std::shared_ptr<cResourceInputStreamProducer> cResourceInputStreamProducer::create(cPath const& folder)
{
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<cResourceInputStreamProducer>(new cResourceInputStreamProducer(folder));
}

std::optional<cPath> cResourceInputStreamProducer::locate(cURI const& uri) const
{
    std::string name = uri.getDecodedPath().text();
    while (name.starts_with("/"))
        name.erase(0, 1);
    return joinConfined(getFolder(), name);
}

std::shared_ptr<cInputStreamProducer> cResourceInputStreamProducer::makeProducer(cURI const& root)
{
    auto folder = locateFolder(root);
    return folder ? create(*folder) : nullptr;
}

} // namespace zopIO
