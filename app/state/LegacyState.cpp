/*
 * Converts view settings given as an angle, a location, a window size and a scale into the 3D and
 * MPR state objects. The 3D conversion works from fixed camera scenes chosen by the dataset
 * identifier, whereas the MPR conversion needs the voxel size, centre and bounds of the dataset's
 * loaded volume. Both divide by the scale only after legacyScale has checked it.
 */
#include "app/state/LegacyState.h"

#include "app/datasets/cDatasetManager.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/state/StateJSON.h"
#include "app/state/cStateServices.h"
#include "imaging/c3DImage.h"

#include <algorithm>

#include <cmath>

namespace Quoravex
{

namespace
{

// A camera that circles in the x-y plane at a fixed z: the offset is rotated about the orbit
// centre, which need not lie at the target's x and y.
struct sLegacyScene
{
    zopMath::Vector3<float> mTarget;
    zopMath::Point2<float> mOrbitCentre;
    zopMath::Point2<float> mOrbitOffset;
    float mCameraHeight = 0.0f;
    zopMath::Vector3<float> mUp;
};

// Matches part of the identifier in any letter case. The order counts: an identifier that holds
// both texts gets the first scene, and one that holds neither gets an empty scene.
sLegacyScene legacyScene(zopCore::cString const& datasetIdentifier)
{
    zopCore::cString identifier = datasetIdentifier.toLowerCase();
    if (identifier.contains(zopCore::cString("qrm")))
        return {{281.44f, 163.68f, 938.0f}, {281.44f, 163.68f}, {-20.8f, 2436.32f}, 625.0f, {0, 0, -1}};
    if (identifier.contains(zopCore::cString("qrf")))
        return {{266.08f, 148.32f, 735.84f}, {266.08f, 1036.76f}, {266.08f, -740.12f}, 1471.68f, {0, 0, -1}};
    return {};
}

// The length is zero when the camera sits on its target, or when it looks along the up vector and
// the cross product vanishes; dividing then would give NaN.
zopMath::Vector3<float> unitOrZero(zopMath::Vector3<float> vector)
{
    float length = vector.length();
    return length == 0.0f ? zopMath::Vector3<float>() : vector * (1.0f / length);
}

} // namespace

// The result is always finite and above zero, so callers can divide by it. Zero, negative,
// infinite and NaN scales are logged and become 1.
float legacyScale(float scale)
{
    if (std::isfinite(scale) && scale > 0.0f)
        return scale;
    logStateProblem("view scale that is not a positive number taken as 1");
    return 1.0f;
}

c3DState legacyCamera(zopCore::cString const& datasetIdentifier, int angle,
                      zopMath::Point2<int> const& location, zopMath::Dimension2<int> const& size, float scale,
                      float opacity)
{
    sLegacyScene scene = legacyScene(datasetIdentifier);
    float radians = static_cast<float>(angle) * static_cast<float>(M_PI) / 180.0f;
    float cosine = std::cos(radians);
    float sine = std::sin(radians);
    // Plane rotation of the offset. In the first scene, angle 0 puts the camera at about (260.64,
    // 2600, 625) and angle 90 at about (-2154.88, 142.88, 625).
    zopMath::Point2<float> offset{scene.mOrbitOffset.x * cosine - scene.mOrbitOffset.y * sine,
                                  scene.mOrbitOffset.x * sine + scene.mOrbitOffset.y * cosine};
    zopMath::Vector3<float> position{scene.mOrbitCentre.x + offset.x, scene.mOrbitCentre.y + offset.y,
                                     scene.mCameraHeight};
    zopMath::Vector3<float> direction = unitOrZero(scene.mTarget - position);
    zopMath::Vector3<float> right = unitOrZero(direction.cross(scene.mUp));
    // Horizontal movement follows the camera's right, vertical movement the z axis, neither
    // divided by the scale. The shift is added to position and target alike, which keeps the
    // viewing direction.
    zopMath::Vector3<float> shift = right * static_cast<float>(location.x) +
                                    zopMath::Vector3<float>{0, 0, static_cast<float>(location.y)};
    float divisor = legacyScale(scale);
    zopMath::Vector3<float> target = scene.mTarget + shift;
    // A width of 0 (or one too large for a float) reads back as the 45 degree
    // view's extent, so it is taken as that here already.
    zopMath::Point2<float> dimensions = viewPlaneDimensions(
        {static_cast<float>(size.width) / divisor, static_cast<float>(size.height) / divisor},
        position + shift, target);
    return c3DState({position + shift, target, scene.mUp, dimensions}, target, opacity);
}

cMPRState legacyMPRState(int offset, zopMath::Point2<int> const& location, int width, float scale,
                         zopMath::Vector3<float> const& voxelSize, zopMath::Vector3<float> const& centre,
                         zopMath::cBoundingBox<float> const& bounds)
{
    float extent = std::max(bounds.maximum.x - bounds.minimum.x, bounds.maximum.y - bounds.minimum.y);
    // A width of 512 with 0.5 voxels at scale 2 shows 128 units; a small scale is capped at the
    // larger of the volume's x and y extents.
    float viewWidth = std::min(static_cast<float>(width) * voxelSize.x / legacyScale(scale), extent);
    // x and y count voxels from the centre, with y reversed: centre 100, location 10 and voxel
    // size 0.5 give 95. z ignores the centre and is the offset times the voxel depth.
    zopMath::Vector3<float> translation{centre.x + static_cast<float>(location.x) * voxelSize.x,
                                        centre.y - static_cast<float>(location.y) * voxelSize.y,
                                        voxelSize.z * static_cast<float>(offset)};
    return cMPRState(
        zopMath::RigidBodyTransformT<float>(translation, zopMath::QuaternionT<float>(0, 0, 0, 1)), viewWidth);
}

// Returns null when the manager is gone, the dataset is not found or it has no colour volume, so
// callers must check the result.
std::shared_ptr<cMPRState> legacyMPR(zopCore::cString const& datasetIdentifier, int offset,
                                     zopMath::Point2<int> const& location, int width, float scale)
{
    auto manager = cStateServices::get().mDatasetManager.lock();
    auto dataset = manager ? manager->findDataset(datasetIdentifier, kMatchExact) : nullptr;
    auto volume = dataset ? dataset->getColorVolume(0) : nullptr;
    if (!volume)
        return nullptr;
    return std::make_shared<cMPRState>(legacyMPRState(offset, location, width, scale, volume->getVoxelSize(),
                                                      volume->getCenter(), volume->getBounds()));
}

} // namespace Quoravex
