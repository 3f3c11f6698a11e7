#pragma once

#include "core/cString.h"
#include "dataset/cDatasetReference.h"
#include "io/cPath.h"
#include "json11.hpp"
#include "math/QuaternionT.h"
#include "math/RigidBodyTransformT.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zopImaging
{

// One colour volume named by a dataset configuration. Two or more streamed
// levels make it a multi-resolution volume read level by level.
struct sColorVolumeDescription
{
    zopIO::cPath mFile;
    zopMath::RigidBodyTransformT<float> mTransform;
    zopCore::cString mName;
    int32_t mStreamedLevels = 0;
};

// The dataset configuration document, read. Every file path in it is relative
// to the dataset's base location and has already been checked to stay inside
// it (see checkDatasetPath). Wrongly typed values read as their defaults.
struct sDatasetConfiguration
{
    zopCore::cString mName;
    zopCore::cString mDescription;
    cDatasetReference mReference;
    std::optional<zopIO::cPath> mThumbnail;
    // Key pieces of the enciphered content: given only together. They are
    // secret material and must never be logged, shown or put into a message.
    std::optional<std::string> mPartialKey;
    std::optional<zopCore::cString> mPartialKeyIdentifier;
    std::optional<zopIO::cPath> mEncryptionKeySalt;
    // A prosection dataset lists series files and has no volumes of its own.
    bool mIsProsectionDataset = false;
    std::vector<zopIO::cPath> mProsections;
    zopMath::QuaternionT<float> mTransverseOrientation{0, 0, 0, 1};
    zopMath::QuaternionT<float> mCoronalOrientation{-0.70710677f, 0, 0, 0.70710677f};
    zopMath::QuaternionT<float> mSagittalOrientation{-0.49999997f, 0.49999997f, -0.49999997f, 0.49999997f};
    std::vector<sColorVolumeDescription> mColorVolumes;
    zopIO::cPath mMaskVolume;
    zopIO::cPath mModels;
    zopIO::cPath mColorTable;
    zopIO::cPath mStructureMap;
    zopIO::cPath mPins;
    zopCore::cString mDatasetVersion = zopCore::cString("1.0");
    json11::Json mDefaultState;
    // The whole document, unknown keys included.
    json11::Json mDocument;
};

// Reads a configuration document. Throws zopCore::cExceptionBase for an
// orientation without "right" or "up" and for a path that is absolute or
// leaves the dataset folder.
sDatasetConfiguration readDatasetConfiguration(json11::Json const& document);

// The direction of an orientation value: the first character of "L", "R", "A",
// "P", "I", "S" gives +x, -x, +y, -y, +z, -z; any other the zero vector.
zopMath::Vector3<float> orientationDirection(std::string const& value);

// The rotation of an orientation object {"right", "up"}: x onto right, y onto
// up, z onto right x up; identity for equal, opposite or zero directions.
// `key` names the object in the error for a missing or empty value.
zopMath::QuaternionT<float> readOrientation(json11::Json const& object, char const* key);

// The path unchanged when it is relative and stays inside the dataset folder
// (normalised); throws zopCore::cExceptionBase otherwise. Dataset documents
// come from download servers and disks, so their paths are outside input.
zopIO::cPath checkDatasetPath(std::string const& path);
// The path joined below the dataset's base folder, checked as above.
zopIO::cPath resolveDatasetPath(zopIO::cPath const& base, std::string const& path);

// Level k (1 <= k) of a streamed colour volume: the file's base name, "_",
// 2^k, "." and its extension, in the file's folder ("body.vol", 2 -> "body_4.vol").
zopIO::cPath streamedLevelPath(zopIO::cPath const& file, int level);

// The models index document, named by the configuration's "models" key. Its
// paths are relative to the dataset folder (already joined with the models
// index's own folder).
struct sModelsIndex
{
    // Archive of the model files; empty when they lie beside the index.
    std::optional<zopIO::cPath> mArchive;
    int mSkinModelId = 0;
    zopIO::cPath mModelIndexFile;
    std::vector<int> mModelIds;
};

// Reads a models index document found at `indexPath` (relative to the dataset
// folder). Throws zopCore::cExceptionBase for an archive that is neither
// ".zip" nor ".pak" ("If specified, models file name must be zip.") and for
// paths that leave the dataset folder.
sModelsIndex readModelsIndex(json11::Json const& document, zopIO::cPath const& indexPath);

} // namespace zopImaging
