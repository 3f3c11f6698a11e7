#pragma once

#include "io/cFileInputStreamProducer.h"

namespace zopIO
{

// Opens the application's resources: "resource:///name" (or a relative "name")
// is the file of that name inside the resource folder; names never leave it.
class cResourceInputStreamProducer : public cFileInputStreamProducer
{
public:
    // Over the resource folder, or over a folder inside it.
    static std::shared_ptr<cResourceInputStreamProducer> create();
    static std::shared_ptr<cResourceInputStreamProducer> create(cPath const& folder);

    std::optional<cPath> locate(cURI const& uri) const override;
    std::shared_ptr<cInputStreamProducer> makeProducer(cURI const& root) override;

private:
    using cFileInputStreamProducer::cFileInputStreamProducer;
};

} // namespace zopIO
