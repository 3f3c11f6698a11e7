#pragma once

#include "core/EventBase.h"
#include "core/cArray.h"
#include "core/cMutexBase.h"
#include "core/cString.h"
#include "dataset/cDataset.h"
#include "graphics/cTexture.h"
#include "io/cUNCPath.h"
#include "math/RigidBodyTransformT.h"
#include "math/TransformT.h"
#include "math/Vector3.h"
#include "morphidex/MorphidexTypes.h"
#include "volumeapp/cDatasetTransforms.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace kwrGeometry
{
class cPartitionedMeshSet;
}
namespace zopMorphidex
{
class cIdentifiableObjectStateModel;
class cMorphidex;
class cMorphidexStateModel;
} // namespace zopMorphidex

namespace zopVolumeApp
{

class cModel;
class cMorphidexPinSet;
class cProsection;
class cVolumeAppIdentifiableObjectStateModel;

// The dataset as the anatomy viewer uses it: to the volumes, orientations and
// colour table of its base it adds the display states of the structures with
// the map from structure ids to object ids, the texture that gives each object
// its colour in the mask slices, the loaded structure models with the skin kept
// apart, the cross-section transform and view width, and the per-model
// transforms.
//
// Always owned through a shared pointer. Loaded on the application's loading
// thread, used afterwards on the main thread; the dataset lock is held only
// while the cross-section transform or the view width is written and its event
// fired.
class cVolumeAppDataset : public zopImaging::cDataset, public std::enable_shared_from_this<cVolumeAppDataset>
{
public:
    using RigidTransform = zopMath::RigidBodyTransformT<float>;
    using ModelPtr = std::shared_ptr<cModel>;
    using ObjectIdMap = std::map<zopMorphidex::StructureId, zopMorphidex::ObjectId>;

    using CrossSectionEvent = cDatasetTransforms::CrossSectionEvent;
    // (new width, old width)
    using ViewWidthEvent = zopCore::EventBase<float, float>;
    using ModelTransformEvent = cDatasetTransforms::ModelTransformEvent;
    using TransformedModelsEvent = cDatasetTransforms::TransformedModelsEvent;
    using ModelEvent = zopCore::EventBase<ModelPtr>;
    using ModelsLoadedEvent = zopCore::EventBase<cVolumeAppDataset*>;

    // Object ids that have a display state: the state texture holds 256 entries
    // and object 0 means no object.
    static constexpr unsigned kFirstObjectId = 1;
    static constexpr unsigned kLastObjectId = 255;
    // Texels of the mask colour table that no colour was written to.
    static constexpr unsigned char kNoColor[3] = {0, 1, 0};
    static constexpr unsigned kMaskColorTableSize = 256;

    cVolumeAppDataset();
    // Also reads the paths of the structure map and of the dataset pins.
    // Throws as the base does.
    cVolumeAppDataset(json11::Json const& configuration, ProducerPtr producer);
    cVolumeAppDataset(json11::Json const& configuration, zopIO::cPath const& baseFolder);
    cVolumeAppDataset(zopCore::cString const& name, zopImaging::cDatasetReference const& reference,
                      Quaternion const& transverse, Quaternion const& coronal, Quaternion const& sagittal);
    ~cVolumeAppDataset() override;

    // Ties the dataset to the term database and a per-object state model (a new
    // one when empty), reads the structure map (or, without a configured map and
    // when identity is allowed, maps every structure to itself), loads the colour
    // table and fills the mask colour table. Throws zopCore::cExceptionBase "No
    // Structure to Identifiable Object map" without a usable map, and for a map
    // key that is not a structure id. Object ids outside 1..255 are left out of
    // the map and named in the system log.
    virtual bool initialize(std::shared_ptr<zopMorphidex::cMorphidex> const& database,
                            std::shared_ptr<zopMorphidex::cIdentifiableObjectStateModel> objectStates,
                            bool identityAllowed);
    // False here; the application's dataset answers true once its loading ended.
    virtual bool isLoaded() const { return false; }
    // The base's answer, and then the models description must open (unless the
    // dataset lists prosections).
    bool filesPresent() const override;
    // The base's opening; afterwards the translation step and the placement of
    // colour volume 0 follow the opened volume.
    bool openVolumes(Progress const& progress) override;

    std::shared_ptr<zopMorphidex::cMorphidexStateModel> const& getMorphidexStateModel() const
    {
        return mMorphidexStateModel;
    }
    // Empty when the per-object model is of another class.
    std::shared_ptr<cVolumeAppIdentifiableObjectStateModel> getIdentifiableObjectStateModel() const;
    // Empty without a term database or without such a structure.
    zopCore::cString getStructureName(zopMorphidex::StructureId id, int language) const;

    zopIO::cUNCPath const& getStructureMapPath() const { return mStructureMapPath; }
    zopIO::cUNCPath const& getPinsPath() const { return mPinsPath; }

    std::shared_ptr<zopGraphics::cTexture> const& getMaskColorTableTexture() const { return mMaskColorTable; }
    // Every texel back to (0, 1, 0), then the resolved colour of each object of
    // the colour table at (id mod 256, id div 256).
    void updateMaskColorTableTexture();

    std::vector<ModelPtr>& getModels() { return mModels; }
    std::vector<ModelPtr> const& getModels() const { return mModels; }
    ModelPtr const& getSkinModel() const { return mSkinModel; }
    std::shared_ptr<kwrGeometry::cPartitionedMeshSet> const& getPartitionedMeshSet() const
    {
        return mMeshIndex;
    }
    // Whether the model index's ray index is built (it is built on a worker once
    // the first frame has been drawn).
    bool isModelRayIndexReady() const;
    zopCore::cString const& getModelIndexFileName() const { return mModelIndexFileName; }
    // The model index of a model id; all bits set when there is none.
    unsigned getModelIndexForStructure(zopMorphidex::ObjectId id) const;
    // Empty without an entry or when the entry is past the loaded models.
    ModelPtr getModelForStructure(zopMorphidex::ObjectId id) const;
    // Drops the mesh index, the models and the skin model (no event). Stored
    // model transforms and the model index by id stay.
    void unloadModels();

    std::shared_ptr<cProsection> const& getActiveProsection() const { return mActiveProsection; }
    void setActiveProsection(std::shared_ptr<cProsection> prosection)
    {
        mActiveProsection = std::move(prosection);
    }

    // The cross-section views' width that shows a whole section: the views
    // start with it, and a reset of the views brings it back.
    static constexpr float kFittedViewWidth = 300.0f;
    float getViewWidth() const { return mViewWidth; }
    void setViewWidth(float width);

    // Calls the function once: at once with false when the dataset is loaded,
    // else with true when the models have loaded.
    void onModelsLoaded(std::function<void(bool)> function);

    // Cross-section and model transforms.
    RigidTransform const& getCrossSectionTransform() const { return mTransforms.getCrossSectionTransform(); }
    void setCrossSectionTransform(RigidTransform const& transform)
    {
        mTransforms.setCrossSectionTransform(transform);
    }
    bool translateCrossSection(int frame, zopMath::Vector3<float> const& offset)
    {
        return mTransforms.translateCrossSection(frame, offset);
    }
    float getTranslationStep() const { return mTransforms.getTranslationStep(); }
    RigidTransform getModelTransform(unsigned index) const { return mTransforms.getModelTransform(index); }
    void setModelTransform(unsigned index, RigidTransform const& transform)
    {
        mTransforms.setModelTransform(index, transform);
    }
    void transformModel(unsigned index, zopMath::TransformT<float> const& transform)
    {
        mTransforms.transformModel(index, transform);
    }
    void resetModelTransform(unsigned index) { mTransforms.resetModelTransform(index); }
    void resetModelTransforms() { mTransforms.resetModelTransforms(); }
    zopCore::cArray<unsigned> const& getTransformedModelIds() const
    {
        return mTransforms.getTransformedModelIds();
    }
    cDatasetTransforms& getTransforms() { return mTransforms; }

    CrossSectionEvent& getCrossSectionEvent() { return mTransforms.getCrossSectionEvent(); }
    ViewWidthEvent& getViewWidthEvent() { return mViewWidthEvent; }
    ModelTransformEvent& getModelTransformEvent() { return mTransforms.getModelTransformEvent(); }
    TransformedModelsEvent& getTransformedModelsEvent() { return mTransforms.getTransformedModelsEvent(); }
    ModelEvent& getSkinModelEvent() { return mSkinModelEvent; }
    ModelEvent& getModelAddedEvent() { return mModelAddedEvent; }
    ModelsLoadedEvent& getModelsLoadedEvent() { return mModelsLoadedEvent; }

    // Model loading (cVolumeAppDatasetModels.cpp). Nothing happens without a
    // models description; otherwise the dataset pins are read first, then the
    // models of the description's ids. A listed model whose files are all
    // missing, or one that fails to read, ends the load with an error and
    // leaves no model loaded. It may run on any thread: the model list, the
    // model-added and models-loaded events and the mesh index change on the main
    // thread (through zopCore::cThreadBoundary), which owns them.
    void loadModelsAndPins(Progress const& progress);
    // Reads the models description: the archive's file name, the skin model id
    // and the ids (from "modelIds", else from the structure map or the
    // archive's entry names); stores "modelIndexFilename". The producer of the
    // models archive, or none when the files lie beside the description.
    ProducerPtr readModelsDescription(zopCore::cString& fileName, uint16_t& skinModelId,
                                      std::vector<uint16_t>& ids);
    // Loads the models of the ids through the producer, the skin model apart;
    // sorts the models by id and applies the stored model transforms again.
    void loadModels(std::vector<uint16_t> const& ids, uint16_t skinModelId, ProducerPtr const& producer,
                    Progress const& progress);
    // Reads the mesh index from its stored file beside the models description
    // when it matches the models, else builds it; fires the models-loaded event.
    void buildModelIndex();
    // The id in a model file name: the number between its first character and
    // its extension ("m0042.enc" gives 42, "readme.iv" 0).
    static uint16_t modelIdOfFileName(zopCore::cString const& fileName);

    // The dataset's own pins ("DatasetPins", type 1).
    std::shared_ptr<cMorphidexPinSet> const& getDatasetPins() const { return mDatasetPins; }
    void createDatasetPins();
    void loadDatasetPinsFiles(zopIO::cUNCPath const& path);
    void readDatasetPinsDocument(json11::Json const& document, zopCore::cString const& name);

protected:
    // The histogram reads the whole volume: the window is set on a worker once
    // the first frame has been drawn.
    void setWindowFromVolumes() override;

private:
    // The dataset lock: a plain, non-recursive mutex.
    class cPlainMutex : public zopCore::cMutexBase
    {
    public:
        void requestAccess() override { mMutex.lock(); }
        void releaseAccess() override { mMutex.unlock(); }

    private:
        std::mutex mMutex;
    };

    void makeStateModelsAndTexture();
    void readConfiguredPaths();
    ObjectIdMap readStructureMap(json11::Json const& document) const;
    void followColorTable();
    void writeTexel(zopMorphidex::ObjectId id, unsigned char const* rgb);

    ModelsLoadedEvent mModelsLoadedEvent;
    ModelEvent mSkinModelEvent;
    ModelEvent mModelAddedEvent;
    ViewWidthEvent mViewWidthEvent;
    zopIO::cUNCPath mStructureMapPath;
    zopIO::cUNCPath mPinsPath;
    float mViewWidth = kFittedViewWidth;
    std::vector<ModelPtr> mModels;
    ModelPtr mSkinModel;
    std::shared_ptr<kwrGeometry::cPartitionedMeshSet> mMeshIndex;
    // Set by the worker that built the ray index of mMeshIndex.
    std::shared_ptr<std::atomic<bool>> mRayIndexReady;
    zopCore::cString mModelIndexFileName;
    std::map<zopMorphidex::ObjectId, unsigned> mModelIndexById;
    std::shared_ptr<zopGraphics::cTexture> mMaskColorTable;
    std::shared_ptr<zopMorphidex::cMorphidexStateModel> mMorphidexStateModel;
    std::shared_ptr<cProsection> mActiveProsection;
    // The colour table whose changes the mask colour table follows.
    std::shared_ptr<zopMorphidex::cColorTable> mFollowedColorTable;
    cPlainMutex mLock;
    cDatasetTransforms mTransforms{mLock};

    // Model loading.
    zopIO::cUNCPath besideModelsDescription(zopCore::cString const& name) const;
    ProducerPtr openModelsArchive(zopCore::cString const& fileName, std::vector<uint16_t>& ids);
    // Logs the listed ids whose model files are missing; those models are skipped.
    void reportMissingModels(std::vector<uint16_t> const& ids, uint16_t skinModelId);
    void reapplyModelTransforms();
    // Sorts the models by object id and indexes them (on the main thread).
    void indexModels();

    std::shared_ptr<cMorphidexPinSet> mDatasetPins;
    // The description lists its models ("modelIds" or an archive's entries):
    // each listed model must be there.
    bool mModelIdsListed = false;
};

} // namespace zopVolumeApp
