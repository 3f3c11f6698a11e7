/*
 * Prepares a dataset for display and keeps its mask colours in step with the colour table. Each
 * constructor makes the state models and a blank mask colour texture, and those given a
 * configuration also take two paths from it. initialize() then builds the structure-to-object map,
 * loads the colours, paints the texture and subscribes to the colour table, after which a colour
 * change rewrites just the texels concerned. The remaining methods derive the cross-section step
 * and placement from the opened volumes, compute the display window in the background, and look up
 * or drop the loaded models.
 */
#include "volumeapp/cVolumeAppDataset.h"

#include "core/cExceptionBase.h"
#include "core/cThreadBoundary.h"
#include "dataset/DatasetConfiguration.h"
#include "imaging/cImage.h"
#include "imaging/cUncompressedVolume.h"
#include "io/JSON.h"
#include "morphidex/cColorTable.h"
#include "morphidex/cMorphidex.h"
#include "morphidex/cMorphidexStateModel.h"
#include "morphidex/cStructure.h"
#include "platform/foundation/SystemLog.h"
#include "volumeapp/AfterFirstFrame.h"
#include "volumeapp/cVolumeAppIdentifiableObjectStateModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace zopVolumeApp
{

namespace
{

using zopCore::cExceptionBase;
using zopCore::cString;
using zopMorphidex::ObjectId;
using zopMorphidex::StructureId;

std::string stringValue(json11::Json const& value)
{
    return value.is_string() ? value.string_value() : std::string();
}

// A structure id written as a map key: decimal digits naming a 16-bit id.
StructureId structureIdOfKey(std::string const& key)
{
    // The limit of five digits keeps std::stoul in range, so the comparison with 0xFFFF is enough
    // to refuse values such as "65536". Leading zeros pass: "00042" is structure 42.
    bool const digits = !key.empty() && key.size() <= 5 &&
                        std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || std::stoul(key) > 0xFFFF)
        throw cExceptionBase(cString::format("Structure map key '%s' is not a structure id.", cString(key)));
    return static_cast<StructureId>(std::stoul(key));
}

// A value that is not a number counts as object 0.
double objectIdOfValue(json11::Json const& value)
{
    // The fraction is cut off before readStructureMap() checks the range: 12.9 counts as object
    // 12, and 0.5 as object 0, which is left out.
    return value.is_number() ? std::trunc(value.number_value()) : 0.0;
}

std::string numberText(double value)
{
    // Refused ids can be far beyond any integer type, so the double itself is printed; snprintf
    // cuts a text longer than 31 characters instead of writing past the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

} // namespace

// Without a configuration both paths stay empty, which is what lets initialize() fall back on the
// identity map.
cVolumeAppDataset::cVolumeAppDataset()
{
    makeStateModelsAndTexture();
}

cVolumeAppDataset::cVolumeAppDataset(json11::Json const& configuration, ProducerPtr producer)
    : cDataset(configuration, std::move(producer))
{
    readConfiguredPaths();
    makeStateModelsAndTexture();
}

cVolumeAppDataset::cVolumeAppDataset(json11::Json const& configuration, zopIO::cPath const& baseFolder)
    : cDataset(configuration, baseFolder)
{
    readConfiguredPaths();
    makeStateModelsAndTexture();
}

cVolumeAppDataset::cVolumeAppDataset(cString const& name, zopImaging::cDatasetReference const& reference,
                                     Quaternion const& transverse, Quaternion const& coronal,
                                     Quaternion const& sagittal)
    : cDataset(name, reference, transverse, coronal, sagittal)
{
    makeStateModelsAndTexture();
}

cVolumeAppDataset::~cVolumeAppDataset()
{
    // The connected handler captures this, and the table is shared and may outlive the dataset, so
    // the connection has to end here.
    if (mFollowedColorTable)
        mFollowedColorTable->mColorsChangedEvent.disconnect(this);
}

// Both paths come from the configuration, so they are confined to the dataset
// folder like every other path of it.
void cVolumeAppDataset::readConfiguredPaths()
{
    json11::Json const configuration = getConfiguration();
    mStructureMapPath =
        zopImaging::checkDatasetPath(stringValue(configuration["structureIdentifiableObjectIdMap"]));
    mPinsPath = zopImaging::checkDatasetPath(stringValue(configuration["pins"]));
}

// Every constructor runs this, so the other methods use the state model, the texture and its image
// without a null check.
void cVolumeAppDataset::makeStateModelsAndTexture()
{
    mMorphidexStateModel = std::make_shared<zopMorphidex::cMorphidexStateModel>();
    mMorphidexStateModel->setIdentifiableObjectStateModel(
        std::make_shared<cVolumeAppIdentifiableObjectStateModel>());

    auto image = std::make_shared<zopImaging::cImage>(
        zopImaging::cImage::Size(kMaskColorTableSize, kMaskColorTableSize), zopImaging::kColorSpaceRGB,
        zopImaging::kComponentUInt8);
    image->fill(kNoColor);
    mMaskColorTable = std::make_shared<zopGraphics::cTexture>();
    mMaskColorTable->setWrapS(zopGraphics::cTexture::kClampToBorder);
    mMaskColorTable->setWrapT(zopGraphics::cTexture::kClampToBorder);
    // Nearest filtering keeps neighbouring ids apart: a blended sample would mix the colours of
    // two unrelated objects.
    mMaskColorTable->setMinifyFilter(zopGraphics::cTexture::kNearest);
    mMaskColorTable->setMagnifyFilter(zopGraphics::cTexture::kNearest);
    mMaskColorTable->setImage(image);
}

bool cVolumeAppDataset::initialize(std::shared_ptr<zopMorphidex::cMorphidex> const& database,
                                   std::shared_ptr<zopMorphidex::cIdentifiableObjectStateModel> objectStates,
                                   bool identityAllowed)
{
    // Replaced before it is handed on, because the same object also receives the initial states
    // below.
    if (!objectStates)
        objectStates = std::make_shared<cVolumeAppIdentifiableObjectStateModel>();
    mMorphidexStateModel->setIdentifiableObjectStateModel(objectStates);
    mMorphidexStateModel->setMorphidex(database);

    std::shared_ptr<zopIO::cInputStream> stream = openFile(mStructureMapPath);
    json11::Json const document = zopIO::parseJSONStream(stream);
    ObjectIdMap objectIds;
    // There are three outcomes: a JSON object is read as the map; without a configured path, and
    // with identity allowed, each structure stands for itself; anything else throws. A configured
    // map that does not give an object therefore does not fall back to identity.
    if (document.is_object())
    {
        objectIds = readStructureMap(document);
        mMorphidexStateModel->setObjectIdMap(objectIds);
        // Objects named by a map that was read start in state 1; the identity branch below leaves
        // the states as they are.
        objectStates->beginChanges();
        for (auto const& [structure, object] : objectIds)
            objectStates->setState(object, 1);
        objectStates->endChanges();
    }
    else if (mStructureMapPath.isEmpty() && identityAllowed)
    {
        // Without a database the identity map stays empty, and that still counts as success.
        if (database)
            for (auto const& structure : database->getStructureList())
                objectIds.emplace(structure->getId(), structure->getId());
        mMorphidexStateModel->setObjectIdMap(objectIds);
    }
    else
        throw cExceptionBase(cString("No Structure to Identifiable Object map"));

    // The order matters: the texture is painted from the loaded table, and following the table
    // comes last because it connects to whatever getColorTable() returns by then.
    loadColorTable(database, objectIds);
    updateMaskColorTableTexture();
    followColorTable();
    return true;
}

// The map of a structure map document (an object). Ids outside 1..255 have no display state and would index
// past the state texture: they are left out and named in the log.
cVolumeAppDataset::ObjectIdMap cVolumeAppDataset::readStructureMap(json11::Json const& document) const
{
    ObjectIdMap objectIds;
    std::string refused;
    for (auto const& [key, value] : document.object_items())
    {
        // A bad key throws and ends the whole read, while a bad value costs only its own entry.
        StructureId const structure = structureIdOfKey(key);
        double const object = objectIdOfValue(value);
        // The range is tested on the double, since converting a value that does not fit the
        // integer type would be undefined behaviour.
        if (object < kFirstObjectId || object > kLastObjectId)
        {
            refused +=
                (refused.empty() ? "" : ", ") + std::to_string(structure) + " -> " + numberText(object);
            continue;
        }
        // emplace keeps the first entry for a structure: "042" and "42" both name structure 42,
        // and "042" comes first in key order, so its object stays.
        objectIds.emplace(structure, static_cast<ObjectId>(object));
    }
    if (!refused.empty())
        platform::foundation::writeSystemLog(
            "Structure map of dataset '" + getName().toStdString() +
            "': object ids outside 1..255 left out (structure -> object): " + refused);
    return objectIds;
}

// Can be called again after the table was replaced: the old connection ends before the new one is
// made, so at most one table writes to the texture.
void cVolumeAppDataset::followColorTable()
{
    if (mFollowedColorTable)
        mFollowedColorTable->mColorsChangedEvent.disconnect(this);
    mFollowedColorTable = getColorTable();
    if (!mFollowedColorTable)
        return;
    mFollowedColorTable->mColorsChangedEvent.connect(
        this,
        [this](zopMorphidex::cColorTable::ObjectColorMap const& changed)
        {
            // Only the ids are taken from the event; the colour to write is the table's current
            // one.
            for (auto const& [id, previous] : changed)
            {
                auto const& color = mFollowedColorTable->getColor(id, false);
                unsigned char const rgb[3] = {color.red, color.green, color.blue};
                writeTexel(id, rgb);
            }
            // Marked once after the loop, so that one event with many colours flags the image a
            // single time.
            mMaskColorTable->getImage()->setModified(true);
        });
}

void cVolumeAppDataset::writeTexel(ObjectId id, unsigned char const* rgb)
{
    // Ids run along the rows: object 44 lies at (44, 0) and object 300 at (44, 1), since 300 = 1 *
    // 256 + 44. The table has room for ids up to 65535.
    mMaskColorTable->getImage()->setPixel(id % kMaskColorTableSize, id / kMaskColorTableSize, rgb);
}

void cVolumeAppDataset::updateMaskColorTableTexture()
{
    // Repaints everything. The fill comes first so that an object no longer in the table loses its
    // old colour; without a table the whole texture stays blank.
    zopImaging::cImage& image = *mMaskColorTable->getImage();
    image.fill(kNoColor);
    if (auto const table = getColorTable())
        for (auto const& [id, color] : table->getColors())
        {
            unsigned char const rgb[3] = {color.red, color.green, color.blue};
            writeTexel(id, rgb);
        }
    image.setModified(true);
}

bool cVolumeAppDataset::filesPresent() const
{
    if (!cDataset::filesPresent())
        return false;
    return hasProsections() || hasModels();
}

bool cVolumeAppDataset::openVolumes(Progress const& progress)
{
    // When the base fails, the translation step and the placement keep their earlier values.
    if (!cDataset::openVolumes(progress))
        return false;
    std::shared_ptr<zopImaging::c3DImage> const volume = getColorVolume(0);
    zopMath::Vector3<float> const spacing =
        volume->getTransform().getRotation().rotateVector(volume->getVoxelSize());
    mTransforms.setTranslationStep(std::fabs(std::min({spacing.x, spacing.y, spacing.z})));
    RigidTransform const placement = getColorVolumeTransform(0);
    mTransforms.setColorVolumePlacement(sColorVolumePlacement{volume->getBounds(), volume->getCenter(),
                                                              zopMath::TransformT<float>(placement)});
    return true;
}

void cVolumeAppDataset::setWindowFromVolumes()
{
    std::shared_ptr<zopImaging::c3DImage> volume = getWindowVolume();
    if (!volume)
        return;
    // The histogram reads every voxel: it waits for the first frame, on a worker,
    // and for voxels that are read when the volume is first shown, until then.
    // Its window is taken when the volume is still open and nobody changed the
    // window meanwhile.
    std::weak_ptr<cVolumeAppDataset> weak = weak_from_this();
    // Held weakly, like the dataset, so that a waiting job does not keep a closed volume in
    // memory.
    std::weak_ptr<zopImaging::c3DImage> weakVolume = volume;
    // The level and width of this moment are what the finished job compares with to see whether
    // the window was changed meanwhile.
    short const level = getWindowLevel().getValue();
    short const width = getWindowWidth().getValue();
    auto submit = [weak, weakVolume, level, width]
    {
        afterFirstFrame::submit(
            [weak, weakVolume, level, width]
            {
                std::shared_ptr<zopImaging::c3DImage> const read = weakVolume.lock();
                if (!read)
                    return;
                // Runs on the worker. The strong reference goes on to the next call, so the volume
                // compared there is certain to be the one that was measured.
                auto const window = computeWindow(*read);
                zopCore::cThreadBoundary::call(
                    [weak, read, level, width, window]
                    {
                        std::shared_ptr<cVolumeAppDataset> dataset = weak.lock();
                        // Each condition drops the result: the dataset is gone, it shows another
                        // volume now, or its level or width differs from the value at submission.
                        if (!dataset || dataset->getWindowVolume() != read ||
                            dataset->getWindowLevel().getValue() != level ||
                            dataset->getWindowWidth().getValue() != width)
                            return;
                        dataset->getWindowLevel().setValue(window.first);
                        dataset->getWindowWidth().setValue(window.second);
                    });
            },
            "cVolumeAppDataset window");
    };
    // Only an uncompressed volume without data has to wait for its voxels; for any other the job
    // is submitted at once.
    if (auto* plain = dynamic_cast<zopImaging::cUncompressedVolume*>(volume.get());
        plain && !plain->hasData())
        plain->whenDataRead(submit);
    else
        submit();
}

std::shared_ptr<cVolumeAppIdentifiableObjectStateModel>
cVolumeAppDataset::getIdentifiableObjectStateModel() const
{
    return std::dynamic_pointer_cast<cVolumeAppIdentifiableObjectStateModel>(
        mMorphidexStateModel->getIdentifiableObjectStateModel());
}

cString cVolumeAppDataset::getStructureName(StructureId id, int language) const
{
    std::shared_ptr<zopMorphidex::cMorphidex> const database = mMorphidexStateModel->getMorphidex();
    if (!database)
        return cString();
    zopMorphidex::StructurePtr const structure = database->getStructure(id);
    return structure ? structure->getName(language) : cString();
}

unsigned cVolumeAppDataset::getModelIndexForStructure(ObjectId id) const
{
    // The "none" value ~0u is the largest unsigned number, so the size check in
    // getModelForStructure() rejects it without a separate test.
    auto const entry = mModelIndexById.find(id);
    return entry == mModelIndexById.end() ? ~0u : entry->second;
}

cVolumeAppDataset::ModelPtr cVolumeAppDataset::getModelForStructure(ObjectId id) const
{
    // The check is also needed after unloadModels(), which empties the model list but keeps the
    // index by id.
    unsigned const index = getModelIndexForStructure(id);
    return index < mModels.size() ? mModels[index] : nullptr;
}

void cVolumeAppDataset::unloadModels()
{
    // Goes first because the transforms hold plain pointers to nodes inside the models, which
    // would dangle once the models are released.
    mTransforms.setModelNodes({});
    mMeshIndex.reset();
    mRayIndexReady.reset();
    mModels.clear();
    mSkinModel.reset();
}

void cVolumeAppDataset::setViewWidth(float width)
{
    // Setting the current width again fires no event.
    if (width == mViewWidth)
        return;
    // The lock is held while the event fires and is not recursive, so a listener must not set a
    // different width or anything else that takes this lock.
    std::lock_guard<zopCore::cMutexBase> guard(mLock);
    float const previous = mViewWidth;
    mViewWidth = width;
    mViewWidthEvent.fire(width, previous);
}

// The listener's identifier is known only after addListener() has returned, so the listener shares
// a byte that is filled in then and read when the event fires.
void cVolumeAppDataset::onModelsLoaded(std::function<void(bool)> function)
{
    if (isLoaded())
    {
        function(false);
        return;
    }
    // Delivered once: the listener removes itself by its identifier.
    auto identifier = std::make_shared<uint8_t>(0);
    *identifier = mModelsLoadedEvent.addListener(
        [this, function = std::move(function), identifier](cVolumeAppDataset*)
        {
            function(true);
            mModelsLoadedEvent.removeListener(*identifier);
        });
}

} // namespace zopVolumeApp
