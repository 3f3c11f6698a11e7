#pragma once

#include "core/EventBase.h"
#include "core/cBuffer.h"
#include "core/cPartitionedRunnable.h"
#include "core/cProgress.h"
#include "core/cString.h"
#include "crypto/Bytes.h"
#include "crypto/cNEEncryptionKey.h"
#include "io/cInputStreamProducer.h"
#include "volumeapp/cMeshModel.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace zopVolumeApp
{

// Reads the mesh models of a list of object ids: on the calling thread for
// fewer than five ids, otherwise on four partition workers "cModelLoader[0]"
// to "cModelLoader[3]" that take the ids one by one.
//
// The loader's lock serialises taking ids and the progress. The model-loaded
// event fires on the main thread (through zopCore::cThreadBoundary, the worker
// waiting until its listeners ran), so listeners run one model at a time and may
// change the scene graph. A main thread that calls load serves the workers while
// it waits; a load on another thread needs the main loop running.
//
// Id 0 names no model and is skipped; an id listed twice is loaded once. The
// workers take no further ids once the progress is cancelled.
class cModelLoader : public zopCore::cPartitionedRunnable
{
public:
    using ProducerPtr = std::shared_ptr<zopIO::cInputStreamProducer>;
    using KeyPtr = std::shared_ptr<zopCrypto::cNEEncryptionKey>;
    using ModelPtr = std::shared_ptr<cMeshModel>;
    using ModelLoadedEvent = zopCore::EventBase<ModelPtr const&>;

    static constexpr uint8_t kWorkerCount = 4;
    // Lists shorter than this are read on the calling thread.
    static constexpr size_t kThreadedMinimum = 5;

    // The worker count is 4 in the application; other counts serve measurements
    // (1 reads every list on the calling thread).
    explicit cModelLoader(std::shared_ptr<zopCore::cProgress> progress, uint8_t workers = kWorkerCount);
    ~cModelLoader() override;

    // Enciphered models: the key is derived (32 bytes) from the pass phrase and
    // the salt; from then on the only candidate file of an id is "m%04d.enc".
    void setEncryptionKey(zopCrypto::Bytes const& passPhrase,
                          zopCore::cBuffer<unsigned char, int> const& salt);
    void setEncryptionKey(zopCore::cString const& passPhrase,
                          zopCore::cBuffer<unsigned char, int> const& salt);
    bool hasEncryptionKey() const { return mKey != nullptr; }

    // Loads the models of the ids, firing the model-loaded event for each model
    // read. The first failure of a model ends the load with
    // "Error loading model (name, id)\r\nSource exception: ..." once the
    // workers have returned; the models read before stay delivered.
    void load(std::vector<uint16_t> ids, ProducerPtr producer, ProducerPtr fallbackProducer);

    // The model of the first candidate name that the producer (else the fallback
    // producer) holds, or null when none is there.
    ModelPtr loadModel(uint16_t id, std::vector<zopCore::cString> const& candidates,
                       ProducerPtr const& producer, ProducerPtr const& fallbackProducer, KeyPtr const& key);

    // "m%04d.iv" and "m%04d.obj", or with a key only "m%04d.enc".
    std::vector<zopCore::cString> candidateNames(uint16_t id) const;

    ModelLoadedEvent& getModelLoadedEvent() { return mModelLoadedEvent; }

protected:
    void prepare() override {}
    void runPartition(int index) override;
    void finish() override {}

private:
    ModelPtr makeModel(uint16_t id, zopCore::cString const& name, ProducerPtr const& producer,
                       KeyPtr const& key);
    // The progress under the lock, then the model-loaded event on the main thread.
    void deliver(ModelPtr const& model);

    std::mutex mLock;
    std::shared_ptr<zopCore::cProgress> mProgress;
    uint64_t mCounter = 0;
    std::vector<uint16_t> mIds;
    ProducerPtr mProducer;
    ProducerPtr mFallbackProducer;
    KeyPtr mKey;
    ModelLoadedEvent mModelLoadedEvent;
};

} // namespace zopVolumeApp
