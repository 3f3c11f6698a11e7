#pragma once

#include "io/cFileInputStreamProducer.h"
#include "io/cInputStreamProducer.h"
#include "io/cPath.h"

#include <atomic>
#include <memory>
#include <string>

// A one-triangle OBJ mesh whose first vertex sits at x = offset.
inline std::string triangleObj(float offset = 0.0f)
{
    return "v " + std::to_string(offset) + " 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
}

// An OBJ text whose face names a vertex that is not there.
inline std::string brokenObj()
{
    return "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n";
}

// A folder producer that counts the streams it opens.
class cCountingProducer : public zopIO::cInputStreamProducer
{
public:
    explicit cCountingProducer(std::string const& folder)
        : mInner(zopIO::cFileInputStreamProducer::create(zopIO::cPath(folder)))
    {
    }

    bool canOpen(zopIO::cURI const& uri) override { return mInner->canOpen(uri); }
    std::unique_ptr<zopIO::cInputStream> open(zopIO::cURI const& uri) override
    {
        ++mOpens;
        return mInner->open(uri);
    }
    std::shared_ptr<zopIO::cInputStreamProducer> makeProducer(zopIO::cURI const& root) override
    {
        return mInner->makeProducer(root);
    }

    int opens() const { return mOpens; }

private:
    std::shared_ptr<zopIO::cFileInputStreamProducer> mInner;
    std::atomic<int> mOpens{0};
};
