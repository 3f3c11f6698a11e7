/*
 * Turns a list of object ids into mesh models and hands each one to the listeners on the main
 * thread. load filters the ids and either loops over them itself or lets partition workers draw
 * them from the shared list; both ways meet in loadModel, which picks a file, builds the model and
 * delivers it. The list, counter and producers are stored under the lock before the workers start.
 * The key is read without the lock and decides the file names, so set it before load.
 */
#include "volumeapp/cModelLoader.h"

#include "core/cExceptionBase.h"
#include "core/cThreadBoundary.h"
#include "imaging/cCompressedImage.h"
#include "io/cURI.h"
#include "volumeapp/cModelFileReader.h"

#include <algorithm>
#include <cmath>

namespace zopVolumeApp
{
namespace
{

// Id 0 names no model file; an id listed again would make a second model of the
// same structure. Both are dropped, the order of the rest kept.
std::vector<uint16_t> distinctModelIds(std::vector<uint16_t> const& ids)
{
    std::vector<uint16_t> result;
    // One flag for each of the 65536 possible ids makes the test a plain index; 7, 0, 3, 7 gives
    // 7, 3.
    std::vector<bool> seen(0x10000, false);
    for (uint16_t id : ids)
    {
        if (id == 0 || seen[id])
            continue;
        seen[id] = true;
        result.push_back(id);
    }
    return result;
}

bool holds(cModelLoader::ProducerPtr const& producer, zopCore::cString const& name)
{
    // A null producer counts as holding nothing, so load also works without a fallback.
    return producer && producer->canOpen(zopIO::cURI(name, true));
}

} // namespace

cModelLoader::cModelLoader(std::shared_ptr<zopCore::cProgress> progress, uint8_t workers)
    : cPartitionedRunnable(workers, zopCore::cString("cModelLoader")), mProgress(std::move(progress))
{
}

cModelLoader::~cModelLoader() = default;

void cModelLoader::setEncryptionKey(zopCrypto::Bytes const& passPhrase,
                                    zopCore::cBuffer<unsigned char, int> const& salt)
{
    auto key = std::make_shared<zopCrypto::cNEEncryptionKey>(passPhrase);
    unsigned char const* saltBytes = salt.getData();
    // A negative size is taken as 0; otherwise the end pointer would lie before the start.
    key->setSalt(zopCrypto::Bytes(saltBytes, saltBytes + std::max(salt.getSize(), 0)));
    key->deriveKey(2);
    // The member is replaced only when the new key is salted and derived, so an exception above
    // leaves the previous key in place.
    mKey = std::move(key);
}

void cModelLoader::setEncryptionKey(zopCore::cString const& passPhrase,
                                    zopCore::cBuffer<unsigned char, int> const& salt)
{
    std::string const text = passPhrase.toStdString();
    setEncryptionKey(zopCrypto::Bytes(text.begin(), text.end()), salt);
}

std::vector<zopCore::cString> cModelLoader::candidateNames(uint16_t id) const
{
    if (mKey)
        return {zopCore::cString::format("m%04d.enc", int(id))};
    // The number is padded to at least four digits: id 12 gives "m0012.iv", id 12345 gives
    // "m12345.iv". The order matters, as loadModel takes the first name it finds.
    return {zopCore::cString::format("m%04d.iv", int(id)), zopCore::cString::format("m%04d.obj", int(id))};
}

void cModelLoader::load(std::vector<uint16_t> ids, ProducerPtr producer, ProducerPtr fallbackProducer)
{
    if (ids.empty())
        return;
    if (mProgress)
        mProgress->setProgress(0.0f);
    std::vector<uint16_t> const distinct = distinctModelIds(ids);
    // The filtered list decides: six ids of which two are repeats leave four, which are read on
    // this thread.
    if (distinct.size() < kThreadedMinimum)
    {
        {
            std::lock_guard guard(mLock);
            mIds = distinct;
            mCounter = 0;
        }
        for (uint16_t id : distinct)
        {
            {
                // The lock covers the increment only, because deliver, called from loadModel,
                // takes the same non-recursive mutex.
                std::lock_guard guard(mLock);
                ++mCounter;
            }
            loadModel(id, candidateNames(id), producer, fallbackProducer, mKey);
        }
    }
    else
    {
        {
            std::lock_guard guard(mLock);
            mIds = distinct;
            mProducer = std::move(producer);
            mFallbackProducer = std::move(fallbackProducer);
            mCounter = 0;
        }
        run();
    }
    if (mProgress)
        mProgress->setProgress(1.0f);
}

void cModelLoader::runPartition(int /*index*/)
{
    for (;;)
    {
        uint16_t id = 0;
        {
            std::lock_guard guard(mLock);
            // Bounds, stop and cancel are tested under the same lock that takes the id, so no two
            // workers get the same one. A model already begun is still finished.
            if (mCounter >= mIds.size() || isStopRequested() || (mProgress && mProgress->isCancelled()))
                return;
            id = mIds[mCounter++];
        }
        loadModel(id, candidateNames(id), mProducer, mFallbackProducer, mKey);
    }
}

cModelLoader::ModelPtr cModelLoader::loadModel(uint16_t id, std::vector<zopCore::cString> const& candidates,
                                               ProducerPtr const& producer,
                                               ProducerPtr const& fallbackProducer, KeyPtr const& key)
{
    ProducerPtr chosenProducer;
    zopCore::cString chosenName;
    for (zopCore::cString const& name : candidates)
    {
        // The order of names outranks the order of producers: an ".iv" in the fallback producer is
        // taken before an ".obj" in the first one.
        if (holds(producer, name))
            chosenProducer = producer;
        else if (holds(fallbackProducer, name))
            chosenProducer = fallbackProducer;
        if (chosenProducer)
        {
            chosenName = name;
            break;
        }
    }
    // An id without a file is no error: no event fires and load goes on with the next id.
    if (!chosenProducer)
        return nullptr;
    try
    {
        ModelPtr model = makeModel(id, chosenName, chosenProducer, key);
        deliver(model);
        return model;
    }
    catch (zopCore::cExceptionBase const& error)
    {
        throw zopCore::cExceptionBase(zopCore::cString::format(
            "Error loading model (%s, %d)\r\nSource exception: %s", chosenName, int(id), error.getMessage()));
    }
}

cModelLoader::ModelPtr cModelLoader::makeModel(uint16_t id, zopCore::cString const& name,
                                               ProducerPtr const& producer, KeyPtr const& key)
{
    auto mesh = std::make_shared<kwrGeometry::cTriangleMesh>();
    cModelFileReader::read(*mesh, producer, name, key.get());
    mesh->update();
    auto model = std::make_shared<cMeshModel>(name, id, mesh);
    zopGraphics::cTriangleMeshNode& node = *model->getMeshNode();
    node.setNormalMode(1);
    // Only textures whose image is not a compressed one have their mipmap level count set to 0;
    // compressed images keep theirs.
    if (std::shared_ptr<zopGraphics::cTexture> texture = node.getColorTexture())
        if (!dynamic_cast<zopImaging::cCompressedImage const*>(texture->getImage().get()))
            texture->setMipmapLevelCount(0);
    return model;
}

void cModelLoader::deliver(ModelPtr const& model)
{
    {
        // The lock ends before the wait for the main thread; held longer, it would keep the other
        // workers from taking ids while listeners run.
        std::lock_guard guard(mLock);
        if (mProgress && !mIds.empty())
        {
            // The counter counts ids taken, not models finished. Small steps are left out: with
            // 250 ids a step is 0.004, so the progress moves at the third, 0.012. The test for an
            // empty list avoids a division by zero when loadModel is called without load.
            float const fraction = float(mCounter) / float(mIds.size());
            if (std::fabs(fraction - mProgress->getProgress()) > 0.01f)
                mProgress->setProgress(fraction);
        }
    }
    // The model joins the scene graph's world, which belongs to the main thread.
    zopCore::cThreadBoundary::callAndWait([this, &model] { mModelLoadedEvent.fire(model); });
}

} // namespace zopVolumeApp
