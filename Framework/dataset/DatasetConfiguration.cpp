/*
 * Turns a dataset's JSON documents into configuration structures. Text and numbers of the wrong
 * type become empty or 0, whereas a path that is absolute or leaves the dataset folder throws, as
 * does an incomplete orientation. The paths read here pass through checkDatasetPath and stay
 * relative; resolveDatasetPath joins one to a base folder. readDatasetConfiguration handles the
 * dataset's main document, and readModelsIndex a separate index whose file names are relative to
 * the folder of the index.
 */
#include "dataset/DatasetConfiguration.h"

#include "core/cExceptionBase.h"
#include "core/cVersion.h"
#include "io/cFilename.h"
#include "math/MathJSON.h"

#include <cmath>
#include <limits>

namespace zopImaging
{

namespace
{

using zopCore::cExceptionBase;
using zopCore::cString;
using zopIO::cPath;
using Quaternion = zopMath::QuaternionT<float>;
using Vector = zopMath::Vector3<float>;

std::string stringValue(json11::Json const& value)
{
    return value.is_string() ? value.string_value() : std::string();
}

int integerValue(json11::Json const& value)
{
    if (!value.is_number())
        return 0;
    double number = std::trunc(value.number_value());
    // The range test is negated so that NaN, which fails both comparisons, also gives 0.
    // Converting a number outside the range of int would be undefined. Thus 2.9 gives 2, -2.9
    // gives -2 and 3000000000 gives 0.
    if (!(number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()))
        return 0;
    return static_cast<int>(number);
}

bool isGiven(json11::Json const& document, char const* key)
{
    // json11 yields a null value for an absent key, so a missing key and an explicit null count
    // alike as not given.
    return !document[key].is_null();
}

cPath pathValue(json11::Json const& value)
{
    return checkDatasetPath(stringValue(value));
}

// An entry is either a bare path, which sets nothing but the file, or an object with further
// settings. Anything else gives no volume, and readColorVolumes leaves it out.
std::optional<sColorVolumeDescription> readColorVolume(json11::Json const& entry)
{
    sColorVolumeDescription description;
    if (entry.is_string())
    {
        description.mFile = checkDatasetPath(entry.string_value());
        return description;
    }
    if (!entry.is_object())
        return std::nullopt;
    description.mName = cString(stringValue(entry["name"]));
    if (entry["transform"].is_object())
        description.mTransform = zopUtilities::jsonToRigidBodyTransform(entry["transform"]);
    description.mFile = pathValue(entry["file"]);
    description.mStreamedLevels = integerValue(entry["streamedLevels"]);
    return description;
}

std::vector<sColorVolumeDescription> readColorVolumes(json11::Json const& document)
{
    std::vector<sColorVolumeDescription> volumes;
    auto add = [&volumes](json11::Json const& entry)
    {
        if (auto volume = readColorVolume(entry))
            volumes.push_back(*volume);
    };
    // The single "colorVolume" takes precedence: once it is given, "colorVolumes" is not read,
    // even if the single entry yields no volume.
    if (isGiven(document, "colorVolume"))
        add(document["colorVolume"]);
    else if (document["colorVolumes"].is_array())
        for (json11::Json const& entry : document["colorVolumes"].array_items())
            add(entry);
    return volumes;
}

// A name given relative to a folder of the dataset, checked against the
// dataset folder as a whole.
cPath pathBelow(cPath const& folder, std::string const& name)
{
    return checkDatasetPath(cPath(folder, cPath(name)).text());
}

void readOrientationKey(json11::Json const& document, char const* key, Quaternion& orientation)
{
    // Without an object under the key the orientation keeps the value it had; an object that is
    // present has to be complete, or readOrientation throws.
    if (document[key].is_object())
        orientation = readOrientation(document[key], key);
}

} // namespace

// Only the first letter counts, and only in upper case, so "Left" and "L" are the same while
// "left" is unknown. The axes grow towards L, A and I. An unknown direction gives the zero vector,
// which readOrientation relies on to refuse it.
Vector orientationDirection(std::string const& value)
{
    switch (value.empty() ? '\0' : value.front())
    {
    case 'L':
        return {1, 0, 0};
    case 'R':
        return {-1, 0, 0};
    case 'A':
        return {0, 1, 0};
    case 'P':
        return {0, -1, 0};
    case 'I':
        return {0, 0, 1};
    case 'S':
        return {0, 0, -1};
    default:
        return {0, 0, 0};
    }
}

Quaternion readOrientation(json11::Json const& object, char const* key)
{
    std::string right = stringValue(object["right"]);
    std::string up = stringValue(object["up"]);
    if (right.empty() || up.empty())
        throw cExceptionBase(
            cString::format("Orientation '%s' must give the directions 'right' and 'up'.", key));
    Vector rightDirection = orientationDirection(right);
    Vector upDirection = orientationDirection(up);
    // One test covers two faults: an unknown direction is the zero vector, and equal or opposite
    // directions such as L and R are parallel, so either way the cross product is zero. Comparing
    // with exactly 0 works because the components are only 0, 1 and -1.
    if (rightDirection.cross(upDirection).length() == 0)
        throw cExceptionBase(cString::format(
            "Orientation '%s' must give two directions that are known and not parallel.", key));
    // The third direction follows from the other two: right "L" (1, 0, 0) and up "S" (0, 0, -1)
    // have the cross product (0, 1, 0), which is "A".
    return Quaternion::fromDirections(rightDirection.cross(upDirection), upDirection, rightDirection);
}

cPath checkDatasetPath(std::string const& path)
{
    // The empty base keeps the result relative to the dataset folder, so the join serves only as a
    // check.
    auto confined = zopIO::joinConfined(cPath(), path);
    if (!confined)
        throw cExceptionBase(
            cString::format("Dataset path '%s' is absolute or leaves the dataset folder.", cString(path)));
    return *confined;
}

cPath resolveDatasetPath(cPath const& base, std::string const& path)
{
    // Unlike checkDatasetPath, this gives a path that starts with the base.
    auto confined = zopIO::joinConfined(base, path);
    if (!confined)
        throw cExceptionBase(
            cString::format("Dataset path '%s' is absolute or leaves the dataset folder.", cString(path)));
    return *confined;
}

cPath streamedLevelPath(cPath const& file, int level)
{
    zopIO::cFilename name = file.getFilename();
    // The suffix is two to the power of the level: for "v/body.vol", level 0 gives "v/body_1.vol"
    // and level 3 gives "v/body_8.vol". Levels from 0 to 30 keep the shifted value a positive int.
    cString levelName = name.getBaseName() + cString::format("_%d", 1 << level);
    if (name.getExtension().length() > 0)
        levelName = levelName + "." + name.getExtension();
    return cPath(file.getParent(), cPath(levelName));
}

sDatasetConfiguration readDatasetConfiguration(json11::Json const& document)
{
    sDatasetConfiguration configuration;
    configuration.mDocument = document;
    configuration.mName = cString(stringValue(document["name"]));
    configuration.mDescription = cString(stringValue(document["description"]));
    configuration.mReference.set(cString(stringValue(document["identifier"])),
                                 zopCore::cVersion(cString(stringValue(document["version"]))));
    if (document["thumbnail"].is_string())
        configuration.mThumbnail = pathValue(document["thumbnail"]);
    // The partial key and its identifier are taken only as a pair; if either is missing, neither
    // is stored.
    if (isGiven(document, "partialKey") && isGiven(document, "partialKeyIdentifier"))
    {
        configuration.mPartialKey = stringValue(document["partialKey"]);
        configuration.mPartialKeyIdentifier = cString(stringValue(document["partialKeyIdentifier"]));
    }
    if (isGiven(document, "encryptionKeySalt"))
        configuration.mEncryptionKeySalt = pathValue(document["encryptionKeySalt"]);

    // An array, even an empty one, makes this a prosection dataset, and the orientations, color
    // volumes, mask, models and color table are then not read. The structure map, pins and default
    // state below apply to both sorts.
    if (document["prosections"].is_array())
    {
        configuration.mIsProsectionDataset = true;
        for (json11::Json const& series : document["prosections"].array_items())
            configuration.mProsections.push_back(pathValue(series));
    }
    else
    {
        readOrientationKey(document, "transverseOrientation", configuration.mTransverseOrientation);
        readOrientationKey(document, "coronalOrientation", configuration.mCoronalOrientation);
        readOrientationKey(document, "sagittalOrientation", configuration.mSagittalOrientation);
        configuration.mColorVolumes = readColorVolumes(document);
        configuration.mMaskVolume = pathValue(document["maskVolume"]);
        configuration.mModels = pathValue(document["models"]);
        configuration.mColorTable = pathValue(document["colorTable"]);
    }
    configuration.mStructureMap = pathValue(document["structureIdentifiableObjectIdMap"]);
    configuration.mPins = pathValue(document["pins"]);
    if (document["datasetVersion"].is_string())
        configuration.mDatasetVersion = cString(document["datasetVersion"].string_value());
    if (document["defaultState"].is_object())
        configuration.mDefaultState = document["defaultState"];
    return configuration;
}

sModelsIndex readModelsIndex(json11::Json const& document, cPath const& indexPath)
{
    sModelsIndex index;
    cPath folder = indexPath.getParent();
    std::string archive = stringValue(document["file"]);
    if (!archive.empty())
    {
        // The endings are compared with regard to case, so "A.ZIP" is refused. The test is made
        // only when a file is named; an index without one leaves mArchive as constructed.
        if (!archive.ends_with(".zip") && !archive.ends_with(".pak"))
            throw cExceptionBase(cString("If specified, models file name must be zip."));
        index.mArchive = pathBelow(folder, archive);
    }
    index.mSkinModelId = integerValue(document["skinModelId"]);
    std::string meshIndex = stringValue(document["modelIndexFilename"]);
    // The default name comes from the index itself: "models/body.json" leads to "body.pms", which
    // pathBelow then places in "models".
    if (meshIndex.empty())
        meshIndex = (indexPath.getFilename().getBaseName() + ".pms").toStdString();
    index.mModelIndexFile = pathBelow(folder, meshIndex);
    // json11 gives an empty list for a value that is not an array, so a missing key adds no ids.
    // An id that is not a number is stored as 0, which keeps the later ids at their positions.
    for (json11::Json const& id : document["modelIds"].array_items())
        index.mModelIds.push_back(integerValue(id));
    return index;
}

} // namespace zopImaging
