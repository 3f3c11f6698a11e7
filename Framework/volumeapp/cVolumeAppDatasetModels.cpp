// Model loading of the volume-app dataset: the models description, the model
// files read on the loader's workers, the stored or built mesh index, and the
// dataset's own pins, which are read before the models.
#include "volumeapp/cVolumeAppDataset.h"

#include "core/cExceptionBase.h"
#include "core/cThreadBoundary.h"
#include "crypto/cZipEntryCollection.h"
#include "dataset/DatasetConfiguration.h"
#include "geometry/cPartitionedMeshSet.h"
#include "io/JSON.h"
#include "io/cFilename.h"
#include "io/cPackedFileCollection.h"
#include "morphidex/cMorphidexStateModel.h"
#include "platform/foundation/SystemLog.h"
#include "volumeapp/AfterFirstFrame.h"
#include "volumeapp/DatasetPinsFile.h"
#include "volumeapp/cMeshModel.h"
#include "volumeapp/cModelLoader.h"
#include "volumeapp/cMorphidexPinSet.h"
#include "volumeapp/cPinStateApplier.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <string>

namespace zopVolumeApp
{
namespace
{

using zopCore::cExceptionBase;
using zopCore::cString;

// The mesh index divides a partition holding more triangles than this.
constexpr uint32_t kMeshIndexPartitionSize = 100;
// The workers that build the model index's ray index.
constexpr uint32_t kRayIndexWorkers = 4;

// A whole number of the description from 1 to 65535; 0 for anything else, so
// that an id beyond 16 bits never stands for another model.
uint16_t idOfNumber(json11::Json const& value)
{
    // number_value() gives 0 for a value that is not a number. 42 is accepted as it is; 42.5, -1
    // and 65536 all give 0, which callers treat as "no id".
    double const number = value.number_value();
    bool const usable = value.is_number() && number >= 1 && number <= 65535 && std::floor(number) == number;
    return usable ? uint16_t(number) : 0;
}

std::string stringOf(json11::Json const& value)
{
    return value.is_string() ? value.string_value() : std::string();
}

bool isModelEntryName(cString const& name)
{
    // The case of the extension does not matter: "M0007.IV" counts as a model too.
    return name.endsWithIgnoreCase(cString(".iv")) || name.endsWithIgnoreCase(cString(".enc"));
}

} // namespace

uint16_t cVolumeAppDataset::modelIdOfFileName(cString const& fileName)
{
    std::string const name = fileName.toStdString();
    // The last dot marks the extension; without a dot everything after the first character is
    // read. A name such as ".enc" has nothing before its dot and gives 0.
    size_t const dot = name.rfind('.');
    if (name.size() < 2 || dot == 0)
        return 0;
    // The text between the first character ("m") and the extension, read like
    // atoi and kept in a signed 16-bit value.
    std::string const text = name.substr(1, dot == std::string::npos ? std::string::npos : dot - 1);
    size_t i = 0;
    // Parsing stops at the first character that is not a digit: "m12b.iv" gives 12, and a text
    // that does not start with a number gives 0.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int64_t value = 0;
    // The cap stops a long run of digits from overflowing the 64-bit value: it never exceeds
    // 0x7FFFFFFF before the next multiplication by ten.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), 0x7FFFFFFF);
    return uint16_t(int16_t(negative ? -value : value));
}

zopIO::cUNCPath cVolumeAppDataset::besideModelsDescription(cString const& name) const
{
    // Names from the description stay inside the dataset's folder.
    std::string folder = getFile(zopImaging::kDatasetModelsFile, 0).getPath().getParent().text();
    // The slash is added only between two parts: folder "models" and name "a.zip" give
    // "models/a.zip", while an empty folder leaves "a.zip" without a leading slash.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return zopIO::cUNCPath(zopImaging::checkDatasetPath(folder + name.toStdString()));
}

// Opens the archive and, when the description listed no ids, collects them from the entry names.
// Throws when the archive cannot be opened, so the returned producer is not null.
cVolumeAppDataset::ProducerPtr cVolumeAppDataset::openModelsArchive(cString const& fileName,
                                                                    std::vector<uint16_t>& ids)
{
    std::shared_ptr<zopIO::cInputStream> stream = openFile(besideModelsDescription(fileName));
    if (!stream)
        throw cExceptionBase(cString::format("The models archive '%s' cannot be opened.", fileName));
    std::vector<cString> names;
    ProducerPtr archive;
    if (fileName.endsWith(cString(".zip")))
    {
        // The entries are read through the same stream, which the collection is given here.
        auto zip = std::make_shared<zopIO::cZipEntryCollection>(stream);
        // Enciphered entries need the dataset's content key.
        zip->setEncryptionKey(getEncryptionKey());
        for (zopIO::cZipEntry const& entry : zip->getEntries())
            names.push_back(entry.getFileName());
        archive = zip;
    }
    else
    {
        auto packed = std::make_shared<zopIO::cPackedFileCollection>(stream);
        names = packed->getNames();
        archive = packed;
    }
    // Ids listed in the description take precedence over the archive's content. Otherwise the
    // folder part of an entry is dropped first: "models/m0007.iv" gives 7.
    if (ids.empty())
        for (cString const& name : names)
            if (isModelEntryName(name))
                ids.push_back(modelIdOfFileName(zopIO::cPath(name).getLastComponent()));
    return archive;
}

cVolumeAppDataset::ProducerPtr
cVolumeAppDataset::readModelsDescription(cString& fileName, uint16_t& skinModelId, std::vector<uint16_t>& ids)
{
    // No description, or one that parses to null, returns before anything is changed: the caller's
    // ids stay empty and loadModelsAndPins() stops there.
    std::shared_ptr<zopIO::cInputStream> stream = openDatasetFile(zopImaging::kDatasetModelsFile, 0);
    if (!stream)
        return nullptr;
    json11::Json const description = zopIO::parseJSONStream(stream);
    if (description.is_null())
        return nullptr;
    fileName = cString(stringOf(description["file"]));
    skinModelId = idOfNumber(description["skinModelId"]);
    mModelIndexFileName = cString(stringOf(description["modelIndexFilename"]));
    ids.clear();
    for (json11::Json const& id : description["modelIds"].array_items())
    {
        // An unusable id is logged and skipped, so one bad number does not cost the other models.
        if (uint16_t const usable = idOfNumber(id))
            ids.push_back(usable);
        else
            platform::foundation::writeSystemLog(
                "Model id " + id.dump() + " of the models file is not an id from 1 to 65535; left out.");
    }
    // Has to be decided here, before the ids are filled from the structure map or the archive: ids
    // from the structure map do not count as listed, and may lack a model file without a report.
    mModelIdsListed = !ids.empty() || !fileName.isEmpty();
    if (fileName.isEmpty())
    {
        if (ids.empty())
        {
            // Several structures can share one object, so an object id may occur more than once in
            // this list.
            for (auto const& [structureId, objectId] : mMorphidexStateModel->getObjectIdMap())
                ids.push_back(objectId);
            // The structure map does not name the skin, so it is added here; a list from
            // "modelIds" is used as it stands.
            if (skinModelId != 0)
                ids.push_back(skinModelId);
        }
        return nullptr;
    }
    // Checked before the file is opened, because openModelsArchive() treats every name that is not
    // a zip as a packed file.
    if (!fileName.endsWith(cString(".zip")) && !fileName.endsWith(cString(".pak")))
        throw cExceptionBase(cString("If specified, models file name must be zip."));
    return openModelsArchive(fileName, ids);
}

void cVolumeAppDataset::loadModelsAndPins(Progress const& progress)
{
    if (!hasModels())
        return;
    // Made even when no pins path is configured, so that a dataset with models has a pin set. It
    // replaces an earlier set together with its pins.
    createDatasetPins();
    if (!mPinsPath.isEmpty())
    {
        // Pins are optional: a pins file that cannot be read is left out with a
        // log line, and the dataset opens without the pins after it.
        try
        {
            loadDatasetPinsFiles(zopIO::cUNCPath(getFile(zopImaging::kDatasetBaseLocation, 0), mPinsPath));
            // A dataset read from an archive has its pins folder among the entries.
            if (auto const archive =
                    std::dynamic_pointer_cast<zopIO::cZipEntryCollection>(getInputStreamProducer());
                archive && mPinsPath.isDirectoryPath())
                zopVolumeApp::loadDatasetPinsEntries(*mDatasetPins, *archive, mPinsPath.toString());
        }
        catch (cExceptionBase const& error)
        {
            platform::foundation::writeSystemLog("Dataset pins left out: " +
                                                 error.getMessage().toStdString());
        }
    }

    // Pins come before this point, so a dataset whose description yields no ids still has them.
    cString fileName;
    uint16_t skinModelId = 0;
    std::vector<uint16_t> ids;
    ProducerPtr producer = readModelsDescription(fileName, skinModelId, ids);
    if (ids.empty())
        return;
    // The models lie loose beside the description. The dataset's own producer is narrowed to that
    // folder, so that model files are looked up relative to it; a description at the top level
    // needs no narrowing.
    if (!producer && getInputStreamProducer())
    {
        std::string const folder = getFile(zopImaging::kDatasetModelsFile, 0).getPath().getParent().text();
        producer = folder.empty()
                       ? getInputStreamProducer()
                       : getInputStreamProducer()->makeProducer(zopIO::cURI(cString(folder), true));
    }
    // Gives the models a load order that does not depend on the order in the description or the
    // archive.
    std::sort(ids.begin(), ids.end());
    loadModels(ids, skinModelId, producer, progress);
    // Has to follow loadModels(), since the report looks models up through the index made at its
    // end.
    if (mModelIdsListed)
        reportMissingModels(ids, skinModelId);
}

void cVolumeAppDataset::reportMissingModels(std::vector<uint16_t> const& ids, uint16_t skinModelId)
{
    cString missing;
    for (uint16_t id : ids)
    {
        // The skin is not in the model list, so it is checked through its own member.
        bool const loaded = id == skinModelId ? mSkinModel != nullptr : getModelForStructure(id) != nullptr;
        // The blank and the comma around the number make the duplicate check exact: " 4," is not
        // found within " 14,". Id 0 stands for no model and is passed over.
        if (id != 0 && !loaded && !missing.contains(cString::format(" %d,", int(id))))
            missing += cString::format(" %d,", int(id));
    }
    if (!missing.isEmpty())
        platform::foundation::writeSystemLog(
            cString::format("The model files of these listed ids are missing:%s",
                            missing.substring(0, missing.length() - 2))
                .toStdString());
}

// Returns only after the models are loaded, sorted and indexed, or after a failure has been
// cleaned up. New models are appended to the list as they arrive.
void cVolumeAppDataset::loadModels(std::vector<uint16_t> const& ids, uint16_t skinModelId,
                                   ProducerPtr const& producer, Progress const& progress)
{
    if (ids.empty() || !producer)
        return;
    cModelLoader loader(progress);
    // Deciphering needs both the key and the salt; with either one missing the loader gets no key.
    if (getEncryptionKeySalt().getSize() > 0 && getEncryptionKey())
        loader.setEncryptionKey(getEncryptionKey()->getKeyBytes(), getEncryptionKeySalt());
    // Runs on the main thread, one model at a time (see cModelLoader).
    loader.getModelLoadedEvent().connect(this,
                                         [this, skinModelId](cModelLoader::ModelPtr const& model)
                                         {
                                             model->getMeshNode()->getMaterial().setPropertyMask(0);
                                             // The skin leaves here without entering mModels, so
                                             // it has no model index and takes no part in the mesh
                                             // index.
                                             if (model->getStructureId() == skinModelId)
                                             {
                                                 // Stored before the event fires, so that a listener
                                                 // already finds it through getSkinModel(). It starts
                                                 // out visible but fully transparent.
                                                 mSkinModel = model;
                                                 model->setName(cString("Skin"));
                                                 model->setVisible(true);
                                                 model->setOpacity(0.0f);
                                                 model->setInspectionFlags(
                                                     zopGraphics::cNode::kInspectionCollapsed);
                                                 mSkinModelEvent.fire(model);
                                                 return;
                                             }
                                             // Structure models start hidden, and this is set
                                             // before listeners hear of them.
                                             model->setVisible(false);
                                             model->setHighlighted(false);
                                             // The position in the list is provisional:
                                             // indexModels() sorts afterwards, so a listener must
                                             // not keep it as the model index.
                                             mModels.push_back(model);
                                             mModelAddedEvent.fire(model);
                                         });
    try
    {
        // A failure surfaces here as an exception, possibly after some models were already added
        // and announced.
        loader.load(ids, producer, nullptr);
    }
    catch (...)
    {
        // Nothing half-loaded stays behind.
        zopCore::cThreadBoundary::callAndWait([this] { unloadModels(); });
        // Rethrown once the unloading has finished, so the caller sees the error with an empty
        // model list.
        throw;
    }
    // The model list belongs to the main thread, where the models were added.
    zopCore::cThreadBoundary::callAndWait([this] { indexModels(); });
}

void cVolumeAppDataset::indexModels()
{
    // Ids are compared as signed 16-bit values: 40000 counts as -25536 and sorts before 1. The
    // sort is stable, so models with the same id keep their load order.
    std::stable_sort(mModels.begin(), mModels.end(),
                     [](ModelPtr const& a, ModelPtr const& b)
                     { return int16_t(a->getStructureId()) < int16_t(b->getStructureId()); });
    // Cleared first, because entries of an earlier load would point at the wrong positions.
    mModelIndexById.clear();
    // For models with the same id the last one wins: id 7 at positions 3 and 4 is found at 4. A
    // model with id 0 stays in the list but cannot be looked up.
    for (unsigned i = 0; i < mModels.size(); ++i)
        if (mModels[i]->getStructureId() != 0)
            mModelIndexById[mModels[i]->getStructureId()] = i;
    reapplyModelTransforms();
}

void cVolumeAppDataset::reapplyModelTransforms()
{
    std::vector<zopGraphics::cTransform*> nodes;
    for (ModelPtr const& model : mModels)
    {
        auto const* meshModel = dynamic_cast<cMeshModel const*>(model.get());
        // A model without a mesh node gets a null entry instead of being skipped, so that the
        // position in this list stays equal to the model index.
        nodes.push_back(meshModel ? &meshModel->getMeshNode()->getTransform() : nullptr);
    }
    // The nodes have to be known before the stored transforms can be applied to them. They are
    // plain pointers, valid as long as the models live.
    mTransforms.setModelNodes(std::move(nodes));
    mTransforms.reapplyModelTransforms();
}

void cVolumeAppDataset::buildModelIndex()
{
    // One mesh per model, in models order, so that object indices of the set
    // are model indices; the list is read on the main thread, which owns it.
    zopCore::cArray<kwrGeometry::MeshPtr> meshes;
    // Waiting is what makes the reference to the local array valid. The models must already be
    // sorted, because their order becomes the order of the set.
    zopCore::cThreadBoundary::callAndWait(
        [this, &meshes]
        {
            for (ModelPtr const& model : mModels)
            {
                auto const* meshModel = dynamic_cast<cMeshModel const*>(model.get());
                // An empty mesh holds the place of a model that has none; leaving it out would
                // shift every later object index by one.
                meshes.append(meshModel ? kwrGeometry::MeshPtr(meshModel->getMeshNode()->getTriangleMesh())
                                        : std::make_shared<kwrGeometry::cTriangleMesh>());
            }
        });
    // With no models there is nothing to index, and the models-loaded event is not fired from
    // here.
    if (meshes.isEmpty())
        return;
    // The default name follows the description: "models.json" gives "models.pms". It is kept, so
    // getModelIndexFileName() returns it afterwards.
    if (mModelIndexFileName.isEmpty())
    {
        cString const description = getFile(zopImaging::kDatasetModelsFile, 0).getPath().getLastComponent();
        mModelIndexFileName = zopIO::cFilename(description).getBaseName() + cString(".pms");
    }
    std::unique_ptr<zopIO::cInputStream> stored = openFile(besideModelsDescription(mModelIndexFileName));
    // The stored set is taken when it matches these meshes; otherwise it is built.
    // Its ray index waits for the first frame: until it is ready, picks go
    // through the set's partitions.
    std::shared_ptr<kwrGeometry::cPartitionedMeshSet> index =
        kwrGeometry::cPartitionedMeshSet::build(meshes, kMeshIndexPartitionSize, stored.get(), true, false);
    auto ready = std::make_shared<std::atomic<bool>>(false);
    // The job copies both pointers, so it has to be submitted before they are moved into the
    // members below; its copies also keep the set alive if the models are unloaded while it works.
    afterFirstFrame::submit(
        [index, ready]
        {
            index->prepareRayIndex(kRayIndexWorkers);
            // Stored after the index is complete. The release order pairs with the acquire in
            // isModelRayIndexReady(): whoever reads true also sees the finished ray index.
            ready->store(true, std::memory_order_release);
        },
        "cVolumeAppDataset ray index");
    zopCore::cThreadBoundary::callAndWait(
        [this, &index, &ready]
        {
            // The set and its flag change together and before the event, so listeners find both in
            // place.
            mMeshIndex = std::move(index);
            mRayIndexReady = std::move(ready);
            mModelsLoadedEvent.fire(this);
        });
}

bool cVolumeAppDataset::isModelRayIndexReady() const
{
    // The flag is absent until buildModelIndex() has run and again after unloadModels(); both
    // cases count as not ready.
    return mRayIndexReady && mRayIndexReady->load(std::memory_order_acquire);
}

void cVolumeAppDataset::createDatasetPins()
{
    // Requires that a shared pointer already owns the dataset, so this cannot be called from a
    // constructor; shared_from_this() throws otherwise.
    std::shared_ptr<cVolumeAppDataset> self = shared_from_this();
    mDatasetPins = std::make_shared<cMorphidexPinSet>(cString("DatasetPins"), PinSetType(1),
                                                      std::make_shared<cDatasetPinStateApplier>(self), self);
    // The pins work with the dataset's own state model, the one initialize() filled.
    mDatasetPins->setStateModel(mMorphidexStateModel);
}

void cVolumeAppDataset::loadDatasetPinsFiles(zopIO::cUNCPath const& path)
{
    // Made on demand, so pins can be read without loadModelsAndPins() first; an existing set is
    // kept and handed on.
    if (!mDatasetPins)
        createDatasetPins();
    // The namespace is needed: inside the class the plain name finds this member and hides the
    // free function that does the reading.
    zopVolumeApp::loadDatasetPinsFiles(*mDatasetPins, path,
                                       getFile(zopImaging::kDatasetBaseLocation, 0).getPath());
}

void cVolumeAppDataset::readDatasetPinsDocument(json11::Json const& document, cString const& name)
{
    if (!mDatasetPins)
        createDatasetPins();
    // Qualified for the same reason as in loadDatasetPinsFiles().
    zopVolumeApp::readDatasetPinsDocument(*mDatasetPins, document, name);
}

} // namespace zopVolumeApp
