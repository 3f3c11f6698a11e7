// Opening, releasing and writing back the volumes of a dataset.

#include "core/cExceptionBase.h"
#include "core/cNativeLocalization.h"
#include "core/cProgress.h"
#include "crypto/cNEEncryptedFile.h"
#include "crypto/cNEEncryptionKey.h"
#include "crypto/cZipEntryCollection.h"
#include "dataset/DatasetConfiguration.h"
#include "dataset/cDataset.h"
#include "imaging/cMultiResolutionVolume.h"
#include "imaging/cStreamedColorVolume.h"
#include "imaging/cUncompressedVolume.h"
#include "imaging/cVariableBitBrickVolume.h"
#include "imaging/cVolumeDataIO.h"
#include "io/cAtomicFileOutputStream.h"
#include "io/cBufferInputStream.h"
#include "io/cFile.h"
#include "utilities/cSubProgress.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace zopImaging
{

namespace
{

using zopCore::cExceptionBase;
using zopCore::cString;
using Histogram = std::array<uint64_t, 256>;

// Progress texts shown while a colour volume and the mask volume are read.
constexpr int kReadingColorVolumeText = 849;
constexpr int kReadingMaskVolumeText = 850;
// Coarser streamed levels below this size are read whole.
constexpr int64_t kWholeLevelLimit = int64_t(1) << 28;
// Key derivation strength of enciphered mask files: a 32-byte key.
constexpr int kMaskKeyStrength = 2;
constexpr int kMaskWriteBuffer = 65536;
constexpr int kWholeReadBuffer = 65536;

void setMessage(cDataset::Progress const& progress, int textId)
{
    if (progress)
        progress->setMessage(zopCore::cNativeLocalization::getString(textId));
}

void nextStep(std::shared_ptr<zopUtilities::cSubProgress> const& progress)
{
    if (progress)
        progress->nextStep();
}

void countUncompressed(cUncompressedVolume const& volume, Histogram& histogram)
{
    uint8_t const* data = volume.getData();
    uint64_t const voxels = volume.getDataSize() / 2;
    for (uint64_t i = 0; i < voxels; ++i)
        ++histogram[data[2 * i + 1]];
}

// Brick by brick, decoding each brick once; voxels of partial bricks that lie
// beyond the volume are not counted.
void countBricks(cVariableBitBrickVolume const& volume, Histogram& histogram)
{
    uint32_t const edge = volume.getBrickEdge();
    Vector3u const& size = volume.getDimensions();
    cVariableBitBrick brick(uint8_t(volume.getBrickEdge()));
    for (uint32_t index = 0; index < volume.getBrickTotal(); ++index)
    {
        volume.loadBrick(index, brick, true);
        Vector3u const first = volume.getBrickPosition(index) * edge;
        uint32_t const nx = std::min(edge, size.x - first.x);
        uint32_t const ny = std::min(edge, size.y - first.y);
        uint32_t const nz = std::min(edge, size.z - first.z);
        for (uint32_t z = 0; z < nz; ++z)
            for (uint32_t y = 0; y < ny; ++y)
                for (uint32_t x = 0; x < nx; ++x)
                    ++histogram[brick.getVoxel(x, y, z) >> 8];
    }
}

void countVoxels(c3DImage const& volume, Histogram& histogram)
{
    Vector3u const& size = volume.getDimensions();
    for (uint32_t k = 0; k < size.z; ++k)
        for (uint32_t j = 0; j < size.y; ++j)
            for (uint32_t i = 0; i < size.x; ++i)
            {
                uint8_t voxel[2] = {};
                if (volume.getVoxelRel(i, j, k, voxel))
                    ++histogram[voxel[1]];
            }
}

// The histogram of the voxels' high bytes (voxels are little-endian 16-bit).
Histogram highByteHistogram(c3DImage const& volume)
{
    Histogram histogram{};
    if (auto const* levels = dynamic_cast<cMultiResolutionVolume const*>(&volume))
        return highByteHistogram(*levels->getLevels().front().mVolume);
    if (auto const* plain = dynamic_cast<cUncompressedVolume const*>(&volume))
        countUncompressed(*plain, histogram);
    else if (auto const* bricks = dynamic_cast<cVariableBitBrickVolume const*>(&volume))
        countBricks(*bricks, histogram);
    else
        countVoxels(volume, histogram);
    return histogram;
}

// The volume reader takes its fields a few bytes at a time: a volume read whole
// from a file goes through a buffer, not a system call for each field.
void bufferWholeRead(zopIO::cInputStream& stream)
{
    if (auto* bufferable = dynamic_cast<zopIO::cBufferableInputStream*>(&stream))
        if (bufferable->getBufferSize() < kWholeReadBuffer)
            bufferable->setBufferSize(kWholeReadBuffer);
}

std::unique_ptr<c3DImage> readWhole(zopIO::cInputStream& stream, cDataset::Progress const& progress)
{
    bufferWholeRead(stream);
    return cVolumeDataIO::readVolume(stream, progress);
}

// A coarser level holds the finest level's colours over fewer voxels.
void checkCoarserLevel(c3DImage const& finest, c3DImage const& level, sColorVolumeEntry const& entry,
                       int number)
{
    Vector3u const& d = level.getDimensions();
    Vector3u const& f = finest.getDimensions();
    if (level.getBytesPerVoxel() != finest.getBytesPerVoxel() || d.x > f.x || d.y > f.y || d.z > f.z)
        throw cExceptionBase(cString::format(
            "Streamed level %d of color volume '%s' is not a coarser color volume of the same volume.",
            number, entry.mFile.toString()));
}

cString maskMissing(cString const& path)
{
    return cString::format("Mask volume file '%s' does not exist or is invalid.", path);
}

// The archive and the entry of a mask path that runs into a ZIP archive
// ("folder/masks.zip/labels.vol"); the entry is empty otherwise.
std::pair<zopIO::cUNCPath, std::string> splitMaskPath(zopIO::cUNCPath const& mask)
{
    std::string const text = mask.getPath().text();
    size_t const archiveEnd = text.find(".zip/");
    if (archiveEnd == std::string::npos)
        return {mask, {}};
    size_t const split = archiveEnd + 4;
    return {zopIO::cUNCPath(zopIO::cPath(text.substr(0, split))), text.substr(split + 1)};
}

} // namespace

std::pair<short, short> cDataset::computeWindow(c3DImage const& volume)
{
    Histogram const histogram = highByteHistogram(volume);
    Vector3u const& size = volume.getDimensions();
    uint64_t const count = uint64_t(size.x) * size.y * size.z;
    auto const threshold = uint64_t(float(count / 256) * 0.1f);

    // High bytes as signed values, from -128 up to 127.
    int low = 0;
    int high = 0;
    bool found = false;
    for (int value = -128; value <= 127; ++value)
    {
        if (histogram[uint8_t(value)] <= threshold)
            continue;
        if (!found)
            low = value;
        high = value;
        found = true;
    }
    if (!found)
        return {kDefaultWindowLevel, kDefaultWindowWidth};
    // A spread over 128 or more high-byte values is wider than a short holds.
    int const level = (low + high) * 128;
    int const width = std::min((high - low) * 256, int(std::numeric_limits<short>::max()));
    return {short(level), short(width)};
}

bool cDataset::openVolumes(Progress const& progress)
{
    std::shared_ptr<zopUtilities::cSubProgress> step;
    if (progress)
        step = std::make_shared<zopUtilities::cSubProgress>(
            progress, 1.0f / float(getFileCount(kDatasetColorVolumeFile) + 1), true);
    if (mColorVolumes.empty())
        throw cExceptionBase(cString(
            "Configuration must specify the value 'colorVolume' with the location of a valid volume file."));

    // Everything is read before anything is kept, so that a failure leaves the
    // dataset as it was.
    std::vector<std::shared_ptr<c3DImage>> colorVolumes;
    for (sColorVolumeEntry const& entry : mColorVolumes)
    {
        std::shared_ptr<c3DImage> volume = openColorVolume(entry, step);
        if (!volume)
            return false;
        colorVolumes.push_back(std::move(volume));
        nextStep(step);
    }
    std::shared_ptr<c3DImage> mask = openMaskVolume(step);
    nextStep(step);

    for (size_t i = 0; i < mColorVolumes.size(); ++i)
        mColorVolumes[i].mVolume = colorVolumes[i];
    mMaskVolume = std::move(mask);
    setWindowFromVolumes();
    return true;
}

std::shared_ptr<c3DImage> cDataset::getWindowVolume() const
{
    for (auto entry = mColorVolumes.rbegin(); entry != mColorVolumes.rend(); ++entry)
        if (entry->mVolume && entry->mVolume->getBytesPerVoxel() == 2)
            return entry->mVolume;
    return nullptr;
}

void cDataset::setWindowFromVolumes()
{
    if (std::shared_ptr<c3DImage> const volume = getWindowVolume())
    {
        auto const [level, width] = computeWindow(*volume);
        mWindowLevel.setValue(level);
        mWindowWidth.setValue(width);
    }
}

std::shared_ptr<c3DImage> cDataset::openColorVolume(sColorVolumeEntry const& entry,
                                                    Progress const& progress) const
{
    std::unique_ptr<zopIO::cInputStream> stream = openFile(entry.mFile);
    if (!stream)
        throw cExceptionBase(
            cString::format("Color volume file '%s' does not exist.", entry.mFile.toString()));
    setMessage(progress, kReadingColorVolumeText);
    if (entry.mStreamedLevels >= 2)
        return openStreamedColorVolume(entry, std::move(stream), progress);
    // A volume of plain voxels (a CT) takes its memory only once it is shown.
    bufferWholeRead(*stream);
    return cVolumeDataIO::readVolumeLater(std::move(stream), progress);
}

// The finest level streams from a stream of its own; coarser levels below
// 2^28 bytes are read whole. A stream that cannot be positioned (an entry of a
// ZIP archive) cannot stream, so such a level is read whole instead.
std::shared_ptr<c3DImage> cDataset::openStreamedColorVolume(sColorVolumeEntry const& entry,
                                                            std::unique_ptr<zopIO::cInputStream> finest,
                                                            Progress const& progress) const
{
    auto openLevel = [&progress](std::unique_ptr<zopIO::cInputStream> stream) -> std::shared_ptr<c3DImage>
    {
        int64_t const size = stream->getSize();
        bool const small = size >= 0 && size < kWholeLevelLimit;
        if (small || !stream->canSetPosition())
            return readWhole(*stream, progress);
        return std::make_shared<cStreamedColorVolume>(std::move(stream));
    };
    std::shared_ptr<c3DImage> first = finest->canSetPosition()
                                          ? std::make_shared<cStreamedColorVolume>(std::move(finest))
                                          : std::shared_ptr<c3DImage>(readWhole(*finest, progress));
    if (!first)
        return nullptr;
    auto bundle = std::make_shared<cMultiResolutionVolume>(first);
    for (int level = 1; level < entry.mStreamedLevels; ++level)
    {
        std::unique_ptr<zopIO::cInputStream> stream =
            openFile(zopIO::cUNCPath(streamedLevelPath(entry.mFile.getPath(), level)));
        if (!stream)
            continue;
        if (std::shared_ptr<c3DImage> volume = openLevel(std::move(stream)))
        {
            checkCoarserLevel(*first, *volume, entry, level);
            bundle->addVolume(volume);
        }
    }
    return bundle;
}

std::shared_ptr<c3DImage> cDataset::openMaskVolume(Progress const& progress) const
{
    zopIO::cUNCPath const maskPath = getFile(kDatasetMaskVolumeFile, 0);
    auto const [filePath, entryName] = splitMaskPath(maskPath);
    std::unique_ptr<zopIO::cInputStream> stream = openFile(filePath);
    if (!stream)
        throw cExceptionBase(maskMissing(filePath.toString()));
    setMessage(progress, kReadingMaskVolumeText);

    zopCore::cString const extension = filePath.getPath().getFilename().getExtension();
    std::unique_ptr<c3DImage> volume;
    if (extension == "zip")
    {
        zopIO::cZipEntryCollection archive{std::shared_ptr<zopIO::cInputStream>(std::move(stream))};
        archive.setEncryptionKey(mContentKey);
        zopCore::cString name(entryName);
        if (name.isEmpty())
        {
            auto const& entries = archive.getEntries();
            auto file = std::find_if(entries.begin(), entries.end(),
                                     [](zopIO::cZipEntry const& e) { return !e.isDirectory(); });
            if (file != entries.end())
                name = file->getPath();
        }
        std::unique_ptr<zopIO::cInputStream> entry = name.isEmpty() ? nullptr : archive.openEntryStream(name);
        if (!entry)
            throw cExceptionBase(maskMissing(maskPath.toString()));
        volume = cVolumeDataIO::readVolume(*entry, progress);
    }
    else if (extension == "enc")
        volume = cVolumeDataIO::readVolume(*decipher(*stream), progress);
    else
        volume = readWhole(*stream, progress);

    if (!dynamic_cast<cVariableBitBrickVolume*>(volume.get()))
        throw cExceptionBase(
            cString::format("Mask volume file '%s' is not a mask volume.", maskPath.toString()));
    return std::shared_ptr<c3DImage>(std::move(volume));
}

// The plain bytes of an enciphered mask file. Its key is derived from the
// content key's bytes and the key salt at run time and held nowhere else.
std::unique_ptr<zopIO::cInputStream> cDataset::decipher(zopIO::cInputStream& stream) const
{
    // Without a content key the container refuses to decipher.
    std::optional<zopCrypto::cNEEncryptionKey> key;
    if (mContentKey)
    {
        key.emplace(mContentKey->getKeyBytes());
        key->setSalt(zopCrypto::Bytes(mKeySalt.getData(), mKeySalt.getData() + mKeySalt.getSize()));
        key->deriveKey(kMaskKeyStrength);
    }
    auto plain = std::make_shared<zopIO::ByteBuffer>();
    zopCrypto::cNEEncryptedFile::decrypt(key ? &*key : nullptr, stream, *plain);
    return std::make_unique<zopIO::cBufferInputStream>(plain);
}

void cDataset::releaseVolumes()
{
    for (sColorVolumeEntry& entry : mColorVolumes)
        entry.mVolume.reset();
    mMaskVolume.reset();
}

bool cDataset::buildValueBoundsSet(Progress const& progress)
{
    zopCore::cString message;
    return buildValueBoundsSet(progress, message);
}

bool cDataset::buildValueBoundsSet(Progress const& progress, zopCore::cString& message)
{
    auto* mask = dynamic_cast<cVariableBitBrickVolume*>(mMaskVolume.get());
    if (!mask)
        return false;
    try
    {
        zopIO::cUNCPath const base = getFile(kDatasetBaseLocation, 0);
        if (base.isEmpty())
            throw cExceptionBase(cString("The dataset has no folder to write its mask volume into."));
        zopIO::cFile const file{zopIO::cUNCPath(
            resolveDatasetPath(base.getPath(), getFile(kDatasetMaskVolumeFile, 0).getPath().text()))};
        if (file.isDirectory())
            return false;

        Progress writing = progress;
        if (mask->getFormatVersion() >= 3 && mask->hasModifiedBricks())
        {
            zopCore::cString const previous = progress ? progress->getMessage() : zopCore::cString();
            auto bounds = std::make_shared<zopUtilities::cSubProgress>(progress, 0.5f, true);
            bounds->setMessage(cString("Building value bounds set..."));
            mask->buildValueBounds(bounds);
            auto rest = std::make_shared<zopUtilities::cSubProgress>(progress, 0.5f, true);
            rest->setMessage(previous);
            writing = rest;
        }
        // The new mask replaces the old file only once it is written whole.
        zopIO::cAtomicFileOutputStream stream(file, kMaskWriteBuffer);
        cVolumeDataIO::exportVariableBitBrickVolume(*mask, stream, writing, 0);
        return true;
    }
    catch (cExceptionBase const& error)
    {
        message = error.getMessage();
        return false;
    }
}

} // namespace zopImaging
