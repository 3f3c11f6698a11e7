#pragma once

#include "io/cInputStream.h"
#include "io/cURI.h"

#include <functional>
#include <memory>
#include <string>

namespace zopIO
{

// Opens input streams for URIs, relative to the producer's own base.
//
// `openURI` finds the producer for a URI's scheme among the producer factories
// registered for it, in the order of registration: built in are "file" (a
// non-empty path) and "resource" (the application's resources). Further
// factories for a scheme (for instance one that reads "file" paths running into
// an archive) are registered with `registerFactory`; the first producer that can
// open the URI is chosen, else the first one made.
class cInputStreamProducer
{
public:
    using Factory = std::function<std::shared_ptr<cInputStreamProducer>(cURI const&)>;

    virtual ~cInputStreamProducer() = default;

    // True when the URI names something this producer can open.
    virtual bool canOpen(cURI const& uri) = 0;
    // The stream for the URI, owned by the caller; empty when it cannot be opened.
    virtual std::unique_ptr<cInputStream> open(cURI const& uri) = 0;
    // A producer whose base is the URI, taken relative to this one's base; empty
    // when there can be none.
    virtual std::shared_ptr<cInputStreamProducer> makeProducer(cURI const& root) = 0;

    // The producer for the URI's scheme; false when none serves the URI.
    static bool openURI(cURI const& uri, std::shared_ptr<cInputStreamProducer>& producer);
    // The stream of the URI; empty when no producer can open it.
    static std::unique_ptr<cInputStream> openURI(cURI const& uri);
    static void registerFactory(std::string const& scheme, Factory factory);
};

} // namespace zopIO
