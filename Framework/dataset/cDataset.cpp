/*
 * Builds a dataset from its configuration document or from a name and orientations, and opens the
 * files it names. A configuration is first read into a plain structure, which configure copies
 * into the members, recording paths by kind in mFiles. Later reads look a path up there and go
 * through openFile, which picks between direct disk access and the stream producer. A content key
 * is stored here and also passed to the producer, so the producer has to be in place before the
 * key is set.
 */
#include "dataset/cDataset.h"

#include "core/cExceptionBase.h"
#include "crypto/cEncryptable.h"
#include "crypto/cPartialEncryptionKey.h"
#include "dataset/DatasetConfiguration.h"
#include "io/JSON.h"
#include "io/StreamUtilities.h"
#include "io/cFile.h"
#include "io/cFileInputStream.h"
#include "io/cFileInputStreamProducer.h"
#include "morphidex/cColorTable.h"
#include "morphidex/cMorphidex.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zopImaging
{

namespace
{

using zopIO::cUNCPath;

// The largest salt file read; salts are a few bytes.
constexpr int64_t kKeySaltReadLimit = 1024 * 1024;

// Tells a real rotation from an unset or identity one by its vector part alone; w is not looked
// at. For example (0, 0, 0, 1) has largest 0 and keeps the default, while (0.7, 0, 0, 0.7) has
// largest 0.7 and replaces it.
bool replacesDefault(cDataset::Quaternion const& orientation)
{
    float const largest =
        std::max({std::fabs(orientation.x), std::fabs(orientation.y), std::fabs(orientation.z)});
    return largest >= 1e-4f;
}

// A dataset path as a URI for the stream producer: the path's exact text,
// percent-encoded so that no character of a name is taken for URI syntax.
zopIO::cURI producerURI(cUNCPath const& path)
{
    // Without the encoding a name such as "a#1.vol" would be cut at "#", which starts a URI
    // fragment; encoded it reads "a%231.vol".
    return zopIO::cURI(std::string_view(zopIO::percentEncode(path.getPath().text(), "/")), true);
}

} // namespace

cDataset::cDataset() = default;

cDataset::cDataset(json11::Json const& configuration, zopIO::cPath const& baseFolder)
    : cDataset(configuration, zopIO::cFileInputStreamProducer::create(baseFolder))
{
}

// The producer is stored in the initialiser list because configure needs it twice: to record the
// base folder and to receive the content key.
cDataset::cDataset(json11::Json const& configuration, ProducerPtr producer) : mProducer(std::move(producer))
{
    configure(readDatasetConfiguration(configuration));
}

// Leaves the producer null, so openFile can then open nothing but absolute paths of existing
// files. Each orientation is judged separately, so one can be replaced while the others keep their
// defaults.
cDataset::cDataset(zopCore::cString const& name, cDatasetReference const& reference,
                   Quaternion const& transverse, Quaternion const& coronal, Quaternion const& sagittal)
    : mName(name), mReference(reference)
{
    if (replacesDefault(transverse))
        mTransverseOrientation = transverse;
    if (replacesDefault(coronal))
        mCoronalOrientation = coronal;
    if (replacesDefault(sagittal))
        mSagittalOrientation = sagittal;
}

cDataset::~cDataset() = default;

void cDataset::configure(sDatasetConfiguration const& configuration)
{
    mConfiguration = configuration.mDocument;
    mName = configuration.mName;
    mDescription = configuration.mDescription;
    mReference = configuration.mReference;
    // Has to come before the thumbnail, which is joined to the base location read back from
    // mFiles.
    recordBaseLocation();
    if (configuration.mThumbnail)
        mThumbnail = cUNCPath(getFile(kDatasetBaseLocation, 0), *configuration.mThumbnail).toURI();
    // Both parts are required; with one alone no key is built and mContentKey stays as it was.
    if (configuration.mPartialKey && configuration.mPartialKeyIdentifier)
    {
        auto key = std::make_shared<zopCrypto::cPartialEncryptionKey>();
        key->setIdentifier(*configuration.mPartialKeyIdentifier);
        std::string const& piece = *configuration.mPartialKey;
        // The characters of the piece are taken as raw bytes, with no decoding.
        key->addKeyPiece(zopCrypto::Bytes(piece.begin(), piece.end()));
        // Enciphered entries of the producer decipher with the built key.
        setEncryptionKey(std::move(key));
    }
    if (configuration.mEncryptionKeySalt)
        addFile(kDatasetKeySaltFile, *configuration.mEncryptionKeySalt);
    if (configuration.mIsProsectionDataset)
    {
        for (zopIO::cPath const& series : configuration.mProsections)
            mProsections.emplace_back(series);
        // Leaves before the orientations, volumes, mask, models and colour table, so a prosection
        // dataset keeps the default orientations and records no paths of those kinds.
        return;
    }
    mTransverseOrientation = configuration.mTransverseOrientation;
    mCoronalOrientation = configuration.mCoronalOrientation;
    mSagittalOrientation = configuration.mSagittalOrientation;
    mFiles.try_emplace(kDatasetColorVolumeFile);
    for (sColorVolumeDescription const& description : configuration.mColorVolumes)
    {
        sColorVolumeEntry entry;
        entry.mFile = description.mFile;
        entry.mTransform.setTranslation(description.mTransform.getTranslation());
        entry.mTransform.setRotation(description.mTransform.getRotation());
        entry.mName = description.mName;
        entry.mStreamedLevels = description.mStreamedLevels;
        mColorVolumes.push_back(entry);
        // Pushed in step with mColorVolumes, so after configure the file at index k belongs to
        // colour volume k. Entries from addColorVolume record no path here.
        addFile(kDatasetColorVolumeFile, description.mFile);
    }
    // These three are recorded without a test for emptiness, so each kind counts one path after
    // configure even if the path is empty; openFile answers an empty path with null.
    addFile(kDatasetMaskVolumeFile, configuration.mMaskVolume);
    addFile(kDatasetModelsFile, configuration.mModels);
    addFile(kDatasetColorTableFile, configuration.mColorTable);
}

// With a null producer, or one that is not a file producer, the cast gives null and no base
// location is recorded; getFile then returns an empty path for it.
void cDataset::recordBaseLocation()
{
    // Resource producers are file producers over the resource folder.
    if (auto* files = dynamic_cast<zopIO::cFileInputStreamProducer*>(mProducer.get()))
        addFile(kDatasetBaseLocation, files->getFolder());
}

// Null means either an index out of range or an entry whose volume has not been opened, so callers
// must test the result even for a valid index.
std::shared_ptr<c3DImage> cDataset::getColorVolume(size_t index) const
{
    return index < mColorVolumes.size() ? mColorVolumes[index].mVolume : nullptr;
}

cDataset::RigidTransform cDataset::getColorVolumeTransform(size_t index) const
{
    RigidTransform transform;
    if (index < mColorVolumes.size())
    {
        transform.setTranslation(mColorVolumes[index].mTransform.getTranslation());
        transform.setRotation(mColorVolumes[index].mTransform.getRotation());
    }
    return transform;
}

zopCore::cString cDataset::getColorVolumeName(size_t index) const
{
    return index < mColorVolumes.size() ? mColorVolumes[index].mName : zopCore::cString();
}

zopMath::Vector3<float> cDataset::getColorVolumeScale(size_t index) const
{
    return index < mColorVolumes.size() ? mColorVolumes[index].mScale : zopMath::Vector3<float>(1, 1, 1);
}

size_t cDataset::addColorVolume(std::shared_ptr<c3DImage> volume, zopCore::cString const& name,
                                RigidTransform const& transform, int32_t streamedLevels,
                                zopMath::Vector3<float> const& scale)
{
    sColorVolumeEntry entry;
    entry.mVolume = std::move(volume);
    entry.mName = name;
    entry.mTransform.setTranslation(transform.getTranslation());
    entry.mTransform.setRotation(transform.getRotation());
    entry.mStreamedLevels = streamedLevels;
    entry.mScale = scale;
    mColorVolumes.push_back(std::move(entry));
    return mColorVolumes.size() - 1;
}

bool cDataset::isTall() const
{
    std::shared_ptr<c3DImage> volume = getColorVolume(0);
    if (!volume)
        return false;
    zopMath::cBoundingBox<float> const bounds = volume->getBounds();
    // Strictly greater: bounds from -800 to 800 span 1600 and count as tall, a span of exactly
    // 1500 does not.
    return bounds.maximum.z - bounds.minimum.z > 1500.0f;
}

cUNCPath cDataset::getFile(DatasetFileKind kind, size_t index) const
{
    // Uses find, since operator[] would insert a missing kind and cannot be called on a const map.
    auto files = mFiles.find(kind);
    if (files == mFiles.end() || index >= files->second.size())
        return cUNCPath();
    return files->second[index];
}

size_t cDataset::getFileCount(DatasetFileKind kind) const
{
    auto files = mFiles.find(kind);
    return files == mFiles.end() ? 0 : files->second.size();
}

void cDataset::addFile(DatasetFileKind kind, cUNCPath const& path)
{
    mFiles[kind].push_back(path);
}

std::vector<cUNCPath> cDataset::getFiles() const
{
    std::vector<cUNCPath> all;
    for (auto const& [kind, files] : mFiles)
        all.insert(all.end(), files.begin(), files.end());
    return all;
}

namespace
{

// A file the dataset names must lie in its folder once links are resolved, as
// its path must before.
void checkInsideFolder(zopIO::cPath const& folder, zopIO::cPath const& path, cUNCPath const& named)
{
    // The message carries the path as the dataset names it, not the resolved one.
    if (!zopIO::liesInsideAfterLinks(folder, path))
        throw zopCore::cExceptionBase(zopCore::cString::format(
            "Dataset path '%s' is absolute or leaves the dataset folder.", named.toString()));
}

} // namespace

// Tries an absolute path of an existing file first, then the producer. Null means that nothing
// could be opened, while a path leading outside the folder throws, so callers must be ready for
// both.
std::unique_ptr<zopIO::cInputStream> cDataset::openFile(cUNCPath const& path) const
{
    if (path.isAbsolute() && zopIO::cFile(path).exists())
    {
        // Kept outside the try block below, whose handler would otherwise turn this exception into
        // a plain null.
        if (cUNCPath const base = getFile(kDatasetBaseLocation, 0); !base.isEmpty())
            checkInsideFolder(base.getPath(), path.getPath(), path);
        try
        {
            return std::make_unique<zopIO::cFileInputStream>(zopIO::cFile(path));
        }
        catch (zopCore::cExceptionBase const&)
        {
            return nullptr; // a folder or an unreadable file
        }
    }
    if (path.isEmpty() || !mProducer)
        return nullptr;
    // The folder check applies to file producers that can locate the path; in other cases the
    // producer's own open decides the result.
    if (auto const* files = dynamic_cast<zopIO::cFileInputStreamProducer const*>(mProducer.get()))
        if (auto const located = files->locate(producerURI(path)))
            checkInsideFolder(files->getFolder(), *located, path);
    return mProducer->open(producerURI(path));
}

std::unique_ptr<zopIO::cInputStream> cDataset::openDatasetFile(DatasetFileKind kind, size_t index) const
{
    return openFile(getFile(kind, index));
}

bool cDataset::hasModels() const
{
    auto stream = openDatasetFile(kDatasetModelsFile, 0);
    if (!stream)
        return false;
    stream->close();
    return true;
}

// Opens each file and closes it again at once. The test stops at the first failure, and without
// colour volumes the mask file alone decides.
bool cDataset::filesPresent() const
{
    if (hasProsections())
        return true;
    auto opens = [this](cUNCPath const& path)
    {
        auto stream = openFile(path);
        if (stream)
            stream->close();
        return stream != nullptr;
    };
    return std::all_of(mColorVolumes.begin(), mColorVolumes.end(),
                       [&](sColorVolumeEntry const& entry) { return opens(entry.mFile); }) &&
           opens(getFile(kDatasetMaskVolumeFile, 0));
}

void cDataset::loadColorTable(std::shared_ptr<zopMorphidex::cMorphidex> const& database,
                              std::map<zopMorphidex::StructureId, zopMorphidex::ObjectId> const& objectIds)
{
    std::shared_ptr<zopIO::cInputStream> stream = openDatasetFile(kDatasetColorTableFile, 0);
    if (!stream)
        return;
    json11::Json const document = zopIO::parseJSONStream(stream);
    if (document.is_null())
        return;
    // The table is completed in a local and stored last, so a missing file, a null document or an
    // exception leaves the earlier table in place. Without a database the colours stay unresolved.
    auto table = std::make_shared<zopMorphidex::cColorTable>(document);
    if (database)
        table->resolveColors(*database, objectIds);
    mColorTable = std::move(table);
}

void cDataset::setEncryptionKey(KeyPtr key)
{
    mContentKey = std::move(key);
    handKeyToProducer();
}

void cDataset::handKeyToProducer()
{
    // A null producer or one that takes no key makes the cast null, and the key is then just kept
    // in mContentKey.
    if (auto* encryptable = dynamic_cast<zopIO::cEncryptable*>(mProducer.get()))
        encryptable->setEncryptionKey(mContentKey);
}

void cDataset::loadEncryptionKeySalt()
{
    auto stream = openDatasetFile(kDatasetKeySaltFile, 0);
    if (!stream)
        return;
    // Read into a local first, so a read that throws leaves the previous salt untouched.
    KeySalt salt = zopIO::readAll(*stream, kKeySaltReadLimit);
    stream->close();
    mKeySalt = std::move(salt);
}

} // namespace zopImaging
