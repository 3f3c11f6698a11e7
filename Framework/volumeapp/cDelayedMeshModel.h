#pragma once

#include "io/cInputStreamProducer.h"
#include "volumeapp/cMeshModel.h"

#include <memory>

namespace zopVolumeApp
{

// A mesh model that reads its mesh file only when it is first shown. A new
// delayed model is hidden and shows an empty mesh; the first setVisible(true)
// reads the file (see cModelFileReader: a name without a reader gives an empty
// mesh) and drops the producer, so the file is read once. A failed read leaves
// the producer in place, and a later setVisible(true) tries again.
class cDelayedMeshModel : public cMeshModel
{
public:
    using ProducerPtr = std::shared_ptr<zopIO::cInputStreamProducer>;

    cDelayedMeshModel(zopCore::cString const& name, uint16_t objectId, ProducerPtr producer,
                      zopCore::cString fileName);

    void setVisible(bool visible) override;

    bool isLoaded() const { return !mProducer; }
    zopCore::cString const& getFileName() const { return mFileName; }

private:
    ProducerPtr mProducer;
    zopCore::cString mFileName;
};

} // namespace zopVolumeApp
