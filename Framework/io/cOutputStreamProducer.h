#pragma once

#include "io/cOutputStream.h"
#include "io/cURI.h"

#include <memory>

namespace zopIO
{

// Opens output streams for URIs. For a "file" URI the producer writes the file
// named by the URI's path: the stream replaces the file as a whole when it is
// closed (see cAtomicFileOutputStream), creating it and its folders when missing.
class cOutputStreamProducer
{
public:
    virtual ~cOutputStreamProducer() = default;

    // The stream for the URI; empty when the file cannot be written.
    virtual std::unique_ptr<cOutputStream> open(cURI const& uri) = 0;

    // The producer for the URI's scheme; false when none can be made.
    static bool forURI(cURI const& uri, std::shared_ptr<cOutputStreamProducer>& producer);
};

} // namespace zopIO
