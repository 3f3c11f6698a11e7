#pragma once

#include "core/Number.h"
#include "core/cBuffer.h"
#include "core/cString.h"
#include "dataset/cDatasetReference.h"
#include "imaging/c3DImage.h"
#include "io/cInputStream.h"
#include "io/cInputStreamProducer.h"
#include "io/cPath.h"
#include "io/cUNCPath.h"
#include "io/cURI.h"
#include "json11.hpp"
#include "math/QuaternionT.h"
#include "math/RigidBodyTransformT.h"
#include "math/Vector3.h"
#include "morphidex/MorphidexTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace zopCore
{
class cProgress;
}
namespace zopCrypto
{
class cEncryptionKey;
}
namespace zopMorphidex
{
class cColorTable;
class cMorphidex;
} // namespace zopMorphidex

namespace zopImaging
{

struct sDatasetConfiguration;

// The kinds under which a dataset records the paths of its files.
enum DatasetFileKind : int32_t
{
    kDatasetBaseLocation = 0,
    kDatasetColorVolumeFile = 1,
    kDatasetMaskVolumeFile = 2,
    kDatasetModelsFile = 3,
    kDatasetColorTableFile = 5,
    kDatasetKeySaltFile = 6
};

// One colour volume of a dataset: the file of its finest level and, once the
// volumes are open, the volume itself.
struct sColorVolumeEntry
{
    std::shared_ptr<c3DImage> mVolume;
    zopIO::cUNCPath mFile;
    zopMath::RigidBodyTransformT<float> mTransform;
    zopCore::cString mName;
    // Two or more: a streamed multi-resolution volume; below two: read whole.
    int32_t mStreamedLevels = 0;
    zopMath::Vector3<float> mScale{0, 0, 0};
};

// One anatomical dataset: its name and reference, its files by kind, the
// stream producer that reads them, its colour volumes and label (mask) volume,
// its display orientations, the grey window of 16-bit slices, its colour table
// and the key pieces and salt of its enciphered content.
//
// The key material (the content key, its pieces and the salt) is never logged,
// shown or put into a message.
//
// Nothing is locked: a dataset is built and its volumes opened before it is
// handed to the views.
class cDataset
{
public:
    using Progress = std::shared_ptr<zopCore::cProgress>;
    using Quaternion = zopMath::QuaternionT<float>;
    using RigidTransform = zopMath::RigidBodyTransformT<float>;
    using ProducerPtr = std::shared_ptr<zopIO::cInputStreamProducer>;
    using KeyPtr = std::shared_ptr<zopCrypto::cEncryptionKey>;
    using KeySalt = zopCore::cBuffer<unsigned char, int>;

    // The window that an empty histogram gives.
    static constexpr short kDefaultWindowLevel = 0;
    static constexpr short kDefaultWindowWidth = 2048;

    cDataset();
    // Reads the files of the folder. Throws zopCore::cExceptionBase for a
    // configuration the dataset cannot be built from (an orientation without
    // "right" or "up", a path that is absolute or leaves the dataset folder).
    cDataset(json11::Json const& configuration, zopIO::cPath const& baseFolder);
    cDataset(json11::Json const& configuration, ProducerPtr producer);
    // An orientation whose x, y and z are all below 1e-4 in magnitude keeps its default.
    cDataset(zopCore::cString const& name, cDatasetReference const& reference, Quaternion const& transverse,
             Quaternion const& coronal, Quaternion const& sagittal);
    cDataset(cDataset const&) = delete;
    cDataset& operator=(cDataset const&) = delete;
    virtual ~cDataset();

    zopCore::cString const& getName() const { return mName; }
    void setName(zopCore::cString const& name) { mName = name; }
    zopCore::cString const& getDescription() const { return mDescription; }
    zopIO::cURI const& getThumbnail() const { return mThumbnail; }
    cDatasetReference getDatasetReference() const { return mReference; }
    json11::Json getConfiguration() const { return mConfiguration; }

    bool hasProsections() const { return !mProsections.empty(); }
    std::vector<zopIO::cUNCPath> const& getProsections() const { return mProsections; }

    size_t getColorVolumeCount() const { return mColorVolumes.size(); }
    // Out of range: empty, the identity, empty, (1, 1, 1).
    std::shared_ptr<c3DImage> getColorVolume(size_t index) const;
    RigidTransform getColorVolumeTransform(size_t index) const;
    zopCore::cString getColorVolumeName(size_t index) const;
    zopMath::Vector3<float> getColorVolumeScale(size_t index) const;
    // Appends an entry without a file; returns its index.
    size_t addColorVolume(std::shared_ptr<c3DImage> volume, zopCore::cString const& name,
                          RigidTransform const& transform, int32_t streamedLevels,
                          zopMath::Vector3<float> const& scale);

    std::shared_ptr<c3DImage> getMaskVolume() const { return mMaskVolume; }
    void setMaskVolume(std::shared_ptr<c3DImage> volume) { mMaskVolume = std::move(volume); }
    std::shared_ptr<zopMorphidex::cColorTable> getColorTable() const { return mColorTable; }

    RigidTransform const& getTransform() const { return mTransform; }
    Quaternion const& getTransverseOrientation() const { return mTransverseOrientation; }
    Quaternion const& getCoronalOrientation() const { return mCoronalOrientation; }
    Quaternion const& getSagittalOrientation() const { return mSagittalOrientation; }
    // A half turn about x (w is the float cosine of 90 degrees).
    static Quaternion getClipOrientation() { return Quaternion(1, 0, 0, -4.371139e-8f); }

    zopCore::Number<short>& getWindowLevel() { return mWindowLevel; }
    zopCore::Number<short>& getWindowWidth() { return mWindowWidth; }

    // The first colour volume spans more than 1500 along z.
    bool isTall() const;

    ProducerPtr const& getInputStreamProducer() const { return mProducer; }
    // The index-th path of the kind; empty when there is none.
    zopIO::cUNCPath getFile(DatasetFileKind kind, size_t index) const;
    size_t getFileCount(DatasetFileKind kind) const;
    void addFile(DatasetFileKind kind, zopIO::cUNCPath const& path);
    // Every recorded path, kinds ascending.
    virtual std::vector<zopIO::cUNCPath> getFiles() const;

    // An absolute path of an existing file opens directly; an empty path gives
    // none; any other path goes to the stream producer. Never throws for a
    // missing file.
    // Throws "Dataset path '…' is absolute or leaves the dataset folder." for a
    // file whose resolved path lies outside the dataset folder.
    std::unique_ptr<zopIO::cInputStream> openFile(zopIO::cUNCPath const& path) const;
    std::unique_ptr<zopIO::cInputStream> openDatasetFile(DatasetFileKind kind, size_t index) const;
    bool hasModels() const;
    // A prosection dataset: always; otherwise every colour-volume file and the
    // mask file can be opened.
    virtual bool filesPresent() const;

    // Opens every colour volume and the mask volume and sets the grey window
    // from the last 16-bit colour volume. False when a whole colour volume reads
    // as nothing. A failure (false or an exception) leaves the volumes as they
    // were before the call.
    virtual bool openVolumes(Progress const& progress);
    // Drops every volume; files, entries and orientations stay.
    virtual void releaseVolumes();
    // Builds the value bounds of an edited mask and writes the mask back to its
    // file in the dataset folder, replacing the old file only when the whole
    // volume was written. False with the error's message otherwise.
    bool buildValueBoundsSet(Progress const& progress, zopCore::cString& message);
    bool buildValueBoundsSet(Progress const& progress);

    // Reads the colour table file and completes it for the mapped structures.
    void loadColorTable(std::shared_ptr<zopMorphidex::cMorphidex> const& database,
                        std::map<zopMorphidex::StructureId, zopMorphidex::ObjectId> const& objectIds);

    KeyPtr const& getEncryptionKey() const { return mContentKey; }
    // Also hands the key to a stream producer that reads enciphered entries.
    void setEncryptionKey(KeyPtr key);
    // Reads the salt file into the key salt; nothing changes without one.
    void loadEncryptionKeySalt();
    KeySalt getEncryptionKeySalt() const { return mKeySalt; }
    void setEncryptionKeySalt(KeySalt const& salt) { mKeySalt = salt; }

    // The grey window of a 16-bit volume from the histogram of its voxels' high
    // bytes: (level, width).
    static std::pair<short, short> computeWindow(c3DImage const& volume);

protected:
    // The last open 16-bit colour volume, the one the grey window is made for.
    std::shared_ptr<c3DImage> getWindowVolume() const;
    // Sets the grey window from the histogram of the window volume, once the
    // volumes are open; a dataset whose window can wait may set it later.
    virtual void setWindowFromVolumes();

private:
    void configure(sDatasetConfiguration const& configuration);
    void recordBaseLocation();
    void handKeyToProducer();
    std::shared_ptr<c3DImage> openColorVolume(sColorVolumeEntry const& entry, Progress const& progress) const;
    std::shared_ptr<c3DImage> openStreamedColorVolume(sColorVolumeEntry const& entry,
                                                      std::unique_ptr<zopIO::cInputStream> finest,
                                                      Progress const& progress) const;
    std::shared_ptr<c3DImage> openMaskVolume(Progress const& progress) const;
    std::unique_ptr<zopIO::cInputStream> decipher(zopIO::cInputStream& stream) const;

    zopCore::cString mName;
    zopCore::cString mDescription;
    zopIO::cURI mThumbnail;
    cDatasetReference mReference;
    std::shared_ptr<zopMorphidex::cColorTable> mColorTable;
    std::vector<sColorVolumeEntry> mColorVolumes;
    std::shared_ptr<c3DImage> mMaskVolume;
    RigidTransform mTransform;
    Quaternion mTransverseOrientation{0, 0, 0, 1};
    Quaternion mCoronalOrientation{-0.70710677f, 0, 0, 0.70710677f};
    Quaternion mSagittalOrientation{-0.49999997f, 0.49999997f, -0.49999997f, 0.49999997f};
    zopCore::Number<short> mWindowLevel;
    zopCore::Number<short> mWindowWidth;
    std::vector<zopIO::cUNCPath> mProsections;
    std::map<DatasetFileKind, std::vector<zopIO::cUNCPath>> mFiles;
    ProducerPtr mProducer;
    KeyPtr mContentKey;
    KeySalt mKeySalt;
    json11::Json mConfiguration;
};

} // namespace zopImaging
