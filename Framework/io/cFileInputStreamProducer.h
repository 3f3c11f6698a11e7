#pragma once

#include "io/cInputStreamProducer.h"
#include "io/cPath.h"

#include <optional>

namespace zopIO
{

// Opens the files of one folder. A name is taken relative to the folder (after
// its percent-encoding is removed) and must stay inside it: "../" and absolute
// names that leave the folder are refused, and so are symbolic links that lead
// out of it. "file" URIs with an absolute path inside the folder are accepted.
class cFileInputStreamProducer : public cInputStreamProducer
{
public:
    static std::shared_ptr<cFileInputStreamProducer> create(cPath const& folder);

    bool canOpen(cURI const& uri) override;
    std::unique_ptr<cInputStream> open(cURI const& uri) override;
    std::shared_ptr<cInputStreamProducer> makeProducer(cURI const& root) override;

    cPath const& getFolder() const { return mFolder; }
    // The file a URI names inside the folder; none when its name would leave it
    // (links are followed only when opening).
    virtual std::optional<cPath> locate(cURI const& uri) const;

protected:
    explicit cFileInputStreamProducer(cPath folder);
    // The existing folder a URI names inside the folder; none otherwise.
    std::optional<cPath> locateFolder(cURI const& uri) const;

private:
    cPath mFolder;
};

} // namespace zopIO
