/*
 * Maps a URI to a producer by its scheme; the one for "file" URIs opens a stream on the decoded
 * path and turns a framework exception while opening into a null result.
 */
#include "io/cOutputStreamProducer.h"

#include "io/cAtomicFileOutputStream.h"

namespace zopIO
{

namespace
{

class cFileOutputStreamProducer : public cOutputStreamProducer
{
public:
    std::unique_ptr<cOutputStream> open(cURI const& uri) override
    {
        try
        {
            return std::make_unique<cAtomicFileOutputStream>(cFile(cUNCPath(uri.getDecodedPath())));
        }
        catch (zopCore::cExceptionBase const&)
        {
            return nullptr;
        }
    }
};

} // namespace

bool cOutputStreamProducer::forURI(cURI const& uri, std::shared_ptr<cOutputStreamProducer>& producer)
{
    // On refusal the caller's producer is left as it was.
    if (uri.getScheme() != "file" || uri.getPath().isEmpty())
        return false;
    producer = std::make_shared<cFileOutputStreamProducer>();
    return true;
}

} // namespace zopIO
